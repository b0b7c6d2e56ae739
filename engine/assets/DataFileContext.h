#pragma once

#include <string>
#include <vector>

#include "engine/assets/AssetErrors.h"
#include "engine/core/Fields.h"

namespace kv {

// Reports problems in a data file that is not a template or a scene (a mesh, a material) the
// way the object builder does: "file: json.path: message". Such files hold no objects, so a
// reference or a template path in them is itself a problem.
class DataFileContext final : public LoadContext {
 public:
  DataFileContext(std::string file, AssetErrors& errors)
      : file_(std::move(file)), errors_(errors) {}

  // Problems reported through this context so far.
  int problems() const { return problems_; }

  void error(std::string_view message) override;
  void deferReference(RefBase& slot, std::string path, Entity* (*resolve)(SceneObject&),
                      std::string_view expected) override;
  SceneObject* loadTemplate(std::string_view resourcePath) override;
  void pushPath(std::string_view segment) override;
  void pushIndex(std::size_t index) override;
  void popPath() override;

 private:
  std::string file_;
  AssetErrors& errors_;
  std::vector<std::string> path_;
  int problems_ = 0;
};

}  // namespace kv

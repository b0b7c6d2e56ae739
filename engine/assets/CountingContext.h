#pragma once

#include "engine/core/Fields.h"

namespace kv {

// Passes everything on to another context and counts the problems reported meanwhile, so a
// reader can tell whether what it read is sound enough to keep (and to cache).
class CountingContext final : public LoadContext {
 public:
  explicit CountingContext(LoadContext& inner) : inner_(inner) {}

  int problems() const { return problems_; }

  void error(std::string_view message) override {
    ++problems_;
    inner_.error(message);
  }
  void deferReference(RefBase& slot, std::string path, Entity* (*resolve)(SceneObject&),
                      std::string_view expected) override {
    inner_.deferReference(slot, std::move(path), resolve, expected);
  }
  SceneObject* loadTemplate(std::string_view resourcePath) override {
    return inner_.loadTemplate(resourcePath);
  }
  void pushPath(std::string_view segment) override { inner_.pushPath(segment); }
  void pushIndex(std::size_t index) override { inner_.pushIndex(index); }
  void popPath() override { inner_.popPath(); }

 private:
  LoadContext& inner_;
  int problems_ = 0;
};

}  // namespace kv

#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/render/gl/ProgramBinaryCache.h"

namespace kv::render {

// A linked vertex + fragment shader pair. Sources are written in the common subset of GLSL
// 3.30 core and GLSL ES 3.00; the version line is prepended here.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // The cache of linked programs in `folder` for the current context's driver; null, saying
  // why at debug level, when the folder is empty or the driver offers no binary formats.
  static std::unique_ptr<ProgramBinaryCache> openBinaryCache(const std::filesystem::path& folder);

  // What a program's binary is stored under: everything the compiler reads for it, so a change
  // to any of it never loads the old binary.
  static std::string binaryKey(const char* vertexSource, const char* fragmentSource);

  // False (with the compiler's log, naming `name`) when a stage fails to compile or link.
  // With `binaries`, a binary stored by an earlier start is tried first, and a program that
  // had to be compiled is stored for the next one.
  bool build(const std::string& name, const char* vertexSource, const char* fragmentSource,
             const ProgramBinaryCache* binaries = nullptr);
  void use() const;
  // Looked up once after building; -1 when the shader optimised the uniform away.
  int location(const char* uniform) const;

  static void set(int location, int value);
  static void set(int location, float value);
  static void set(int location, const glm::vec2& value);
  static void set(int location, const glm::vec3& value);
  static void set(int location, const glm::vec4& value);
  static void set(int location, const glm::mat4& value);

 private:
  bool linkFromCache(const std::string& name, const ProgramBinaryCache& binaries,
                     const std::string& sources);
  bool compileAndLink(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      bool retrievable);
  void storeBinary(const std::string& name, const ProgramBinaryCache& binaries,
                   const std::string& sources) const;

  unsigned id_ = 0;
};

}  // namespace kv::render

#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace kv::render {

// A linked vertex + fragment shader pair. Sources are written in the common subset of GLSL
// 3.30 core and GLSL ES 3.00; the version line is prepended here.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // False (with the compiler's log, naming `name`) when a stage fails to compile or link.
  bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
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
  unsigned id_ = 0;
};

}  // namespace kv::render

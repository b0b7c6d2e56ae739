#include "engine/render/gl/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/GlFunctions.h"

namespace kv::render {
namespace {

constexpr const char* kHeader =
    "#version 330 core\n"
    "precision highp float;\n";

unsigned compile(const std::string& name, GLenum stage, const char* source) {
  const unsigned shader = gl.CreateShader(stage);
  const char* parts[2] = {kHeader, source};
  gl.ShaderSource(shader, 2, parts, nullptr);
  gl.CompileShader(shader);
  int ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    gl.GetShaderInfoLog(shader, sizeof(text), nullptr, text);
    log::error("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               "): " + text);
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) gl.DeleteProgram(id_);
}

bool GlProgram::build(const std::string& name, const char* vertexSource,
                      const char* fragmentSource) {
  const unsigned vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  const unsigned fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) gl.DeleteShader(vs);
    if (fs) gl.DeleteShader(fs);
    return false;
  }
  id_ = gl.CreateProgram();
  gl.AttachShader(id_, vs);
  gl.AttachShader(id_, fs);
  gl.LinkProgram(id_);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  int ok = 0;
  gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    gl.GetProgramInfoLog(id_, sizeof(text), nullptr, text);
    log::error("shader '" + name + "' (link): " + text);
    gl.DeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

void GlProgram::use() const {
  gl.UseProgram(id_);
}

int GlProgram::location(const char* uniform) const {
  return gl.GetUniformLocation(id_, uniform);
}

void GlProgram::set(int location, int value) {
  gl.Uniform1i(location, value);
}
void GlProgram::set(int location, float value) {
  gl.Uniform1f(location, value);
}
void GlProgram::set(int location, const glm::vec2& v) {
  gl.Uniform2f(location, v.x, v.y);
}
void GlProgram::set(int location, const glm::vec3& v) {
  gl.Uniform3f(location, v.x, v.y, v.z);
}
void GlProgram::set(int location, const glm::vec4& v) {
  gl.Uniform4f(location, v.x, v.y, v.z, v.w);
}
void GlProgram::set(int location, const glm::mat4& m) {
  gl.UniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace kv::render

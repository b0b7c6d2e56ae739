/*
 * Builds GL programs from a vertex and a fragment source, taking a stored driver binary when one
 * is accepted and compiling otherwise. build() steers this: linkFromCache() first, then
 * compileAndLink(), then storeBinary() for the next start. The steps share id_, which a refused
 * binary or a failed link sets back to 0. openBinaryCache() needs a current GL context, because it
 * asks the driver who it is and which binary formats it takes. The set() functions write to
 * whichever program is in use, so use() has to come before them.
 */
#include "engine/render/gl/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/GlFunctions.h"

namespace kv::render {
namespace {

// Goes in front of both stages, because GLSL wants the version directive before anything else; a
// shader body must not bring its own. It is also part of binaryKey(), so editing it makes stored
// binaries miss.
constexpr const char* kHeader =
    "#version 330 core\n"
    "precision highp float;\n";

// Returns 0 after logging the driver's message, so callers can test the result as a flag. On
// success the caller owns the shader and has to delete it.
unsigned compile(const std::string& name, GLenum stage, const char* source) {
  const unsigned shader = gl.CreateShader(stage);
  // GL joins the two strings itself; the null lengths below tell it that both end in a NUL.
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

std::string glString(GLenum name) {
  // GetString returns null on an error, and building a std::string from null is undefined, hence
  // the empty string instead.
  const auto* text = reinterpret_cast<const char*>(gl.GetString(name));
  return text ? text : "";
}

}  // namespace

GlProgram::~GlProgram() {
  // A program that was never built makes no GL call here; one that was needs its context to be
  // current still.
  if (id_) gl.DeleteProgram(id_);
}

std::unique_ptr<ProgramBinaryCache> GlProgram::openBinaryCache(
    const std::filesystem::path& folder) {
  if (folder.empty()) return nullptr;
  GLint count = 0;
  // count stays 0 when the entry points are absent, so that case and a driver listing no formats
  // leave by the same exit.
  if (gl.hasProgramBinaries) gl.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
  if (count <= 0) {
    log::debug(
        "shader cache: the driver offers no program binaries; shaders compile at every start");
    return nullptr;
  }
  // GL writes as many values as the count it just reported, so the vector must have that size
  // before the call.
  std::vector<GLint> formats(static_cast<std::size_t>(count));
  gl.GetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
  ProgramBinaryDriver driver;
  // A driver update that changes one of these three strings changes the identity, and files made
  // before it no longer match.
  driver.identity =
      glString(GL_VENDOR) + " / " + glString(GL_RENDERER) + " / " + glString(GL_VERSION);
  driver.formats.assign(formats.begin(), formats.end());
  return std::make_unique<ProgramBinaryCache>(folder, std::move(driver));
}

std::string GlProgram::binaryKey(const char* vertexSource, const char* fragmentSource) {
  // The NUL between the parts marks where each ends. Without it, sources "ab" and "c" would give
  // the same key as "a" and "bc".
  return std::string(kHeader) + '\0' + vertexSource + '\0' + fragmentSource;
}

bool GlProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      const ProgramBinaryCache* binaries) {
  if (!binaries) return compileAndLink(name, vertexSource, fragmentSource, false);
  const std::string sources = binaryKey(vertexSource, fragmentSource);
  if (linkFromCache(name, *binaries, sources)) return true;
  if (!compileAndLink(name, vertexSource, fragmentSource, true)) return false;
  // The result of storing does not affect the return value: the program is linked and usable even
  // when the file could not be written.
  storeBinary(name, *binaries, sources);
  return true;
}

bool GlProgram::linkFromCache(const std::string& name, const ProgramBinaryCache& binaries,
                              const std::string& sources) {
  const std::optional<ProgramBinary> binary = binaries.load(name, sources);
  if (!binary) return false;
  id_ = gl.CreateProgram();
  // Loading a binary sets the link status just as LinkProgram does, so the same query tells
  // whether the driver took it.
  gl.ProgramBinary(id_, binary->format, binary->bytes.data(),
                   static_cast<GLsizei>(binary->bytes.size()));
  int ok = 0;
  gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok) {
    log::debug("shader '" + name + "': linked from " + binaries.fileFor(name).string());
    return true;
  }
  // Drivers may refuse any binary, even their own (after an update that kept its version
  // string, say); compiling is always possible.
  log::debug("shader cache: the driver refused " + binaries.fileFor(name).string() +
             "; compiling and replacing it");
  gl.DeleteProgram(id_);
  // Back to 0, since build() goes on to compileAndLink(), which creates a program of its own.
  id_ = 0;
  return false;
}

bool GlProgram::compileAndLink(const std::string& name, const char* vertexSource,
                               const char* fragmentSource, bool retrievable) {
  // Both stages are compiled before either result is checked, so one run logs the errors of both.
  const unsigned vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  const unsigned fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) gl.DeleteShader(vs);
    if (fs) gl.DeleteShader(fs);
    return false;
  }
  id_ = gl.CreateProgram();
  // The hint only takes effect at the next link, so it has to be set before LinkProgram.
  if (retrievable) gl.ProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  gl.AttachShader(id_, vs);
  gl.AttachShader(id_, fs);
  gl.LinkProgram(id_);
  // An attached shader is only marked for deletion and goes when the program does, so both can be
  // let go here whether or not the link worked.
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

void GlProgram::storeBinary(const std::string& name, const ProgramBinaryCache& binaries,
                            const std::string& sources) const {
  GLint length = 0;
  gl.GetProgramiv(id_, GL_PROGRAM_BINARY_LENGTH, &length);
  // A length of 0 means the driver has no binary to give for this program; nothing is stored and
  // the next start compiles again.
  if (length <= 0) return;
  ProgramBinary binary;
  binary.bytes.resize(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  gl.GetProgramBinary(id_, length, &written, &format, binary.bytes.data());
  if (written <= 0) return;
  // Cut to what was really written, so that no padding ends up in the file or its checksum.
  binary.bytes.resize(static_cast<std::size_t>(written));
  binary.format = format;
  if (binaries.store(name, sources, binary)) {
    log::debug("shader '" + name + "': stored in " + binaries.fileFor(name).string());
  }
}

void GlProgram::use() const {
  gl.UseProgram(id_);
}

int GlProgram::location(const char* uniform) const {
  // The result is -1 for an unknown name too, and GL silently ignores writes to location -1, so
  // callers may pass it to set() unchecked.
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
  // No transpose: glm keeps matrices column by column, which is the order GL reads.
  gl.UniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace kv::render

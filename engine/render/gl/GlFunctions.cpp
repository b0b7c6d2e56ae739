/*
 * Fills the global table of OpenGL function pointers by expanding the lists in the header, once to
 * load each group. A context must be current when load() runs.
 */
#include "engine/render/gl/GlFunctions.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace kv::render {

GlFunctions gl;

bool GlFunctions::load() {
  bool complete = true;
#define KV_GL_LOAD(type, name)                                                \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));           \
  if (!name) {                                                                \
    log::error(std::string("OpenGL: the driver has no function gl") + #name); \
    complete = false;                                                         \
  }
  // A missing function does not stop the loop, so one run logs all the missing names.
  KV_GL_FUNCTIONS(KV_GL_LOAD)
#undef KV_GL_LOAD
#define KV_GL_LOAD_OPTIONAL(type, name)                             \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  found = found && name != nullptr;
  bool found = true;
  KV_GL_TIMER_FUNCTIONS(KV_GL_LOAD_OPTIONAL)
  hasTimerQueries = found;
  // Reset so that missing timer queries do not also switch program binaries off.
  found = true;
  KV_GL_PROGRAM_BINARY_FUNCTIONS(KV_GL_LOAD_OPTIONAL)
  hasProgramBinaries = found;
#undef KV_GL_LOAD_OPTIONAL
  return complete;
}

}  // namespace kv::render

#include "engine/services/Clipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace kv {

bool copyToClipboard(const std::string& text) {
  // The clipboard belongs to the video subsystem: without a window there is none.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    log::debug(std::string("clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace kv

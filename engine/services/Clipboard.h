#pragma once

#include <string>

namespace kv {

// Puts a text on the desktop's clipboard, for the player to paste elsewhere. False when there
// is no desktop to hold it (a headless run, or a video driver without a clipboard): the caller
// then shows the text so it can be copied by hand.
bool copyToClipboard(const std::string& text);

}  // namespace kv

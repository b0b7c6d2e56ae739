#pragma once

#include <string>

namespace kv {

// Opens a web page in the player's browser through the desktop's opener (`xdg-open`, looked
// up on PATH). The address goes to the opener as one argument, never through a shell. Returns
// false, with an error on the log naming the address, when there is no address or the opener
// cannot be started; what the browser then does is the desktop's business. The game does not
// wait: the opener is reaped in the background.
bool openWebPage(const std::string& address);

}  // namespace kv

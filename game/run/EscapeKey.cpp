#include "game/run/EscapeKey.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/Tags.h"
#include "game/run/Menu.h"
#include "game/social/SocialPanels.h"

namespace game {

void EscapeKey::update() {
  const bool escape =
      kv::Input::getKeyDown(kv::Key::Escape) || kv::Input::getKeyDown(kv::Key::PadStart);
  const bool back = kv::Input::getKeyDown(kv::Key::PadB);
  if (!escape && !back) return;
  kv::World& w = world();
  if (closeTopSocialPanel(w)) return;
  std::vector<Menu*> menus;
  w.findObjectsOfType(menus);
  // The panel drawn on top is the one the player is looking at: the last menu found.
  for (auto menu = menus.rbegin(); menu != menus.rend(); ++menu) {
    if ((*menu)->closeOpenPanel()) return;
  }
  Menu* menu = getComponent<Menu>();
  if (!menu) return;
  if (w.findWithTag(tags::PauseScreen)) {
    menu->ResumeGame();
  } else if (escape && !w.find(names::HomeScreen) && !w.find(names::RetryUI)) {
    menu->PauseGame();
  }
}

}  // namespace game

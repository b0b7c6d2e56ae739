/*
 * Runs a panel that shows the player's invite code and lets them type a friend's to add them.
 * On-screen keys and the keyboard both feed type() and Erase(), which edit typed_ and redraw it
 * through showEntry(). Add() sends the complete code to the game services and holds adding_ until
 * the answer arrives, so one request runs at a time. A successful answer redraws the friend list
 * and reloads an open leaderboard screen. Answers reach the panel through a Ref, since it may be
 * closed before they come.
 */
#include "game/social/FriendsPanel.h"

#include <cctype>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/social/LeaderboardScreen.h"
#include "game/social/SocialPanels.h"

namespace game {
namespace {

// Friends listed by name; more than fit are counted.
constexpr std::size_t kListedFriends = 11;
const char* const kEraseLabel = "DEL";

// The keyboard's letters and digits as the characters they type.
char typedBy(kv::Key key) {
  // Works by distance from the first key of a run, so A to Z and Digit0 to Digit9 must each be
  // consecutive in the enumeration: the key two after A gives 'A' + 2 = 'C'.
  const int index = static_cast<int>(key);
  if (key >= kv::Key::A && key <= kv::Key::Z) {
    return static_cast<char>('A' + index - static_cast<int>(kv::Key::A));
  }
  if (key >= kv::Key::Digit0 && key <= kv::Key::Digit9) {
    return static_cast<char>('0' + index - static_cast<int>(kv::Key::Digit0));
  }
  // type() rejects this value, so update() can hand over keys that are neither letter nor digit.
  return '\0';
}

}  // namespace

void FriendsPanel::describe(kv::FieldList& fields) {
  fields.KV_FIELD(InviteCode)
      .KV_FIELD(Entry)
      .KV_FIELD(Keys)
      .KV_FIELD(AddButton)
      .KV_FIELD(FriendList)
      .KV_FIELD(Message)
      .KV_FIELD(keyTemplate)
      .KV_FIELD(keysPerRow)
      .KV_FIELD(keyPitch)
      .KV_METHOD(Add)
      .KV_METHOD(Erase)
      .KV_METHOD(Close);
}

void FriendsPanel::Open() {
  if (kv::World::hasCurrent() && !kv::World::current().find(kScreenName)) {
    instantiatePanel(kTemplate, kScreenName);
  }
}

void FriendsPanel::awake() {
  kv::GameServices& services = kv::GameServices::current();
  const std::string& code = services.localPlayer().inviteCode;
  setPanelText(InviteCode, code.empty() ? "-" : code);
  buildKeys();
  showEntry();
  // The friends the client already holds are shown at once and again when loadFriends() succeeds;
  // a failed load leaves the first list standing.
  showFriends();
  kv::Ref<FriendsPanel> self(this);
  services.loadFriends([self](bool ok) {
    if (FriendsPanel* panel = self.get(); panel && ok) panel->showFriends();
  });
}

void FriendsPanel::buildKeys() {
  kv::SceneObject* holder = Keys.get();
  kv::SceneObject* key = kv::Resources::current().loadTemplate(keyTemplate);
  if (!holder || !key) return;
  std::string faces(kv::GameServices::inviteCodeAlphabet());
  faces += '\b';  // the erase key closes the last row
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const char face = faces[i];
    kv::SceneObject* copy = world().instantiate(*key, &holder->transform());
    const bool erase = face == '\b';
    copy->setName(kv::Name(erase ? std::string("KeyErase") : std::string("Key") + face));
    // Rows fill from the left and go downwards: with 8 keys a row and a pitch of 60 by 51, index
    // 10 is column 2 of row 1, at (120, -51). keysPerRow must not be zero, as it divides here.
    const int column = static_cast<int>(i) % keysPerRow;
    const int row = static_cast<int>(i) / keysPerRow;
    if (auto* rect = copy->getComponent<kv::RectTransform>()) {
      rect->anchoredPosition = {keyPitch.x * static_cast<float>(column),
                                -keyPitch.y * static_cast<float>(row)};
    }
    setButtonLabel(kv::Ref<kv::SceneObject>(copy), erase ? kEraseLabel : std::string(1, face));
    if (auto* button = copy->getComponent<kv::Button>()) {
      button->addListener([self = kv::Ref<FriendsPanel>(this), face] {
        FriendsPanel* panel = self.get();
        if (!panel) return;
        if (face == '\b') {
          panel->Erase();
        } else {
          panel->type(face);
        }
      });
    }
  }
}

void FriendsPanel::update() {
  if (kv::Input::getKeyDown(kv::Key::Backspace)) Erase();
  for (int index = static_cast<int>(kv::Key::A); index <= static_cast<int>(kv::Key::Digit9);
       ++index) {
    const auto key = static_cast<kv::Key>(index);
    if (kv::Input::getKeyDown(key)) type(typedBy(key));
  }
}

void FriendsPanel::type(char character) {
  // toupper() is undefined for negative values other than EOF, hence the cast to unsigned char.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  const std::string_view alphabet = kv::GameServices::inviteCodeAlphabet();
  if (upper == '\0' || alphabet.find(upper) == std::string_view::npos) return;
  if (typed_.size() >= kv::GameServices::inviteCodeLength()) return;
  typed_ += upper;
  // Cleared only for an accepted character, so the last result stays readable until a new code is
  // begun.
  setPanelText(Message, "");
  showEntry();
}

void FriendsPanel::Erase() {
  if (!typed_.empty()) typed_.pop_back();
  showEntry();
}

void FriendsPanel::showEntry() {
  std::string shown = typed_;
  // The subtraction is unsigned, so typed_ must not grow beyond the code length; type() keeps to
  // that. With a length of 6, "AB" would show as "AB____".
  shown.append(kv::GameServices::inviteCodeLength() - typed_.size(), '_');
  setPanelText(Entry, shown);
  if (auto* button = AddButton ? AddButton->getComponent<kv::Button>() : nullptr) {
    button->interactable = !adding_ && typed_.size() == kv::GameServices::inviteCodeLength();
  }
}

void FriendsPanel::showFriends() {
  const std::vector<kv::PlayerProfile>& friends = kv::GameServices::current().localPlayer().friends;
  std::string list;
  for (std::size_t i = 0; i < friends.size() && i < kListedFriends; ++i) {
    list += (list.empty() ? "" : "\n") + friends[i].userName;
  }
  // With 14 friends the list has 11 names and then "and 3 more".
  if (friends.size() > kListedFriends) {
    list += "\nand " + std::to_string(friends.size() - kListedFriends) + " more";
  }
  setPanelText(FriendList, list.empty() ? "None yet: give out your code" : list);
}

void FriendsPanel::Add() {
  // Repeats the button's own conditions, because Add() can also be called without going through
  // the button.
  if (adding_ || typed_.size() != kv::GameServices::inviteCodeLength()) return;
  if (typed_ == kv::GameServices::current().localPlayer().inviteCode) {
    setPanelText(Message, "That is your own code");
    return;
  }
  // Set before showEntry(), which reads it to disable the button while the request is under way.
  adding_ = true;
  showEntry();
  setPanelText(Message, "Adding...");
  kv::Ref<FriendsPanel> self(this);
  kv::GameServices::current().addFriend(typed_, [self](bool ok, const std::string& why) {
    FriendsPanel* panel = self.get();
    if (!panel) return;
    panel->adding_ = false;
    // The typed code is cleared only on success; after a failure it stays, ready to be corrected.
    if (ok) {
      panel->typed_.clear();
      panel->showFriends();
      panel->refreshLeaderboards();
    }
    setPanelText(panel->Message, ok ? "Friend added" : "Not added: " + why);
    panel->showEntry();
  });
}

void FriendsPanel::refreshLeaderboards() {
  kv::SceneObject* open = world().find(LeaderboardScreen::kScreenName);
  if (auto* screen = open ? open->getComponent<LeaderboardScreen>() : nullptr) screen->Refresh();
}

void FriendsPanel::Close() {
  world().destroy(&object());
}

}  // namespace game

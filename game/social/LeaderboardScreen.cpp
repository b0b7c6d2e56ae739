/*
 * Shows one page of a leaderboard at a time and lets the player change the board, the audience and
 * the position. The tab methods go through show(), which hands the choice to browser_, while
 * paging and refreshing call the browser directly. The browser reports back to shown(), which
 * fills a fixed set of rows made once in awake(). The chosen board is kept in board_, but the
 * audience is read back from the browser, so tabs and messages follow what was last opened.
 */
#include "game/social/LeaderboardScreen.h"

#include <array>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scoring/ScoreRewards.h"
#include "game/social/FriendsPanel.h"
#include "game/social/SocialPanels.h"

namespace game {
namespace {

// The four boards in the order of their tabs: the identifier (configured), what the values
// are.
struct Board {
  // Refers to the string in ScoreRewards itself, so boards() gives the identifiers as they are at
  // the time of the call.
  const std::string& id;
  const char* heading;
};

// The positions in this table are also those of the tabs in markTabs() and the numbers the Show
// methods pass, so a change of order has to be made in all three.
std::array<Board, 4> boards() {
  return {{{ScoreRewards::DistanceLeaderboard, "MILES"},
           {ScoreRewards::ScoreLeaderboard, "POINTS"},
           {ScoreRewards::DistanceLifetimeLeaderboard, "MILES"},
           {ScoreRewards::KillsLifetimeLeaderboard, "KILLS"}}};
}

constexpr kv::Color kTabColour{0.165f, 0.208f, 0.388f, 1.0f};
constexpr kv::Color kChosenTabColour{0.961f, 0.647f, 0.141f, 1.0f};
// Even and odd row indexes alternate between these two; the player's own row takes
// kPlayerRowColour instead.
constexpr kv::Color kRowColour{0.043f, 0.075f, 0.188f, 0.5f};
constexpr kv::Color kOtherRowColour{0.086f, 0.125f, 0.29f, 0.5f};
constexpr kv::Color kPlayerRowColour{0.961f, 0.647f, 0.141f, 0.42f};
constexpr kv::Color kPlayerNameColour{1.0f, 0.847f, 0.42f, 1.0f};

const char* const kNotSignedIn =
    "Not signed in\n"
    "The leaderboards need the leaderboard service. Your records\n"
    "are kept here and go out once you are signed in online.";
const char* const kFailed = "This board could not be loaded\nTry again in a moment";
const char* const kNoFriendsScores =
    "No friend has a score on this board yet\nAdd friends with your invite code";
const char* const kNoScores = "No scores on this board yet";

// 1234567 as "1,234,567".
std::string withSeparators(std::int64_t value) {
  std::string digits = std::to_string(value);
  const std::size_t first = digits[0] == '-' ? 1 : 0;
  // Steps back three digits at a time from the end: 1234567 gets a comma at position 4, then at 1,
  // and the loop stops. Counting the sign in first keeps -123456 from becoming "-,123,456".
  for (std::size_t at = digits.size(); at > first + 3;) {
    at -= 3;
    digits.insert(at, ",");
  }
  return digits;
}

void setColour(const kv::Ref<kv::SceneObject>& holder, kv::Color colour) {
  if (auto* image = holder ? holder->getComponent<kv::Image>() : nullptr) image->color = colour;
}

void setInteractable(const kv::Ref<kv::SceneObject>& holder, bool interactable) {
  if (auto* button = holder ? holder->getComponent<kv::Button>() : nullptr) {
    button->interactable = interactable;
  }
}

// Gives null when the child or its Text is absent, and shown() then skips that column.
kv::Text* childText(kv::SceneObject& row, std::string_view child) {
  kv::Transform* found = row.transform().find(child);
  return found ? found->object().getComponent<kv::Text>() : nullptr;
}

}  // namespace

void LeaderboardScreen::describe(kv::FieldList& fields) {
  fields.KV_FIELD(DistanceTab)
      .KV_FIELD(ScoreTab)
      .KV_FIELD(DistanceLifetimeTab)
      .KV_FIELD(KillsLifetimeTab)
      .KV_FIELD(FriendsTab)
      .KV_FIELD(EveryoneTab)
      .KV_FIELD(Rows)
      .KV_FIELD(ValueHeading)
      .KV_FIELD(Status)
      .KV_FIELD(PageText)
      .KV_FIELD(PreviousButton)
      .KV_FIELD(NextButton)
      .KV_FIELD(FriendsButton)
      .KV_FIELD(rowTemplate)
      .KV_FIELD(rowsPerPage)
      .KV_FIELD(rowPitch)
      .KV_METHOD(ShowDistance)
      .KV_METHOD(ShowScore)
      .KV_METHOD(ShowDistanceLifetime)
      .KV_METHOD(ShowKillsLifetime)
      .KV_METHOD(ShowFriends)
      .KV_METHOD(ShowEveryone)
      .KV_METHOD(ShowTop)
      .KV_METHOD(ShowAroundMe)
      .KV_METHOD(NextPage)
      .KV_METHOD(PreviousPage)
      .KV_METHOD(OpenFriends)
      .KV_METHOD(Close)
      .KV_METHOD(Refresh);
}

void LeaderboardScreen::Open() {
  if (!kv::World::hasCurrent()) return;
  if (kv::SceneObject* open = kv::World::current().find(kScreenName)) {
    if (auto* screen = open->getComponent<LeaderboardScreen>()) screen->Refresh();
    return;
  }
  instantiatePanel(kTemplate, kScreenName);
}

void LeaderboardScreen::awake() {
  // Has to come before show(), which reads the identifiers through boards().
  ScoreRewards::LoadLeaderboardIdentifiers();
  kv::Ref<LeaderboardScreen> self(this);
  // The browser's page size and the number of rows built both come from rowsPerPage, so a full
  // page fits. The callback holds a Ref because a report may come after the screen has been
  // closed.
  browser_ = std::make_shared<LeaderboardBrowser>(rowsPerPage,
                                                  [self](const LeaderboardBrowser::Page& page) {
                                                    if (LeaderboardScreen* screen = self.get())
                                                      screen->shown(page);
                                                  });
  // The rows are made before the first request, so shown() has somewhere to put the answer however
  // soon it comes.
  buildRows();
  // The distance board among friends, around the player: the rivals the runs announce.
  show(0, kv::ScoresCollection::Friends, kv::ScoresStart::CentredOnPlayer);
}

void LeaderboardScreen::buildRows() {
  kv::SceneObject* holder = Rows.get();
  kv::SceneObject* row = kv::Resources::current().loadTemplate(rowTemplate);
  if (!holder || !row) return;
  for (int i = 0; i < rowsPerPage; ++i) {
    kv::SceneObject* copy = world().instantiate(*row, &holder->transform());
    copy->setName(kv::Name("Row" + std::to_string(i + 1)));
    // Each row lies one rowPitch below the last: with a pitch of 50 the third, i = 2, is at -100.
    // The copies stay hidden until shown() has entries for them.
    if (auto* rect = copy->getComponent<kv::RectTransform>()) {
      rect->anchoredPosition = {0.0f, -rowPitch * static_cast<float>(i)};
    }
    copy->setActive(false);
    rows_.emplace_back(copy);
  }
}

void LeaderboardScreen::show(std::size_t board, kv::ScoresCollection collection,
                             kv::ScoresStart start) {
  board_ = board;
  setPanelText(ValueHeading, boards()[board].heading);
  browser_->open(boards()[board].id, collection, start);
  // Follows open(), because it reads the collection that open() has just stored in the browser.
  markTabs();
}

void LeaderboardScreen::markTabs() {
  const std::array<const kv::Ref<kv::SceneObject>*, 4> tabs{
      &DistanceTab, &ScoreTab, &DistanceLifetimeTab, &KillsLifetimeTab};
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    setColour(*tabs[i], i == board_ ? kChosenTabColour : kTabColour);
  }
  const bool friends = browser_->collection() == kv::ScoresCollection::Friends;
  setColour(FriendsTab, friends ? kChosenTabColour : kTabColour);
  setColour(EveryoneTab, friends ? kTabColour : kChosenTabColour);
}

void LeaderboardScreen::shown(const LeaderboardBrowser::Page& page) {
  using State = LeaderboardBrowser::State;
  // While a page loads, the rows, buttons and status of the previous one stay; only the page text
  // changes.
  if (page.state == State::Loading) {
    setPanelText(PageText, "Loading...");
    return;
  }
  const bool signedIn = page.state != State::NotSignedIn;
  setInteractable(PreviousButton, page.hasPrevious);
  setInteractable(NextButton, page.hasNext);
  setInteractable(FriendsButton, signedIn);
  const bool friends = browser_->collection() == kv::ScoresCollection::Friends;
  // Tested in this order because a page that is not signed in or failed has no rows either, and
  // would otherwise be described as an empty board.
  const char* message = page.state == State::NotSignedIn ? kNotSignedIn
                        : page.state == State::Failed    ? kFailed
                        : !page.rows.empty()             ? ""
                        : friends                        ? kNoFriendsScores
                                                         : kNoScores;
  setPanelText(Status, message);
  // Walks the rows built rather than the page's entries, so that a short page hides the remainder:
  // 3 entries in 8 rows leave the last 5 inactive.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    kv::SceneObject* row = rows_[i].get();
    if (!row) continue;
    const bool filled = i < page.rows.size();
    row->setActive(filled);
    if (!filled) continue;
    const LeaderboardBrowser::Row& entry = page.rows[i];
    if (auto* background = row->getComponent<kv::Image>()) {
      background->color = entry.isPlayer ? kPlayerRowColour
                          : i % 2 == 0   ? kRowColour
                                         : kOtherRowColour;
    }
    if (kv::Text* rank = childText(*row, "Rank")) rank->setText(std::to_string(entry.rank) + ".");
    if (kv::Text* name = childText(*row, "Name")) {
      name->setText(entry.isPlayer ? entry.name + " (you)" : entry.name);
      name->color = entry.isPlayer ? kPlayerNameColour : kv::colors::white;
    }
    if (kv::Text* value = childText(*row, "Value")) value->setText(withSeparators(entry.value));
  }
  std::string range;
  if (!page.rows.empty()) {
    // Ranks 9 to 16 on a board of about 1234 scores read "9-16 of 1,234". A page without rows
    // leaves the text empty, which also clears "Loading...".
    range = withSeparators(page.rows.front().rank) + "-" + withSeparators(page.rows.back().rank) +
            " of " + withSeparators(page.approxCount);
  }
  setPanelText(PageText, range);
}

// This and the three board methods after it keep the audience as chosen but return to the page
// around the player, even when the top was being shown.
void LeaderboardScreen::ShowDistance() {
  show(0, browser_->collection(), kv::ScoresStart::CentredOnPlayer);
}

void LeaderboardScreen::ShowScore() {
  show(1, browser_->collection(), kv::ScoresStart::CentredOnPlayer);
}

void LeaderboardScreen::ShowDistanceLifetime() {
  show(2, browser_->collection(), kv::ScoresStart::CentredOnPlayer);
}

void LeaderboardScreen::ShowKillsLifetime() {
  show(3, browser_->collection(), kv::ScoresStart::CentredOnPlayer);
}

// Changing the audience keeps the board and likewise starts around the player.
void LeaderboardScreen::ShowFriends() {
  show(board_, kv::ScoresCollection::Friends, kv::ScoresStart::CentredOnPlayer);
}

void LeaderboardScreen::ShowEveryone() {
  show(board_, kv::ScoresCollection::Public, kv::ScoresStart::CentredOnPlayer);
}

// Keeps both board and audience and changes only where the first page starts; ShowAroundMe() is
// its counterpart.
void LeaderboardScreen::ShowTop() {
  show(board_, browser_->collection(), kv::ScoresStart::Top);
}

void LeaderboardScreen::ShowAroundMe() {
  show(board_, browser_->collection(), kv::ScoresStart::CentredOnPlayer);
}

// Needs no check of its own: the browser ignores a step when it has no page in that direction.
void LeaderboardScreen::NextPage() {
  browser_->next();
}

void LeaderboardScreen::PreviousPage() {
  browser_->previous();
}

void LeaderboardScreen::Refresh() {
  browser_->reload();
}

void LeaderboardScreen::OpenFriends() {
  FriendsPanel::Open();
}

void LeaderboardScreen::Close() {
  // The friends panel is looked up by name, as no reference to it is kept here, and is closed
  // together with the screen.
  if (kv::SceneObject* friends = world().find(FriendsPanel::kScreenName)) world().destroy(friends);
  world().destroy(&object());
}

}  // namespace game

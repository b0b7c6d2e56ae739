/*
 * Records a session as a driver script that can play it again. The recorder listens to the input
 * state and to changes of focus, and writes each event as a line "at FRAME EVENT". Between the
 * events it writes hashes of the game's state as expect lines, which a replay checks against its
 * own state. start() opens the file and writes its head; finish(), also run by the destructor,
 * stops the listening and closes the file.
 */
#include "app/replay/ReplayRecorder.h"

#include <charconv>
#include <cstdio>

#include "app/drive/ScriptTokens.h"
#include "app/replay/StateHash.h"
#include "engine/Engine.h"
#include "engine/core/Time.h"

namespace kv::app {

// Null when the file cannot be opened; a file that already exists is emptied.
std::unique_ptr<ReplayRecorder> ReplayRecorder::start(const RunOptions& options, Engine& engine) {
  std::ofstream file(options.record, std::ios::binary | std::ios::trunc);
  if (!file) {
    std::fprintf(stderr, "kavorel: the replay %s cannot be written\n",
                 options.record.string().c_str());
    return nullptr;
  }
  // Made on the heap before writeStart(), which hands `this` to the input and to the focus
  // observer: the recorder must keep its address from then on.
  std::unique_ptr<ReplayRecorder> recorder(
      new ReplayRecorder(std::move(file), options.record, engine));
  recorder->writeStart(options);
  return recorder;
}

ReplayRecorder::ReplayRecorder(std::ofstream file, std::filesystem::path path, Engine& engine)
    : file_(std::move(file)), path_(std::move(path)), engine_(&engine) {}

// Unless finish() has run already, the engine must still be alive here, as the listeners are taken
// off through it.
ReplayRecorder::~ReplayRecorder() {
  finish();
}

void ReplayRecorder::writeStart(const RunOptions& options) {
  // Kept so that beforeFrame() can notice a later change of size.
  screen_ = engine_->render().screenSize();
  file_ << "# A session of kavorel, recorded with --record. It plays again, frame for frame, with\n"
           "#   kavorel --headless --drive "
        << path_.filename().string()
        << " --data-dir EMPTY-FOLDER\n"
           "# from player data as the recording started with (an empty folder: a new player).\n"
        << "seed " << options.seed << "\n"
        << "screen " << screen_.x << " " << screen_.y << "\n";
  // A scene is written only when one was named, and a sector only when it is not 1; a replay takes
  // what is left out from its own command line.
  if (!options.scene.empty()) file_ << "start-scene " << drive::quotedText(options.scene) << "\n";
  if (options.startSector != 1) file_ << "start-sector " << options.startSector << "\n";
  // Listening starts after the settings are written, so that no event line comes before them.
  engine_->input().state().setListener(this);
  engine_->world().setApplicationFocusObserver([this](bool focused) { focusChanged(focused); });
  // The hash of the starting state: a replay begun with different player data can already be told
  // apart here.
  writeHash();
  // A window starts its prompts on the mouse of a desktop, a headless run on a finger.
  const InputKind startKind = engine_->input().state().lastInputKind();
  if (startKind != InputKind::Touch) {
    beginEvent();
    file_ << "last-input " << inputKindName(startKind) << "\n";
  }
}

// May be called again: a null engine_ marks a finished recording, and later calls return true at
// once. Whether the writing went well is told by the first call only.
bool ReplayRecorder::finish() {
  if (!engine_) return true;
  engine_->input().state().setListener(nullptr);
  engine_->world().setApplicationFocusObserver({});
  file_ << "# the session ended after " << Time::frameCount() << " frames\n";
  engine_ = nullptr;
  // Closing writes out what is still buffered, so the stream is asked only afterwards. It keeps
  // its failed state, so an earlier write that went wrong shows here too.
  file_.close();
  if (!file_.fail()) return true;
  std::fprintf(stderr, "kavorel: the replay %s could not all be written\n", path_.string().c_str());
  return false;
}

// Writes a line only when the size has changed since the last one, for example "at 120 screen 800
// 600".
void ReplayRecorder::beforeFrame() {
  const glm::ivec2 screen = engine_->render().screenSize();
  if (screen == screen_) return;
  screen_ = screen;
  beginEvent();
  file_ << "screen " << screen.x << " " << screen.y << "\n";
}

void ReplayRecorder::given(std::string_view item, std::int64_t amount) {
  beginEvent();
  file_ << "give " << drive::quotedText(item) << " " << amount << "\n";
}

void ReplayRecorder::recordStored(const drive::RecordSetting& setting) {
  beginEvent();
  file_ << "set-record " << drive::recordSettingText(setting) << "\n";
}

void ReplayRecorder::focusChanged(bool focused) {
  beginEvent();
  file_ << (focused ? "focus gained\n" : "focus lost\n");
}

void ReplayRecorder::afterFrame() {
  if (Time::frameCount() % kFramesPerSecond == 0) writeHash();
}

// The number after "hash" is in whole seconds: at a rate of 60 frames, frame 120 gives 2. The
// description stands behind a #, so the script reader skips it and it takes no part in the check.
void ReplayRecorder::writeHash() {
  const StateHash hash = hashState(engine_->world(), engine_->playerData());
  file_ << "expect hash " << Time::frameCount() / kFramesPerSecond << " " << hash.hex() << "  # "
        << hash.describeAll() << "\n";
  // A session cut short (a crash, a killed process) keeps what it had up to its last second.
  file_.flush();
}

// Writes only the start of the line; the caller must add the event and the line end before another
// event begins.
void ReplayRecorder::beginEvent() {
  file_ << "at ";
  writeNumber(Time::frameCount());
  file_ << " ";
}

void ReplayRecorder::writeNumber(float value) {
  // The shortest text that reads back as exactly this float.
  file_ << drive::numberText(value);
}

void ReplayRecorder::writeNumber(std::uint64_t value) {
  // The largest 64-bit number has 20 digits, so the conversion cannot run out of room.
  char text[24];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  file_.write(text, end - text);
}

// `madeBy` brings its own leading space or is empty, as in "at 90 press 0 10 20.5 mouse".
void ReplayRecorder::writeContact(std::string_view change, int finger, glm::vec2 position,
                                  std::string_view madeBy) {
  beginEvent();
  file_ << change << " " << finger << " ";
  writeNumber(position.x);
  file_ << " ";
  writeNumber(position.y);
  file_ << madeBy << "\n";
}

// For events that belong to no finger, such as "at 30 stick 0.5 -1".
void ReplayRecorder::writePoint(std::string_view event, glm::vec2 point) {
  beginEvent();
  file_ << event << " ";
  writeNumber(point.x);
  file_ << " ";
  writeNumber(point.y);
  file_ << "\n";
}

// A free slot equals no id, so a contact without a finger gives nothing, and its moves, lift and
// cancel are left out of the recording.
std::optional<int> ReplayRecorder::fingerOf(ContactId id) const {
  for (int finger = 0; finger < kFingers; ++finger) {
    if (fingers_[static_cast<std::size_t>(finger)] == id) return finger;
  }
  return std::nullopt;
}

// Gives the contact the lowest free finger: with 0 and 2 in use it gets 1. The script holds this
// number and not the contact's id.
void ReplayRecorder::contactPressed(ContactId id, glm::vec2 position, InputKind kind) {
  for (int finger = 0; finger < kFingers; ++finger) {
    std::optional<ContactId>& slot = fingers_[static_cast<std::size_t>(finger)];
    if (slot) continue;
    slot = id;
    writeContact("press", finger, position, kind == InputKind::Mouse ? " mouse" : "");
    return;
  }
  // The input takes at most as many contacts as there are fingers; it refused this one.
}

void ReplayRecorder::contactMoved(ContactId id, glm::vec2 position) {
  if (const std::optional<int> finger = fingerOf(id)) writeContact("move", *finger, position);
}

void ReplayRecorder::contactReleased(ContactId id, glm::vec2 position) {
  const std::optional<int> finger = fingerOf(id);
  if (!finger) return;
  writeContact("lift", *finger, position);
  // Frees the number, which the next press may take again.
  letGo(*finger);
}

// Unlike a lift, a cancel has no position to write.
void ReplayRecorder::contactCancelled(ContactId id) {
  const std::optional<int> finger = fingerOf(id);
  if (!finger) return;
  beginEvent();
  file_ << "cancel " << *finger << "\n";
  letGo(*finger);
}

void ReplayRecorder::everythingCancelled() {
  beginEvent();
  file_ << "let-go\n";
  // One line stands for all fingers. With the slots cleared, a release that still arrives for one
  // of these contacts writes nothing.
  fingers_.fill(std::nullopt);
}

void ReplayRecorder::keyPressed(Key key) {
  beginEvent();
  // In quotes, because a name with a space would read back as two words.
  file_ << "key-down " << drive::quotedText(keyName(key)) << "\n";
}

void ReplayRecorder::keyReleased(Key key) {
  beginEvent();
  file_ << "key-up " << drive::quotedText(keyName(key)) << "\n";
}

void ReplayRecorder::mouseMoved(glm::vec2 position) {
  writePoint("mouse", position);
}

void ReplayRecorder::mouseScrolled(glm::vec2 notches) {
  writePoint("scroll", notches);
}

void ReplayRecorder::gamepadStickMoved(glm::vec2 stick) {
  writePoint("stick", stick);
}

}  // namespace kv::app

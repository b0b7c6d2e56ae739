#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/RunOptions.h"
#include "app/drive/RecordSteps.h"
#include "engine/input/InputListener.h"

namespace kv::app {

// Writes the session being played as a driver script that plays it again (docs/replays.md):
// the seed, the screen and the start scene; every change the input took, from any source (the
// window, a gamepad, the autopilot), as an `at FRAME ...` line for the frame it was taken in;
// what the driver gave or stored outside play; the focus changes and resizes; and the state
// hash after every second of frames as `expect hash`.
// Frames are counted, never timed: the session must run on the virtual clock.
class ReplayRecorder final : public InputListener {
 public:
  // Starts writing the session `engine` plays, begun with `options`, to options.record: once
  // the start scene is loaded, before the first frame. Null, with the reason printed, when the
  // file cannot be written.
  static std::unique_ptr<ReplayRecorder> start(const RunOptions& options, Engine& engine);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Before each frame, once the platform's events are in: a new screen size.
  void beforeFrame();
  // After each frame: the hash, when a second of frames is complete.
  void afterFrame();
  // A grant from outside play (the driver's `give`), written as an event of this frame.
  void given(std::string_view item, std::int64_t amount);
  // A record stored from outside play (the driver's `set-record`), the same way.
  void recordStored(const drive::RecordSetting& setting);
  // Stops listening and closes the script; false, with the reason printed, when it could not
  // all be written. The engine must still stand.
  bool finish();

  // InputListener
  void contactPressed(ContactId id, glm::vec2 position, InputKind kind) override;
  void contactMoved(ContactId id, glm::vec2 position) override;
  void contactReleased(ContactId id, glm::vec2 position) override;
  void contactCancelled(ContactId id) override;
  void everythingCancelled() override;
  void keyPressed(Key key) override;
  void keyReleased(Key key) override;
  void mouseMoved(glm::vec2 position) override;
  void mouseScrolled(glm::vec2 notches) override;
  void gamepadStickMoved(glm::vec2 stick) override;

 private:
  static constexpr int kFingers = 10;

  ReplayRecorder(std::ofstream file, std::filesystem::path path, Engine& engine);

  void writeStart(const RunOptions& options);
  void focusChanged(bool focused);
  // "at FRAME " for the frame being played.
  void beginEvent();
  void writeNumber(float value);
  void writeNumber(std::uint64_t value);
  // `madeBy`: appended to the line (" mouse" for a press of a mouse button), or nothing.
  void writeContact(std::string_view change, int finger, glm::vec2 position,
                    std::string_view madeBy = "");
  void writePoint(std::string_view event, glm::vec2 point);
  void writeHash();
  // The finger a contact plays as; the contact takes the lowest free one when it lands.
  std::optional<int> fingerOf(ContactId id) const;
  void letGo(int finger) { fingers_[static_cast<std::size_t>(finger)].reset(); }

  std::ofstream file_;
  std::filesystem::path path_;
  Engine* engine_;  // null once finished
  glm::ivec2 screen_{0};
  std::array<std::optional<ContactId>, kFingers> fingers_{};
};

}  // namespace kv::app

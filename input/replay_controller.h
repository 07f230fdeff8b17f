// ReplayController: plays a recording (input/recording.h) back as held and pressed masks, one
// record step per poll, so pressed reports the recording's rising edges as a live controller would.
// It owns no device and does not own its data. The sixteen static replay controllers live for the
// whole run and are idle until a demo hands them data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "input/controller.h"

namespace vk {

class ReplayController final : public Controller {
 public:
  // An idle controller without data.
  ReplayController();
  // A controller over (data, size in bytes); throws std::invalid_argument when either is zero.
  ReplayController(const std::uint8_t* data, std::size_t size);

  // Takes the data pointer and size of another replay; skipped (false) while either plays.
  bool takeDataFrom(const ReplayController& other);

  // startRecording restarts the replay from frame 0; stopRecording stops it, keeping the masks.
  void startRecording() override;
  void stopRecording() override;
  // The replay step: true always; an idle replay changes nothing.
  bool poll() override;

  // Where the replay stands: restoring it (with the masks) resumes the replay exactly there.
  struct Position {
    std::size_t next = 0;
    std::uint32_t frame = 0;
    Buttons current = 0;
    bool playing = false;
  };
  Position position() const { return Position{next_, frame_, current_, playing_}; }
  void setPosition(const Position& p) {
    next_ = p.next;
    frame_ = p.frame;
    current_ = p.current;
    playing_ = p.playing;
  }

  bool playing() const { return playing_; }
  std::uint32_t frame() const { return frame_; }

 private:
  std::uint32_t word(std::size_t index) const;

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t next_ = 0;  // index of the next unread 32-bit word
  std::uint32_t frame_ = 0;
  Buttons current_ = 0;
  bool playing_ = false;
};

// The static array every build holds; a demo uses the first one, two or sixteen.
std::array<ReplayController, 16>& replayControllers();

}  // namespace vk

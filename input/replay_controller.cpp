/*
 * Plays a stored recording back as a controller's button masks, one step per poll. The data is
 * read as little-endian 32-bit words in pairs of frame number and button mask, and startRecording
 * must run before poll does anything. takeDataFrom copies only the data pointer and size, never
 * the playback position.
 */
#include "input/replay_controller.h"

#include <stdexcept>

namespace vk {

ReplayController::ReplayController()
    : Controller(ControllerKind::Generic, nullptr, "Replay", platform::DeviceGuid{}) {}

ReplayController::ReplayController(const std::uint8_t* data, std::size_t size)
    : ReplayController() {
  if (data == nullptr || size == 0) throw std::invalid_argument("a replay needs data");
  data_ = data;
  size_ = size;
}

bool ReplayController::takeDataFrom(const ReplayController& other) {
  if (playing_ || other.playing_) return false;
  data_ = other.data_;
  size_ = other.size_;
  return true;
}

void ReplayController::startRecording() {
  if (playing_) stopRecording();
  frame_ = 0;
  next_ = 0;
  current_ = 0;
  playing_ = true;
  update(0);
}

void ReplayController::stopRecording() { playing_ = false; }

std::uint32_t ReplayController::word(std::size_t index) const {
  // Assembles a little-endian word; trailing bytes past a multiple of four are never read because
  // poll counts whole words.
  const std::uint8_t* p = data_ + 4 * index;
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool ReplayController::poll() {
  if (!playing_) return true;
  const std::size_t words = size_ / 4;
  if (next_ >= words) {
    stopRecording();
    return true;
  }
  // Each record is a frame number followed by a mask. For words [0, A, 3, B], frames 0 to 2 report
  // A and frame 3 switches to B. At frame 4 the data is used up and playback stops.
  const std::uint32_t recordFrame = word(next_++);
  if (recordFrame == frame_) {
    if (next_ >= words) {
      stopRecording();
      return true;
    }
    current_ = word(next_++);
  } else {
    --next_;  // the record belongs to a later frame
  }
  update(current_);
  ++frame_;
  return true;
}

std::array<ReplayController, 16>& replayControllers() {
  static std::array<ReplayController, 16> controllers;
  return controllers;
}

}  // namespace vk

// RewindBuffer: the last minute or more of a stage, kept as keyframes (snapshots every few ticks)
// and the inputs of every tick in between. Going back one tick restores the keyframe before it and
// runs the logged ticks again up to it, so each step back leaves the scene, and the sprites it
// queued, exactly as that tick had them. Memory stays bounded: the oldest keyframe and its inputs
// go once the buffer holds more than its capacity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "input/buttons.h"
#include "input/keyboard_controller.h"
#include "scenes/stage_snapshot.h"

namespace vk {

// What the players' polls left for one tick: the masks it ran with and how far the keyboard
// recordings had got.
struct TickInput {
  Buttons held[2] = {0, 0};
  DebugKeyboardController::RecordingMark marks[2];
};

// The players' masks and recording marks as they stand now (after the tick's poll).
TickInput currentTickInput();

// Feeds one logged tick to the players (a replaying player polls its recording instead, which
// gives the same masks) and runs the scene manager's tick.
void rerunTick(const TickInput& input);

class RewindBuffer {
 public:
  // A keyframe every keyframeInterval ticks; at least capacityTicks ticks can be stepped back.
  RewindBuffer(int keyframeInterval, int capacityTicks);
  ~RewindBuffer();
  RewindBuffer(const RewindBuffer&) = delete;
  RewindBuffer& operator=(const RewindBuffer&) = delete;

  // Forgets everything and takes the first keyframe from the running scene. False when no
  // snapshot can be taken (the buffer stays empty).
  bool start();
  void clear();
  bool started() const { return !keyframes_.empty(); }

  // After each tick that ran from live input: logs the input it ran with and takes a keyframe
  // every keyframeInterval ticks. Does nothing before start.
  void record(const TickInput& input);

  // How many ticks stepBack can still go.
  int ticksBack() const;
  // One tick back: the state after the previous tick, the draw queue as that tick left it, the
  // keyboard recording cut back to it. The music stays quiet through the re-run and keeps its
  // account (SoundSystem::setQuiet). False when nothing is left.
  bool stepBack();

  // Bytes held: keyframes (their reserved heap buffers included) and the input log.
  std::size_t memoryBytes() const;
  int keyframeCount() const { return static_cast<int>(keyframes_.size()); }
  int keyframeInterval() const { return interval_; }
  std::int64_t tick() const { return now_; }

 private:
  struct Keyframe {
    std::int64_t tick = 0;
    StageSnapshot snapshot;
  };
  std::unique_ptr<Keyframe> takeKeyframe();
  void dropOldest();

  int interval_;
  int capacity_;
  std::int64_t now_ = 0;              // the last tick recorded: the scene is as after it
  std::int64_t logStart_ = 0;         // tick of inputs_.front()
  std::deque<TickInput> inputs_;      // ticks logStart_ .. now_
  std::deque<std::unique_ptr<Keyframe>> keyframes_;  // oldest first
  std::vector<std::unique_ptr<Keyframe>> spare_;     // reused buffers
};

}  // namespace vk

// Headless system services: a counter that moves only when told to, scripted message-box answers
// (every box is recorded), and memory that can be made to run out.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/system.h"

namespace vk::platform {

class HeadlessSystem final : public System {
 public:
  // 60 million counts per second: one tick is exactly one million counts.
  static constexpr std::uint64_t kDefaultFrequency = 60'000'000;
  // Idle step for free running: a thousandth of a tick. The main loop then sees each tick due
  // within 0.001 tick of its time, as on a fast machine, so free runs draw every frame.
  static constexpr std::uint64_t kFreeRunStep = kDefaultFrequency / 60 / 1000;

  // ---- Script and records ----
  std::uint64_t frequency = kDefaultFrequency;  // 0: no high-resolution counter
  bool failMemory = false;
  int memoryReservationsLeft = -1;  // reservations that succeed before the next ones fail; -1: all
  std::deque<BoxAnswer> boxAnswers;  // empty: each box takes its default answer
  std::vector<MessageBoxRequest> boxes;  // every box shown, in order
  bool echoBoxes = false;  // also write each box to standard error (a --headless run has no screen)

  void advanceCounts(std::uint64_t counts) { now_ += counts; }
  void advanceSeconds(double seconds);
  double seconds() const;
  void setTime(std::uint64_t counts) { now_ = counts; }

  // ---- System ----
  std::uint64_t counterFrequency() override { return frequency; }
  std::uint64_t counter() override { return now_; }
  bool pinThreadToLowestProcessor() override { return true; }
  void sleepMilliseconds(unsigned ms) override { now_ += frequency * ms / 1000; }
  void* reserveMemory(std::size_t bytes) override;
  void releaseMemory(void* memory, std::size_t bytes) override;
  BoxAnswer showMessageBox(const MessageBoxRequest& request) override;

 private:
  std::uint64_t now_ = 1'000'000'000;  // the counter does not start at zero on real machines
};

}  // namespace vk::platform

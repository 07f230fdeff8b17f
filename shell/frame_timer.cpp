#include "shell/frame_timer.h"

#include "platform/display.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace vk {

namespace {

struct TimerState {
  bool started = false;
  std::uint64_t frequency = 0;
  std::uint64_t base = 0;
  std::uint64_t pauseCount = 0;
  bool paused = false;
};

TimerState g_timer;

// First use: pin the thread, read the frequency. Returns false (after the fatal box and quit
// request) when there is no high-resolution counter.
bool ready() {
  platform::System& system = platform::current().system();
  if (!g_timer.started) {
    g_timer.started = true;
    system.pinThreadToLowestProcessor();
    g_timer.frequency = system.counterFrequency();
    if (g_timer.frequency != 0) g_timer.base = system.counter();
  }
  if (g_timer.frequency != 0) return true;
  platform::MessageBoxRequest box;
  box.caption = "FATAL ERROR";
  box.text =
      "No QueryPerformanceFrequency support!\r\nThe game can't run without\r\na high frequency "
      "timer.";
  box.icon = platform::BoxIcon::Error;
  system.showMessageBox(box);
  platform::current().display().postEvent(
      {platform::EventType::Quit, FrameTimer::NO_COUNTER_EXIT_CODE});
  return false;
}

float secondsOf(std::uint64_t counts) {
  return static_cast<float>(static_cast<double>(counts) / static_cast<double>(g_timer.frequency));
}

}  // namespace

float FrameTimer::absoluteSeconds() {
  if (!ready()) return -1.0f;
  return secondsOf(platform::current().system().counter());
}

float FrameTimer::gameSeconds() {
  if (!ready()) return -1.0f;
  const std::uint64_t now = g_timer.paused ? g_timer.pauseCount : platform::current().system().counter();
  return secondsOf(now - g_timer.base);
}

void FrameTimer::pause() {
  if (!ready() || g_timer.paused) return;
  g_timer.pauseCount = platform::current().system().counter();
  g_timer.paused = true;
}

void FrameTimer::resume() {
  if (!ready() || !g_timer.paused) return;
  g_timer.base += platform::current().system().counter() - g_timer.pauseCount;
  g_timer.paused = false;
}

bool FrameTimer::paused() { return g_timer.paused; }

void FrameTimer::reset() { g_timer = TimerState{}; }

}  // namespace vk

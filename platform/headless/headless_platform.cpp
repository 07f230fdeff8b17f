/*
 * Answers window, event, memory, device, sound and input calls from one script of canned results
 * and one simulated clock. The clock is a tick count converted through script.frequency; it moves
 * only when seconds are advanced, on sleeps and empty polls, or when a wait jumps to the next
 * scheduled event. Events come from an immediate queue first and then from a time-ordered
 * schedule, and each call returns what the script says while recording or counting what was asked.
 */
#include "platform/headless/headless_platform.h"

#include <cmath>
#include <cstdlib>

namespace vk::platform {

HeadlessPlatform::HeadlessPlatform() {
  InputDeviceInfo keyboard;
  keyboard.kind = InputDeviceKind::Keyboard;
  keyboard.name = "Keyboard";
  keyboard.instanceGuid = {0x6F, 0x1D, 0x2A, 0x5E, 0x00, 0x00, 0x00, 0x00,
                           0x00, 0x00, 0x00, 0x00, 0x4B, 0x45, 0x59, 0x42};
  script.devices.push_back(keyboard);
}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::advanceSeconds(double seconds) {
  // Rounds to the nearest tick: at a frequency of 1000, 0.0166 s adds 17 ticks.
  now_ += static_cast<std::uint64_t>(std::llround(seconds * static_cast<double>(script.frequency)));
}

double HeadlessPlatform::seconds() const {
  return script.frequency == 0 ? 0.0
                               : static_cast<double>(now_) / static_cast<double>(script.frequency);
}

void HeadlessPlatform::scheduleEvent(double atSeconds, const Event& event) {
  scheduled_.emplace(atSeconds, event);
}

void HeadlessPlatform::sleepMilliseconds(unsigned ms) {
  // Multiplies before dividing: at a frequency of 1000, 5 ms adds 5 ticks.
  now_ += script.frequency * ms / 1000;
}

void* HeadlessPlatform::reserveMemory(std::size_t bytes) {
  // Zero reservations left refuses; a positive count is used up one per reservation, and a
  // negative one is never decremented, so it allows any number.
  if (script.failMemory || script.memoryReservationsLeft == 0) return nullptr;
  if (script.memoryReservationsLeft > 0) --script.memoryReservationsLeft;
  ++liveAllocations_;
  // Memory comes back zero-filled, and each success raises the live count that releaseMemory
  // lowers.
  return std::calloc(1, bytes);
}

void HeadlessPlatform::releaseMemory(void* memory, std::size_t) {
  if (memory == nullptr) return;
  --liveAllocations_;
  std::free(memory);
}

BoxAnswer HeadlessPlatform::showMessageBox(const MessageBoxRequest& request) {
  boxes.push_back(request);
  // Scripted answers are used in order, and once they run out each box gets its default answer;
  // every request is recorded either way.
  if (!script.boxAnswers.empty()) {
    const BoxAnswer answer = script.boxAnswers.front();
    script.boxAnswers.pop_front();
    return answer;
  }
  return request.defaultAnswer;
}

bool HeadlessPlatform::createWindow(int, int) {
  if (script.failWindow) return false;
  window_ = true;
  return true;
}

void HeadlessPlatform::destroyWindow() {
  if (!window_) return;
  window_ = false;
  // Only a window that exists queues Destroyed, so a second destroy adds nothing.
  queue_.push_back(Event{EventType::Destroyed});
}

void HeadlessPlatform::setCaption(const std::string& text) {
  caption_ = text;
  captions.push_back({seconds(), text});
  ++counters.captionChanges;
}

bool HeadlessPlatform::takeScheduled(Event& event) {
  auto it = scheduled_.begin();
  // Only the earliest event is taken, and only once the clock has reached its time.
  if (it == scheduled_.end() || it->first > seconds()) return false;
  event = it->second;
  scheduled_.erase(it);
  return true;
}

bool HeadlessPlatform::pollEvent(Event& event) {
  if (!queue_.empty()) {
    event = queue_.front();
    queue_.pop_front();
    return true;
  }
  if (takeScheduled(event)) return true;
  // Each empty poll moves the clock forward by idleStep_.
  now_ += idleStep_;
  return false;
}

bool HeadlessPlatform::waitEvent(Event& event) {
  if (pollEvent(event)) return true;
  // Nothing queued: jump to the next scheduled event, as a blocking wait would.
  if (scheduled_.empty()) return false;
  const double at = scheduled_.begin()->first;
  if (script.frequency != 0) {
    // Rounds up so takeScheduled accepts the event, and never moves the clock back: at 1000 Hz an
    // event at 0.0015 s sets the clock to tick 2.
    const auto target =
        static_cast<std::uint64_t>(std::ceil(at * static_cast<double>(script.frequency)));
    if (target > now_) now_ = target;
  }
  return takeScheduled(event);
}

DeviceResult HeadlessPlatform::createDevice(const DeviceParams& params) {
  // Windowed and full-screen creation take separate scripted results; a failure leaves the
  // parameters and device flag unchanged.
  const DeviceResult result = params.windowed ? script.windowedCreateResult : script.createResult;
  if (result != DeviceResult::Ok) return result;
  params_ = params;
  device_ = true;
  ++counters.devicesCreated;
  return DeviceResult::Ok;
}

DeviceState HeadlessPlatform::testDevice() { return deviceState_; }

DeviceResult HeadlessPlatform::resetDevice(const DeviceParams& params) {
  ++counters.resets;
  // A failed reset is still counted but changes neither the state nor the parameters.
  if (resetResult_ != DeviceResult::Ok) return resetResult_;
  params_ = params;
  deviceState_ = DeviceState::Ready;
  return DeviceResult::Ok;
}

void HeadlessPlatform::clear(std::uint32_t argb) {
  ++counters.clears;
  counters.lastClear = argb;
}

DeviceResult HeadlessPlatform::present() {
  ++counters.presents;
  // The loss is one-shot: the flag clears so only this present reports DeviceLost, and testDevice
  // reports Lost until something else sets the state.
  if (losePresent_) {
    losePresent_ = false;
    deviceState_ = DeviceState::Lost;
    return DeviceResult::DeviceLost;
  }
  return DeviceResult::Ok;
}

bool HeadlessPlatform::open(int) {
  if (script.failAudio) return false;
  audioOpen_ = true;
  return true;
}

bool HeadlessPlatform::start() {
  if (script.failInputStart) return false;
  inputStarted_ = true;
  return true;
}

bool HeadlessPlatform::enumerate(std::vector<InputDeviceInfo>& devices) {
  if (script.failEnumeration) return false;
  devices = script.devices;
  return true;
}

bool HeadlessPlatform::runStartupSettings(StartupChoices& choices) {
  // Only the windowed choice is filled in; the scripted flag decides whether the settings were
  // accepted.
  choices.windowed = script.windowed;
  return script.startupSettingsOk;
}

}  // namespace vk::platform

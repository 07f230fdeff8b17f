#include "platform/headless/headless_video.h"

#include <cmath>

namespace vk::platform {

bool HeadlessVideo::createWindow(int, int) {
  if (failWindow) return false;
  window_ = true;
  return true;
}

void HeadlessVideo::destroyWindow() {
  if (!window_) return;
  window_ = false;
  queue_.push_back(Event{EventType::Destroyed});
}

void HeadlessVideo::setCaption(const std::string& text) {
  caption_ = text;
  captions.push_back({clock_.seconds(), text});
}

bool HeadlessVideo::takeScheduled(Event& event) {
  auto it = scheduled_.begin();
  if (it == scheduled_.end() || it->first > clock_.seconds()) return false;
  event = it->second;
  scheduled_.erase(it);
  return true;
}

bool HeadlessVideo::pollEvent(Event& event) {
  if (!queue_.empty()) {
    event = queue_.front();
    queue_.pop_front();
    return true;
  }
  if (takeScheduled(event)) return true;
  clock_.advanceCounts(idleStep_);
  return false;
}

bool HeadlessVideo::waitEvent(Event& event) {
  if (pollEvent(event)) return true;
  // Nothing queued: jump to the next scheduled event, as a blocking wait would.
  if (scheduled_.empty() || clock_.frequency == 0) return false;
  const auto target = static_cast<std::uint64_t>(
      std::ceil(scheduled_.begin()->first * static_cast<double>(clock_.frequency)));
  if (target > clock_.counter()) clock_.advanceCounts(target - clock_.counter());
  return takeScheduled(event);
}

DeviceResult HeadlessVideo::createDevice(const DeviceParams& params) {
  const DeviceResult result = params.windowed ? windowedCreateResult : createResult;
  if (result != DeviceResult::Ok) return result;
  params_ = params;
  device_ = true;
  ++counters.devicesCreated;
  return DeviceResult::Ok;
}

DeviceResult HeadlessVideo::resetDevice(const DeviceParams& params) {
  ++counters.resets;
  if (resetResult_ != DeviceResult::Ok) return resetResult_;
  params_ = params;
  deviceState_ = DeviceState::Ready;
  return DeviceResult::Ok;
}

void HeadlessVideo::clear(std::uint32_t argb) {
  ++counters.clears;
  counters.lastClear = argb;
}

DeviceResult HeadlessVideo::present() {
  ++counters.presents;
  if (losePresent_) {
    losePresent_ = false;
    deviceState_ = DeviceState::Lost;
    return DeviceResult::DeviceLost;
  }
  return DeviceResult::Ok;
}

}  // namespace vk::platform

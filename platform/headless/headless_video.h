// Headless window and rendering device: an event queue fed by the test (optionally at given
// clock times), a window that exists only as a flag, and a device that counts clears and presents
// and can be made lost, ready to reset, or failing to reset on demand.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/graphics_port.h"
#include "platform/headless/headless_system.h"

namespace vk::platform {

class HeadlessVideo final : public Display, public GraphicsPort {
 public:
  explicit HeadlessVideo(HeadlessSystem& clock) : clock_(clock) {}

  // ---- Script and records ----
  bool failWindow = false;
  DeviceResult createResult = DeviceResult::Ok;          // full-screen creations
  DeviceResult windowedCreateResult = DeviceResult::Ok;  // windowed creations
  bool powerOfTwoTextures = false;
  bool pixelShaders = true;

  struct Counters {
    int presents = 0;
    int clears = 0;
    int devicesCreated = 0;
    int resets = 0;
    std::uint32_t lastClear = 0;
  };
  Counters counters;
  struct CaptionChange {
    double seconds;  // clock time when it was set
    std::string text;
  };
  std::vector<CaptionChange> captions;  // every caption set, in order

  // Counts added to the clock each time the event queue is found empty (0: time stands still).
  void setIdleStep(std::uint64_t counts) { idleStep_ = counts; }
  // Delivers an event once the clock reaches the given time in seconds.
  void scheduleEvent(double atSeconds, const Event& event) { scheduled_.emplace(atSeconds, event); }
  // What testing the device reports from now on, and whether the next present loses it.
  void setDeviceState(DeviceState state) { deviceState_ = state; }
  void losePresent() { losePresent_ = true; }
  void setResetResult(DeviceResult result) { resetResult_ = result; }
  const DeviceParams& deviceParams() const { return params_; }

  // ---- Display ----
  bool createWindow(int width, int height) override;
  void destroyWindow() override;
  bool hasWindow() const override { return window_; }
  void setCaption(const std::string& text) override;
  std::string caption() const override { return caption_; }
  bool pollEvent(Event& event) override;
  bool waitEvent(Event& event) override;
  void postEvent(const Event& event) override { queue_.push_back(event); }

  // ---- GraphicsPort ----
  DeviceResult createDevice(const DeviceParams& params) override;
  void releaseDevice() override { device_ = false; }
  bool hasDevice() const override { return device_; }
  DeviceState testDevice() override { return deviceState_; }
  DeviceResult resetDevice(const DeviceParams& params) override;
  void clear(std::uint32_t argb) override;
  DeviceResult present() override;
  bool needsPowerOfTwoTextures() const override { return powerOfTwoTextures; }
  bool hasPixelShaders() const override { return pixelShaders; }

 private:
  bool takeScheduled(Event& event);

  HeadlessSystem& clock_;
  std::uint64_t idleStep_ = 0;
  std::multimap<double, Event> scheduled_;  // by time in seconds
  std::deque<Event> queue_;
  std::string caption_;
  bool window_ = false;
  bool device_ = false;
  DeviceParams params_;
  DeviceState deviceState_ = DeviceState::Ready;
  DeviceResult resetResult_ = DeviceResult::Ok;
  bool losePresent_ = false;
};

}  // namespace vk::platform

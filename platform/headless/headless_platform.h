// The headless backend: no window, no GPU, no sound card. Time moves only when the caller says so
// (or by a fixed step each time the event queue is found empty), message boxes are answered from a
// script and recorded, and every port can be told to fail. Tests run the whole program on it, and
// the programs use it for --headless.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/audio_port.h"
#include "platform/dialog_port.h"
#include "platform/display.h"
#include "platform/graphics_port.h"
#include "platform/input_port.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace vk::platform {

class HeadlessPlatform final : public Platform, System, Display, GraphicsPort, AudioPort, InputPort,
                               DialogPort {
 public:
  // 60 million counts per second: one tick is exactly one million counts.
  static constexpr std::uint64_t kDefaultFrequency = 60'000'000;
  // Idle step for free running: a thousandth of a tick. The main loop then sees each tick due
  // within 0.001 tick of its time, as on a fast machine, so free runs draw every frame.
  static constexpr std::uint64_t kFreeRunStep = kDefaultFrequency / 60 / 1000;

  HeadlessPlatform();
  ~HeadlessPlatform() override;

  // ---- Knobs and records for tests -------------------------------------------------------
  struct Script {
    std::uint64_t frequency = kDefaultFrequency;  // 0: no high-resolution counter
    bool failMemory = false;
    int memoryReservationsLeft = -1;  // reservations that succeed before the next ones fail; -1: all
    bool failWindow = false;
    bool failAudio = false;
    bool failInputStart = false;
    bool failEnumeration = false;
    bool startupSettingsOk = true;
    bool windowed = true;  // what the settings dialog chooses
    DeviceResult createResult = DeviceResult::Ok;
    DeviceResult windowedCreateResult = DeviceResult::Ok;
    bool powerOfTwoTextures = false;
    bool pixelShaders = true;
    std::vector<InputDeviceInfo> devices;  // default: one keyboard
    std::deque<BoxAnswer> boxAnswers;      // empty: each box takes its default answer
  };
  Script script;

  struct Counters {
    int presents = 0;
    int clears = 0;
    int devicesCreated = 0;
    int resets = 0;
    int captionChanges = 0;
    std::uint32_t lastClear = 0;
  };
  Counters counters;
  std::vector<MessageBoxRequest> boxes;       // every box shown, in order
  struct CaptionChange {
    double seconds;  // clock time when it was set
    std::string text;
  };
  std::vector<CaptionChange> captions;        // every caption set, in order

  // Moves the clock forward.
  void advanceCounts(std::uint64_t counts) { now_ += counts; }
  void advanceSeconds(double seconds);
  // Counts added each time pollEvent/waitEvent finds nothing to deliver (0: time stands still).
  void setIdleStep(std::uint64_t counts) { idleStep_ = counts; }
  // Delivers an event once the clock reaches the given time in seconds.
  void scheduleEvent(double atSeconds, const Event& event);
  // Device state the next testDevice() calls report, and whether present() loses the device.
  void setDeviceState(DeviceState state) { deviceState_ = state; }
  void losePresent() { losePresent_ = true; }
  void setResetResult(DeviceResult result) { resetResult_ = result; }
  double seconds() const;

  // ---- Platform ---------------------------------------------------------------------------
  const char* name() const override { return "headless"; }
  System& system() override { return *this; }
  Display& display() override { return *this; }
  GraphicsPort& graphics() override { return *this; }
  AudioPort& audio() override { return *this; }
  InputPort& input() override { return *this; }
  DialogPort& dialogs() override { return *this; }

  // System
  std::uint64_t counterFrequency() override { return script.frequency; }
  std::uint64_t counter() override { return now_; }
  bool pinThreadToLowestProcessor() override { return true; }
  void sleepMilliseconds(unsigned ms) override;
  void* reserveMemory(std::size_t bytes) override;
  void releaseMemory(void* memory, std::size_t bytes) override;
  BoxAnswer showMessageBox(const MessageBoxRequest& request) override;

  // Display
  bool createWindow(int width, int height) override;
  void destroyWindow() override;
  bool hasWindow() const override { return window_; }
  void setCaption(const std::string& text) override;
  std::string caption() const override { return caption_; }
  bool pollEvent(Event& event) override;
  bool waitEvent(Event& event) override;
  void postEvent(const Event& event) override { queue_.push_back(event); }

  // GraphicsPort
  DeviceResult createDevice(const DeviceParams& params) override;
  void releaseDevice() override { device_ = false; }
  bool hasDevice() const override { return device_; }
  DeviceState testDevice() override;
  DeviceResult resetDevice(const DeviceParams& params) override;
  void clear(std::uint32_t argb) override;
  DeviceResult present() override;
  bool needsPowerOfTwoTextures() const override { return script.powerOfTwoTextures; }
  bool hasPixelShaders() const override { return script.pixelShaders; }
  const DeviceParams& deviceParams() const { return params_; }

  // AudioPort
  bool open(int sampleRate) override;
  void close() override { audioOpen_ = false; }
  bool isOpen() const override { return audioOpen_; }
  void setPaused(bool paused) override { audioPaused_ = paused; }
  bool paused() const override { return audioPaused_; }

  // InputPort
  bool start() override;
  void stop() override { inputStarted_ = false; }
  bool enumerate(std::vector<InputDeviceInfo>& devices) override;

  // DialogPort
  bool runStartupSettings(StartupChoices& choices) override;

 private:
  bool takeScheduled(Event& event);

  std::uint64_t now_ = 1'000'000'000;  // the counter does not start at zero on real machines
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
  bool audioOpen_ = false;
  bool audioPaused_ = false;
  bool inputStarted_ = false;
  std::size_t liveAllocations_ = 0;
};

}  // namespace vk::platform

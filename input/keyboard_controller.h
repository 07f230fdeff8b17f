// KeyboardController: the keyboard read as 256 key bytes indexed by scan code; each binding's low
// byte names a key. Loads its bindings (or the defaults below) when made and saves them when
// destroyed. DebugKeyboardController also records its held mask to a file (input/recording.h).
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "input/controller.h"

namespace vk {

// Bindings of a keyboard without a valid device file: A S D, Enter, Q W E, Backspace, the arrows,
// keypad 8 2 4 6, Tab and F2.
extern const std::array<Binding, BINDING_SLOTS> KEYBOARD_DEFAULT_BINDINGS;

class KeyboardController : public Controller {
 public:
  // productName names the device file; the key names come from the device.
  KeyboardController(std::unique_ptr<platform::InputDevice> device, const std::string& productName,
                     const platform::DeviceGuid& guid);
  ~KeyboardController() override;

  bool setCooperativeLevel() override;
  bool bindToWindow(platform::InputWindow window, bool foreground) override;
  bool acquire() override { return acquireDevice(); }
  bool unacquire() override { return unacquireDevice(); }
  bool poll() override;
  bool loadConfig() override;
  bool saveConfig() override;
  void setObjectName(int index, const std::string& name) override;
  std::string objectName(int index) const override;
  Binding scanInput() override;

 private:
  std::string configName_;
  std::array<std::uint8_t, platform::KEYBOARD_STATE_SIZE> keys_{};
  std::array<std::string, 256> keyNames_;
};

// The keyboard of every run: displayName gets " [Debug]" and every change of its held mask is
// written to a recording file from construction to destruction.
class DebugKeyboardController final : public KeyboardController {
 public:
  DebugKeyboardController(std::unique_ptr<platform::InputDevice> device,
                          const std::string& productName, const platform::DeviceGuid& guid);
  ~DebugKeyboardController() override;

  bool poll() override;
  void startRecording() override;
  void stopRecording() override;

  // How far the recording has gone: frames polled, the last mask written and the file's length.
  struct RecordingMark {
    std::uint32_t frame = 0;
    Buttons lastWritten = 0;
    std::uint64_t bytes = 0;
  };
  RecordingMark recordingMark() const { return RecordingMark{frame_, lastWritten_, bytes_}; }
  // Cuts the recording back to an earlier mark: the file is shortened to the mark's length and
  // goes on from its frame. False (nothing changed) when not recording or the mark lies ahead.
  bool cutBackTo(const RecordingMark& mark);
  // Records one frame with this mask, as a poll that held it would (nothing when not recording).
  void recordFrame(Buttons mask);

  bool recording() const { return recording_; }
  const std::string& recordingPath() const { return recordingPath_; }

 private:
  Buttons lastWritten_ = 0;
  std::FILE* file_ = nullptr;
  std::uint32_t frame_ = 0;
  std::uint64_t bytes_ = 0;
  bool recording_ = false;
  std::string recordingPath_;
};

}  // namespace vk

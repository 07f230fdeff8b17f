/*
 * Reads the keyboard as key bytes indexed by scan code and turns the bound keys into the held
 * mask. The debug variant also writes each change of that mask to a recording file. The
 * constructor fills in the key names before loadConfig, which falls back to
 * KEYBOARD_DEFAULT_BINDINGS when no device file is read, and the destructor saves the bindings.
 * DebugKeyboardController runs recordFrame after every base poll. Its frame_, lastWritten_ and
 * bytes_ stay in step with the file, so cutBackTo can truncate the file and resume from an earlier
 * point.
 */
#include "input/keyboard_controller.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/data_paths.h"
#include "input/config_files.h"
#include "input/recording.h"

namespace vk {

const std::array<Binding, BINDING_SLOTS> KEYBOARD_DEFAULT_BINDINGS = {
    0x1E, 0x1F, 0x20, 0x1C, 0x10, 0x11, 0x12, 0x0E,  // A S D Enter Q W E Backspace
    0xC8, 0xD0, 0xCB, 0xCD,                          // arrows up, down, left, right
    0x48, 0x50, 0x4B, 0x4D,                          // keypad 8 2 4 6
    0x0F, 0x3C,                                      // Tab, F2
};

KeyboardController::KeyboardController(std::unique_ptr<platform::InputDevice> device,
                                       const std::string& productName,
                                       const platform::DeviceGuid& guid)
    : Controller(ControllerKind::Keyboard, std::move(device), productName, guid),
      configName_(productName) {
  // Code 0 is skipped here and gets the name "null" below.
  for (int code = 1; code < 256; ++code) keyNames_[static_cast<std::size_t>(code)] =
      this->device()->keyName(code);
  setObjectName(0, "null");
  loadConfig();
}

KeyboardController::~KeyboardController() { saveConfig(); }

bool KeyboardController::setCooperativeLevel() {
  // Unlike the joystick, the keyboard asks for non-exclusive access.
  return applyLevel({window(), /*exclusive=*/false, /*foreground=*/false});
}

bool KeyboardController::bindToWindow(platform::InputWindow w, bool foreground) {
  return applyLevel({w, false, foreground});
}

bool KeyboardController::poll() {
  // The keys are cleared first, so a failed or short read leaves no key from the last poll held.
  keys_.fill(0);
  if (!device()->readState(keys_.data(), keys_.size())) {
    update(0);
    return false;
  }
  Buttons mask = 0;
  // A disabled keyboard still reports a successful poll but with an empty mask, so update releases
  // every slot.
  if (enabled()) {
    // The qualifier bits of a keyboard binding are ignored.
    for (int slot = 0; slot < BINDING_SLOTS; ++slot) {
      // Only the high bit of the key byte counts: a binding of 0x1E is held when keys_[0x1E] has
      // 0x80 set.
      if ((keys_[static_cast<std::size_t>(bindingIndex(bindingOf(slot)))] & 0x80) != 0)
        mask |= slotBit(slot);
    }
  }
  update(mask);
  return true;
}

bool KeyboardController::loadConfig() {
  if (readDeviceFile(configName_, instanceGuid(), bindings())) return true;
  // The defaults apply only when the file cannot be read, and the result is still false.
  bindings() = KEYBOARD_DEFAULT_BINDINGS;
  return false;
}

bool KeyboardController::saveConfig() {
  return writeDeviceFile(configName_, instanceGuid(), bindings());
}

void KeyboardController::setObjectName(int index, const std::string& name) {
  if (index >= 0 && index < 256) keyNames_[static_cast<std::size_t>(index)] = name;
}

std::string KeyboardController::objectName(int index) const {
  return index >= 0 && index < 256 ? keyNames_[static_cast<std::size_t>(index)] : std::string();
}

Binding KeyboardController::scanInput() {
  if (!device()->readState(keys_.data(), keys_.size())) return 0;
  // The lowest held scan code is returned, so with 0x1E and 0x1F both down the scan gives 0x1E. A
  // result of 0 means no key is held.
  for (int code = 1; code < 256; ++code)
    if ((keys_[static_cast<std::size_t>(code)] & 0x80) != 0) return static_cast<Binding>(code);
  return 0;
}

DebugKeyboardController::DebugKeyboardController(std::unique_ptr<platform::InputDevice> device,
                                                 const std::string& productName,
                                                 const platform::DeviceGuid& guid)
    : KeyboardController(std::move(device), productName, guid) {
  setDisplayName(displayName() + " " + "[Debug]");
  // Recording starts after the base constructor has already loaded the bindings.
  startRecording();
}

DebugKeyboardController::~DebugKeyboardController() { stopRecording(); }

bool DebugKeyboardController::poll() {
  const bool ok = KeyboardController::poll();
  // held() is read after the base poll's update, so the frame records this poll's mask. After a
  // failed read, that mask is the empty one left by update(0).
  recordFrame(held());
  return ok;
}

void DebugKeyboardController::recordFrame(Buttons mask) {
  if (!recording_) return;
  // Only changes are written, yet every call advances frame_. A run that never leaves the starting
  // mask of 0 writes no record at all.
  if (mask != lastWritten_) {
    // bytes_ grows only for a record that was fully written and flushed, so it matches the file
    // length that cutBackTo shortens to.
    if (writeRecord(file_, frame_, mask)) bytes_ += RECORD_SIZE;
    lastWritten_ = mask;
  }
  ++frame_;
}

void DebugKeyboardController::startRecording() {
  // Starting again closes the current file and opens a new one under a fresh name.
  if (recording_) stopRecording();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::filesystem::path folder = dataPaths().recordingFolder;
  std::error_code ignored;  // a folder that cannot be made shows as a file that cannot be opened
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  file_ = createRecordingFile(folder, local, recordingPath_);
  // recording_ stays false here, as stopRecording left it, so recordFrame does nothing.
  if (file_ == nullptr) return;  // the game runs on without recording
  frame_ = 0;
  lastWritten_ = 0;
  bytes_ = 0;
  recording_ = true;
}

bool DebugKeyboardController::cutBackTo(const RecordingMark& mark) {
  if (!recording_ || mark.bytes > bytes_ || mark.frame > frame_) return false;
  // Buffered bytes are flushed before the resize, so none of them reach the file after it has been
  // shortened.
  if (std::fflush(file_) != 0) return false;
  std::error_code error;
  std::filesystem::resize_file(recordingPath_, mark.bytes, error);
  // The seek moves the write position to the new end, so the next record follows the kept ones
  // directly.
  if (error || std::fseek(file_, static_cast<long>(mark.bytes), SEEK_SET) != 0) return false;
  // Example: with a mark of frame 600 and 40 bytes (five records), and the recording since grown
  // to frame 900 and 64 bytes, the file drops its last three records. The next poll is numbered
  // frame 600, so frame numbers still increase.
  frame_ = mark.frame;
  lastWritten_ = mark.lastWritten;
  bytes_ = mark.bytes;
  return true;
}

void DebugKeyboardController::stopRecording() {
  // A second call finds file_ null and closes nothing.
  recording_ = false;
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace vk

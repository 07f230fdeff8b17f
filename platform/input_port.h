// Keyboards and game controllers as the operating system lists them, opened as devices whose state
// the input layer reads in two fixed layouts:
//   keyboard  256 bytes indexed by scan code (PC set-1 numbering, extended keys + 0x80), bit 7 down;
//   joystick  80 bytes (JoystickState): six axes and two sliders in -100..100, four hats in
//             hundredths of a degree clockwise from up (0xFFFFFFFF centred), 32 buttons with bit 7.
// A device is tied to a window (the main window or a settings dialog) by its cooperative level and
// reports nothing until it is acquired.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vk::platform {

enum class InputDeviceKind { Keyboard, Joystick, Other };

using DeviceGuid = std::array<std::uint8_t, 16>;

// The keyboard has one fixed identity (all keyboards are read as one).
inline constexpr DeviceGuid KEYBOARD_GUID = {0x6F, 0x1D, 0x2A, 0x5E, 0x00, 0x00, 0x00, 0x00,
                                             0x00, 0x00, 0x00, 0x00, 0x4B, 0x45, 0x59, 0x42};
// The mouse is listed as a device of no supported kind.
inline constexpr DeviceGuid MOUSE_GUID = {0x6F, 0x1D, 0x2A, 0x5E, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x4D, 0x4F, 0x55, 0x53};

struct InputDeviceInfo {
  InputDeviceKind kind = InputDeviceKind::Keyboard;
  std::string name;          // product name, as shown to the player
  DeviceGuid instanceGuid{};  // stable for the same device between runs (see docs/input.md)
};

inline constexpr std::size_t KEYBOARD_STATE_SIZE = 256;

// The joystick state as the input layer reads it. Byte offsets: axes 0..20, sliders 24 and 28,
// hats 32..44, buttons 48..79.
struct JoystickState {
  std::int32_t axes[6];       // X, Y, Z, Rx, Ry, Rz
  std::int32_t sliders[2];
  std::uint32_t hats[4];
  std::uint8_t buttons[32];
};
static_assert(sizeof(JoystickState) == 80);

inline constexpr std::uint32_t HAT_CENTRED = 0xFFFFFFFFu;

// One input object of a joystick, in the order the device lists them.
enum class JoystickObjectType {
  XAxis, YAxis, ZAxis, RxAxis, RyAxis, RzAxis, Slider, Hat, Button, ToggleButton, Other
};

// The controls of a pad whose layout the platform knows (SDL's game controller mappings, the
// browser's standard gamepad), named by where they sit on a common pad.
enum class PadControl : std::uint8_t {
  None,
  A, B, X, Y,  // face buttons: bottom, right, left, top
  Back, Guide, Start,
  LeftStickButton, RightStickButton, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  LeftStickLeft, LeftStickRight, LeftStickUp, LeftStickDown,
  RightStickLeft, RightStickRight, RightStickUp, RightStickDown,
  LeftTrigger, RightTrigger,
  Misc, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
};

// Where on an object a pad control sits: a button as a whole, one side of an axis (measured from
// its rest position), one direction of a hat.
enum class ObjectPart : std::uint8_t { Whole, Positive, Negative, Up, Down, Left, Right };
inline constexpr std::size_t OBJECT_PARTS = 7;

struct JoystickObjectInfo {
  JoystickObjectType type = JoystickObjectType::Other;
  std::string name;
  // The pad control on each part of the object; all None for a pad of unknown layout.
  std::array<PadControl, OBJECT_PARTS> controls{};
};

// Which window a device's input belongs to.
enum class InputWindow { None, Main, Dialog };

struct CooperativeLevel {
  InputWindow window = InputWindow::None;
  bool exclusive = false;   // no other program may read the device
  bool foreground = false;  // input only while that window has the focus
};

enum class PollResult { Ok, InputLost, Failed };

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  // Ties the device to a window. False when refused (no such window, device gone).
  virtual bool setCooperativeLevel(const CooperativeLevel& level) = 0;
  // Starts (acquire) or stops delivering input. acquire() reports InputLost while the device is
  // gone; unacquire() of a device that was not acquired has no effect and succeeds.
  virtual PollResult acquire() = 0;
  virtual bool unacquire() = 0;
  // Refreshes a polled device. InputLost when it is gone or no longer acquired.
  virtual PollResult poll() = 0;
  // Copies the current state (KEYBOARD_STATE_SIZE bytes for a keyboard, sizeof(JoystickState) for
  // a joystick) into buffer. False when the device is not acquired or cannot be read.
  virtual bool readState(void* buffer, std::size_t size) = 0;
  // Keyboards: the display name of the key with this scan code ("" when there is no such key).
  virtual std::string keyName(int scanCode) const = 0;
  // Joysticks: the device's input objects, axes first, then hats, then buttons.
  virtual std::vector<JoystickObjectInfo> objects() const = 0;
};

class InputPort {
 public:
  virtual ~InputPort() = default;
  // Starts the input service. False when it is not available.
  virtual bool start() = 0;
  virtual void stop() = 0;
  // Lists the attached devices, keyboard first. False when the listing fails.
  virtual bool enumerate(std::vector<InputDeviceInfo>& devices) = 0;
  // Opens a listed device; nullptr when it cannot be opened.
  virtual std::unique_ptr<InputDevice> open(const InputDeviceInfo& info) = 0;
  // Adds pad layouts in the text format of SDL's game controller database (one mapping a line,
  // '#' comments), for pads listed from then on. Returns how many were taken; a backend without
  // such mappings takes none.
  virtual int addPadMappings(const std::string& /*text*/) { return 0; }
};

}  // namespace vk::platform

// Controller: one player's input source, reduced to the fourteen-button mask once per tick.
//
// held() is the mask of buttons down after the last update, pressed() those that went down at it.
// Each controller owns its opened device (none for "No control" and replays) and eighteen
// Binding words. Subclasses: NullController (here), KeyboardController, DebugKeyboardController,
// JoystickController, ReplayController; a device of no supported kind is a plain Controller.
// The virtual operations are listed in the order every subclass fills them.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "input/buttons.h"
#include "platform/input_port.h"

namespace vk {

// Generic 0 (a device of no supported kind), Keyboard 2, Joystick 3, None 4 ("No control").
enum class ControllerKind : int { Generic = 0, Keyboard = 2, Joystick = 3, None = 4 };

class Controller {
 public:
  // The masks and the enabled switch: all a tick reads of a controller besides its next poll.
  struct InputState {
    Buttons held = 0;
    Buttons pressed = 0;
    bool enabled = true;
  };

  // A controller over an opened device (or none); all bindings 0, enabled, no window.
  Controller(ControllerKind kind, std::unique_ptr<platform::InputDevice> device,
             std::string displayName, const platform::DeviceGuid& instanceGuid);
  virtual ~Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  virtual Buttons held() const { return held_; }
  virtual Buttons pressed() const { return pressed_; }
  // Overwrites pressed (injects a press).
  virtual void setPressed(Buttons mask) { pressed_ = mask; }
  // Applies the device's own cooperative level for the stored window.
  virtual bool setCooperativeLevel() { return true; }
  // Non-exclusive level for the given window, foreground or background.
  virtual bool bindToWindow(platform::InputWindow, bool /*foreground*/) { return true; }
  virtual bool acquire() { return true; }
  virtual bool unacquire() { return true; }
  // Reads the device and updates the masks; false (nothing changed) when it could not.
  virtual bool poll() { return false; }
  virtual bool loadConfig() { return false; }
  virtual bool saveConfig() { return false; }
  virtual void startRecording() {}
  virtual void stopRecording() {}
  virtual void setObjectName(int /*index*/, const std::string& /*name*/) {}
  // Display name of an input object ("" when there is none).
  virtual std::string objectName(int /*index*/) const { return ""; }
  // The name a player knows the bound input by on a pad of known layout ("A", "D-pad up"), or "".
  virtual std::string controlName(Binding /*binding*/) const { return ""; }
  // Binding of the first input active now, 0 when none.
  virtual Binding scanInput() { return 1; }
  virtual void prepareScan() {}

  // 0 for a slot outside 0..17; setBinding ignores such a slot.
  Binding bindingOf(int slot) const;
  void setBinding(int slot, Binding value);
  InputState inputState() const { return InputState{held_, pressed_, enabled_}; }
  void restoreInputState(const InputState& state) {
    held_ = state.held;
    pressed_ = state.pressed;
    enabled_ = state.enabled;
  }
  // Takes the mask a poll read at this tick without reading the device (re-running logged ticks).
  void feed(Buttons mask) { update(mask); }

  // Disabling clears both masks at once.
  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  void setWindow(platform::InputWindow window) { window_ = window; }
  platform::InputWindow window() const { return window_; }
  bool cooperativeLevelSet() const { return cooperativeLevelSet_; }

  const std::string& displayName() const { return displayName_; }
  ControllerKind kind() const { return kind_; }
  const platform::DeviceGuid& instanceGuid() const { return instanceGuid_; }

 protected:
  // pressed = mask without the bits already held; then held = mask.
  void update(Buttons mask);
  // Sets the device's level; success sets the cooperative-level flag.
  bool applyLevel(const platform::CooperativeLevel& level);
  bool acquireDevice();
  bool unacquireDevice();
  platform::InputDevice* device() const { return device_.get(); }
  void setDisplayName(std::string name) { displayName_ = std::move(name); }
  std::array<Binding, BINDING_SLOTS>& bindings() { return bindings_; }

 private:
  Buttons held_ = 0;
  Buttons pressed_ = 0;
  std::unique_ptr<platform::InputDevice> device_;
  std::string displayName_;
  ControllerKind kind_;
  bool cooperativeLevelSet_ = false;
  bool enabled_ = true;
  platform::InputWindow window_ = platform::InputWindow::None;
  platform::DeviceGuid instanceGuid_;
  std::array<Binding, BINDING_SLOTS> bindings_{};
};

// The "No control" entry: kind None, no device, all-zero GUID, nothing bound.
class NullController final : public Controller {
 public:
  NullController();
};

// The text the button dialog shows for a binding: the pad control's name where the layout is known
// ("Start", "Left stick up"), otherwise the object's name, followed for an axis or hat binding by
// the qualifier in parentheses ("X Axis (positive)").
std::string bindingText(const Controller& controller, Binding binding);

}  // namespace vk

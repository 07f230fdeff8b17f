/*
 * Derives a pad's default binding slots from the controls the platform reported on its object
 * parts, and converts between object parts and binding qualifiers. padDefaultBindings asks
 * bindingOfControl for each wanted control. That search walks the JoystickController's object
 * table and combines the index of the first readable entry carrying the control with the
 * partQualifier of the part it sits on. kParts is the single table that both directions of the
 * conversion read.
 */
#include "input/pad_defaults.h"

#include "input/joystick_controller.h"

namespace vk {

namespace {

using platform::ObjectPart;
using platform::PadControl;

struct Default {
  int slot;
  PadControl control;
};

// The face buttons, shoulders, Start and Back fill slots 0 to 7; the direction slots 8 to 15 are
// filled separately.
constexpr Default kButtons[] = {
    {0, PadControl::A},            {1, PadControl::B},
    {2, PadControl::X},            {3, PadControl::Start},
    {4, PadControl::Y},            {5, PadControl::LeftShoulder},
    {6, PadControl::RightShoulder}, {7, PadControl::Back},
};

constexpr PadControl kDpad[] = {PadControl::DpadUp, PadControl::DpadDown, PadControl::DpadLeft,
                                PadControl::DpadRight};
constexpr PadControl kStick[] = {PadControl::LeftStickUp, PadControl::LeftStickDown,
                                 PadControl::LeftStickLeft, PadControl::LeftStickRight};

// The order of kParts decides which part bindingPart reports when a binding carries several
// qualifier bits.
constexpr struct {
  ObjectPart part;
  Binding qualifier;
} kParts[] = {
    {ObjectPart::Positive, qualifier::AXIS_POSITIVE}, {ObjectPart::Negative, qualifier::AXIS_NEGATIVE},
    {ObjectPart::Up, qualifier::HAT_UP},              {ObjectPart::Down, qualifier::HAT_DOWN},
    {ObjectPart::Left, qualifier::HAT_LEFT},          {ObjectPart::Right, qualifier::HAT_RIGHT},
};

// The binding of the first readable object part that carries the control, or 0.
Binding bindingOfControl(const JoystickController& pad, PadControl control) {
  for (int index = 1; index < pad.objectCount(); ++index) {
    const DeviceObject& o = pad.object(index);
    // Objects of size 0 are skipped, so a control that sits on, for example, a 33rd button is
    // never bound.
    if (o.size == 0) continue;
    for (std::size_t part = 0; part < platform::OBJECT_PARTS; ++part) {
      if (o.controls[part] == control) {
        // A button's control sits on the Whole part, which kParts lacks, so its binding is the
        // bare index, such as 5. The Negative part on entry 2 gives 2 | AXIS_NEGATIVE.
        return static_cast<Binding>(index) | partQualifier(static_cast<ObjectPart>(part));
      }
    }
  }
  return 0;
}

}  // namespace

Binding partQualifier(ObjectPart part) {
  for (const auto& p : kParts)
    if (p.part == part) return p.qualifier;
  // Whole, and any other part not listed in kParts, gives no qualifier.
  return 0;
}

ObjectPart bindingPart(Binding binding) {
  // The first qualifier bit in the order the binding text reads them.
  for (const auto& p : kParts)
    if ((binding & p.qualifier) != 0) return p.part;
  return ObjectPart::Whole;
}

std::array<Binding, BINDING_SLOTS> padDefaultBindings(const JoystickController& pad) {
  std::array<Binding, BINDING_SLOTS> bindings{};
  for (const Default& d : kButtons)
    bindings[static_cast<std::size_t>(d.slot)] = bindingOfControl(pad, d.control);
  bool dpad = false;
  // Finding any one of the four d-pad controls is enough to treat the pad as having a d-pad.
  for (PadControl c : kDpad) dpad = dpad || bindingOfControl(pad, c) != 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (dpad) {
      bindings[8 + i] = bindingOfControl(pad, kDpad[i]);
      bindings[12 + i] = bindingOfControl(pad, kStick[i]);
    } else {
      // Without a d-pad, slots 12 to 15 stay 0.
      bindings[8 + i] = bindingOfControl(pad, kStick[i]);
    }
  }
  return bindings;
}

}  // namespace vk

// The bindings a pad of known layout starts with when it has no configuration file of its own:
// A on the bottom face button, B on the right one, C on the left one, X on the top one, Y and Z on
// the left and right shoulders, START on Start, MODE on Back, the directions on the direction pad
// (slots 8..11) and on the left stick (slots 12..15). A pad without a direction pad has the stick
// in slots 8..11. A control the layout does not have leaves its slot unbound, and a pad of unknown
// layout gets nothing bound.
#pragma once

#include <array>

#include "input/buttons.h"
#include "platform/input_port.h"

namespace vk {

class JoystickController;

// The qualifier of a binding to that part of an object, and back (a binding without a qualifier
// is the whole object).
Binding partQualifier(platform::ObjectPart part);
platform::ObjectPart bindingPart(Binding binding);

// The default bindings of the pad; all 0 when its layout is unknown.
std::array<Binding, BINDING_SLOTS> padDefaultBindings(const JoystickController& pad);

}  // namespace vk

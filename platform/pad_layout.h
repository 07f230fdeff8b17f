// Pad layouts: which raw object of a joystick carries which control of a common pad, read from a
// mapping in the text format of SDL's game controller database ("GUID,name,a:b0,dpup:h0.1,
// leftx:a0,lefttrigger:+a2,...,platform:Linux,"), and the names a player knows those controls by.
// The browser's standard gamepad is described by a fixed mapping of the same kind. No dependency on
// SDL or the browser, so everything here is tested natively.
#pragma once

#include <string>
#include <vector>

#include "platform/input_port.h"

namespace vk::platform {

// The name shown for a control ("A", "Start", "Left shoulder", "D-pad up"); "" for None.
const char* padControlName(PadControl control);

// Marks the controls of a mapping on a joystick's objects, listed as joystickObjects() lists them
// (axes, then hats, then buttons). Mapping entries that name objects the pad does not have, or
// that the format does not allow, are skipped; the first two fields (GUID and name) are ignored.
void applyPadMapping(std::vector<JoystickObjectInfo>& objects, const std::string& mapping, int axes,
                     int hats, int buttons);

// The browser's standard gamepad as the state reads it (joystick_units.h: the direction pad is hat
// 1, the other buttons are numbered on without a gap), in the same text format.
extern const char* const STANDARD_GAMEPAD_MAPPING;

}  // namespace vk::platform

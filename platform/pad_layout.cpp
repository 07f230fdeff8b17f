/*
 * Turns a mapping string into marks on a joystick's objects. applyPadMapping splits the text at
 * commas and hands each "key:source" entry to two helpers. parseSource turns the source into an
 * object index and a part; indices count axes first, then hats, then buttons. applyEntry looks the
 * key up in the button and axis tables and writes the matching controls through mark. An
 * out-of-range object, an unknown key or a malformed source leaves the objects unchanged, and
 * padControlName gives the names shown for the controls.
 */
#include "platform/pad_layout.h"

#include <cstdlib>
#include <sstream>

namespace vk::platform {

namespace {

// A mapping key that stands for a single pad control on one button or one hat direction.
struct ButtonElement {
  const char* key;
  PadControl control;
};

// Keys are matched exactly and without a leading sign; note that "misc1" marks PadControl::Misc.
constexpr ButtonElement kButtons[] = {
    {"a", PadControl::A},
    {"b", PadControl::B},
    {"x", PadControl::X},
    {"y", PadControl::Y},
    {"back", PadControl::Back},
    {"guide", PadControl::Guide},
    {"start", PadControl::Start},
    {"leftstick", PadControl::LeftStickButton},
    {"rightstick", PadControl::RightStickButton},
    {"leftshoulder", PadControl::LeftShoulder},
    {"rightshoulder", PadControl::RightShoulder},
    {"dpup", PadControl::DpadUp},
    {"dpdown", PadControl::DpadDown},
    {"dpleft", PadControl::DpadLeft},
    {"dpright", PadControl::DpadRight},
    {"misc1", PadControl::Misc},
    {"paddle1", PadControl::Paddle1},
    {"paddle2", PadControl::Paddle2},
    {"paddle3", PadControl::Paddle3},
    {"paddle4", PadControl::Paddle4},
    {"touchpad", PadControl::Touchpad},
};

// An axis of the pad: the control on its negative and on its positive side.
struct AxisElement {
  const char* key;
  PadControl negative;
  PadControl positive;
};

// "lefty" puts Up on the negative side and Down on the positive, so a raw value below zero reads
// as the stick pushed up.
constexpr AxisElement kAxes[] = {
    {"leftx", PadControl::LeftStickLeft, PadControl::LeftStickRight},
    {"lefty", PadControl::LeftStickUp, PadControl::LeftStickDown},
    {"rightx", PadControl::RightStickLeft, PadControl::RightStickRight},
    {"righty", PadControl::RightStickUp, PadControl::RightStickDown},
    // A trigger's travel is one side: from rest to pulled.
    {"lefttrigger", PadControl::None, PadControl::LeftTrigger},
    {"righttrigger", PadControl::None, PadControl::RightTrigger},
};

// Anything but Positive becomes Positive; parseSource only passes Negative or Positive here.
ObjectPart opposite(ObjectPart part) {
  return part == ObjectPart::Positive ? ObjectPart::Negative : ObjectPart::Positive;
}

// The raw object one mapping entry names: "b3", "h0.4", "a2", "+a2", "-a2", "a2~".
struct Source {
  int object = -1;  // index in the object list; -1 when the pad has no such object
  ObjectPart part = ObjectPart::Whole;
  bool wholeAxis = false;  // an axis without a sign: both sides
};

// Parses a non-negative decimal number that fills the text; -1 otherwise.
int number(const std::string& text) {
  // The four-digit cap keeps atoi well inside int range: "12345" gives -1 rather than a huge
  // index.
  if (text.empty() || text.size() > 4) return -1;
  for (char c : text)
    if (c < '0' || c > '9') return -1;
  // Every character was checked as a digit, so atoi cannot meet anything it fails on.
  return std::atoi(text.c_str());
}

// Returns object -1 for whatever the format rejects: a sign or '~' on a button or hat, a hat mask
// other than exactly 1, 2, 4 or 8, or an index at or beyond the given counts. Example with 6 axes
// and 1 hat: "b3" gives object 6+1+3=10, "h0.4" gives object 6 with part Down, and "-a2~" gives
// object 2 with part Positive and wholeAxis false.
Source parseSource(std::string text, int axes, int hats, int buttons) {
  Source source;
  bool inverted = false;
  // The trailing '~' is stripped before the sign, so "+a2~" parses as the positive half inverted.
  if (!text.empty() && text.back() == '~') {
    inverted = true;
    text.pop_back();
  }
  char sign = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    sign = text[0];
    text.erase(0, 1);
  }
  // A kind letter and at least one digit are needed; "a", "+" or an empty source names no object.
  if (text.size() < 2) return source;
  const char kind = text[0];
  const std::string rest = text.substr(1);
  if (kind == 'b' && sign == 0 && !inverted) {
    const int n = number(rest);
    if (n >= 0 && n < buttons) source.object = axes + hats + n;
  } else if (kind == 'h' && sign == 0 && !inverted) {
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos) return source;
    const int n = number(rest.substr(0, dot));
    const int mask = number(rest.substr(dot + 1));
    if (n < 0 || n >= hats) return source;
    switch (mask) {
      case 1: source.part = ObjectPart::Up; break;
      case 2: source.part = ObjectPart::Right; break;
      case 4: source.part = ObjectPart::Down; break;
      case 8: source.part = ObjectPart::Left; break;
      default: return source;
    }
    source.object = axes + n;
  } else if (kind == 'a') {
    const int n = number(rest);
    if (n < 0 || n >= axes) return source;
    source.object = n;
    // An unsigned "a2" covers both halves; its part stays Positive unless '~' turns it to
    // Negative, which applyEntry reads as an axis running backwards.
    source.wholeAxis = sign == 0;
    source.part = sign == '-' ? ObjectPart::Negative : ObjectPart::Positive;
    if (inverted) source.part = opposite(source.part);
  }
  return source;
}

// Overwrites whatever an earlier entry put in the slot for this object and part. An object outside
// the list and the None control are ignored, which is how a trigger's empty negative side leaves
// its slot alone.
void mark(std::vector<JoystickObjectInfo>& objects, int object, ObjectPart part,
          PadControl control) {
  if (object < 0 || static_cast<std::size_t>(object) >= objects.size() ||
      control == PadControl::None) {
    return;
  }
  objects[static_cast<std::size_t>(object)].controls[static_cast<std::size_t>(part)] = control;
}

// Examples: "+leftx:a0" marks object 0 Positive as LeftStickRight; "leftx:a0" marks Negative as
// LeftStickLeft and Positive as LeftStickRight; "leftx:a0~" swaps the two; "lefttrigger:+a2" marks
// only the Positive half of axis 2 as LeftTrigger.
void applyEntry(std::vector<JoystickObjectInfo>& objects, std::string key, const Source& source) {
  if (source.object < 0) return;
  char half = 0;  // "+leftx" / "-leftx": one side of a pad axis
  if (!key.empty() && (key[0] == '+' || key[0] == '-')) {
    half = key[0];
    key.erase(0, 1);
  }
  for (const ButtonElement& e : kButtons) {
    // Button keys take no half sign: "+a:b0" marks nothing.
    if (key == e.key && half == 0) mark(objects, source.object, source.part, e.control);
  }
  for (const AxisElement& e : kAxes) {
    if (key != e.key) continue;
    if (half != 0) {
      mark(objects, source.object, source.part, half == '-' ? e.negative : e.positive);
    } else if (source.wholeAxis) {
      // Both sides of the raw axis; '~' has turned the part round when the axis runs backwards.
      const bool backwards = source.part == ObjectPart::Negative;
      mark(objects, source.object, backwards ? ObjectPart::Positive : ObjectPart::Negative,
           e.negative);
      mark(objects, source.object, source.part, e.positive);
    } else if (e.negative == PadControl::None) {
      mark(objects, source.object, source.part, e.positive);  // a trigger on half an axis
    }
  }
}

}  // namespace

// A value outside the enumerators falls through the switch to "".
const char* padControlName(PadControl control) {
  switch (control) {
    case PadControl::None: return "";
    case PadControl::A: return "A";
    case PadControl::B: return "B";
    case PadControl::X: return "X";
    case PadControl::Y: return "Y";
    case PadControl::Back: return "Back";
    case PadControl::Guide: return "Guide";
    case PadControl::Start: return "Start";
    case PadControl::LeftStickButton: return "Left stick button";
    case PadControl::RightStickButton: return "Right stick button";
    case PadControl::LeftShoulder: return "Left shoulder";
    case PadControl::RightShoulder: return "Right shoulder";
    case PadControl::DpadUp: return "D-pad up";
    case PadControl::DpadDown: return "D-pad down";
    case PadControl::DpadLeft: return "D-pad left";
    case PadControl::DpadRight: return "D-pad right";
    case PadControl::LeftStickLeft: return "Left stick left";
    case PadControl::LeftStickRight: return "Left stick right";
    case PadControl::LeftStickUp: return "Left stick up";
    case PadControl::LeftStickDown: return "Left stick down";
    case PadControl::RightStickLeft: return "Right stick left";
    case PadControl::RightStickRight: return "Right stick right";
    case PadControl::RightStickUp: return "Right stick up";
    case PadControl::RightStickDown: return "Right stick down";
    case PadControl::LeftTrigger: return "Left trigger";
    case PadControl::RightTrigger: return "Right trigger";
    case PadControl::Misc: return "Misc";
    case PadControl::Paddle1: return "Paddle 1";
    case PadControl::Paddle2: return "Paddle 2";
    case PadControl::Paddle3: return "Paddle 3";
    case PadControl::Paddle4: return "Paddle 4";
    case PadControl::Touchpad: return "Touchpad";
  }
  return "";
}

// Entries are applied in order, so a later entry for the same object and part wins. Fields without
// a colon, such as the empty one after a trailing comma, are skipped. A key found in neither
// table, such as "platform", changes nothing.
void applyPadMapping(std::vector<JoystickObjectInfo>& objects, const std::string& mapping, int axes,
                     int hats, int buttons) {
  std::istringstream fields(mapping);
  std::string field;
  for (int i = 0; std::getline(fields, field, ','); ++i) {
    if (i < 2) continue;  // the GUID and the pad's name
    const std::size_t colon = field.find(':');
    if (colon == std::string::npos) continue;
    applyEntry(objects, field.substr(0, colon),
               parseSource(field.substr(colon + 1), axes, hats, buttons));
  }
}

// Called with 4 axes and 1 hat, "h0.1" lands on object 4 and "b0" on object 5. Both triggers are
// buttons here, b6 and b7. The first two fields are skipped like any GUID and name.
const char* const STANDARD_GAMEPAD_MAPPING =
    "standard,Standard gamepad,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,"
    "lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,guide:b12,"
    "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,";

}  // namespace vk::platform

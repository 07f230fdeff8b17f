// Pad layouts from mapping text: which part of which object each control lands on (buttons, hat
// directions, axis sides, inverted and half axes, triggers), entries the pad cannot have, and the
// browser's standard pad described the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/joystick_units.h"
#include "platform/pad_layout.h"

namespace vk {
namespace {

using platform::ObjectPart;
using platform::PadControl;

struct Mark {
  int object;
  ObjectPart part;
  PadControl control;
};

// Every (object, part) that carries a control, in object and part order.
std::vector<Mark> marks(const std::vector<platform::JoystickObjectInfo>& objects) {
  std::vector<Mark> out;
  for (std::size_t o = 0; o < objects.size(); ++o) {
    for (std::size_t p = 0; p < platform::OBJECT_PARTS; ++p) {
      if (objects[o].controls[p] != PadControl::None)
        out.push_back({static_cast<int>(o), static_cast<ObjectPart>(p), objects[o].controls[p]});
    }
  }
  return out;
}

bool operator==(const Mark& a, const Mark& b) {
  return a.object == b.object && a.part == b.part && a.control == b.control;
}

std::ostream& operator<<(std::ostream& out, const Mark& m) {
  return out << "{" << m.object << " part " << static_cast<int>(m.part) << " "
             << platform::padControlName(m.control) << "}";
}

TEST(PadLayout, MappingEntriesMarkTheirObjectParts) {
  // A pad of 3 axes (objects 0..2), 1 hat (3) and 4 buttons (4..7).
  using P = ObjectPart;
  using C = PadControl;
  struct Case {
    const char* entries;
    std::vector<Mark> expected;
  } cases[] = {
      {"a:b0,start:b3", {{4, P::Whole, C::A}, {7, P::Whole, C::Start}}},
      {"dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8",
       {{3, P::Up, C::DpadUp}, {3, P::Down, C::DpadDown}, {3, P::Left, C::DpadLeft},
        {3, P::Right, C::DpadRight}}},
      {"leftx:a0", {{0, P::Positive, C::LeftStickRight}, {0, P::Negative, C::LeftStickLeft}}},
      {"lefty:a1~", {{1, P::Positive, C::LeftStickUp}, {1, P::Negative, C::LeftStickDown}}},
      {"lefttrigger:a2", {{2, P::Positive, C::LeftTrigger}}},
      {"righttrigger:-a2", {{2, P::Negative, C::RightTrigger}}},
      {"righttrigger:+a2~", {{2, P::Negative, C::RightTrigger}}},
      {"dpleft:-a0,dpright:+a0", {{0, P::Positive, C::DpadRight}, {0, P::Negative, C::DpadLeft}}},
      {"b:a1", {{1, P::Positive, C::B}}},
      {"-rightx:b1,+rightx:b2", {{5, P::Whole, C::RightStickLeft}, {6, P::Whole, C::RightStickRight}}},
      // Objects the pad does not have, or entries the format does not allow: nothing.
      {"a:b4,x:h1.1,y:h0.3,leftx:a3,back:b-1,guide:bx,start:+b1,leftshoulder:h0", {}},
      {"platform:Linux,crc:1a2b,unknown:b0,misc1", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.entries);
    auto objects = platform::joystickObjects(3, 1, 4);
    platform::applyPadMapping(objects, std::string("0300aabb,Some Pad,") + k.entries + ",", 3, 1,
                              4);
    EXPECT_EQ(marks(objects), k.expected);
  }
  // The first two fields are the GUID and the name, whatever they look like.
  auto objects = platform::joystickObjects(3, 1, 4);
  platform::applyPadMapping(objects, "a:b0,b:b1,x:b2", 3, 1, 4);
  EXPECT_EQ(marks(objects), (std::vector<Mark>{{6, P::Whole, C::X}}));
}

TEST(PadLayout, ControlsHaveTheNamesPlayersKnow) {
  struct {
    PadControl control;
    const char* name;
  } cases[] = {{PadControl::None, ""},
               {PadControl::A, "A"},
               {PadControl::Start, "Start"},
               {PadControl::Back, "Back"},
               {PadControl::LeftShoulder, "Left shoulder"},
               {PadControl::DpadUp, "D-pad up"},
               {PadControl::LeftStickLeft, "Left stick left"},
               {PadControl::RightTrigger, "Right trigger"}};
  for (const auto& c : cases) EXPECT_STREQ(platform::padControlName(c.control), c.name);
}

// The browser's standard pad (4 axes, 17 buttons): objects 0..3 the sticks, 4 the direction pad's
// hat, 5..17 the buttons without the direction pad (5 A, 6 B, 7 X, 8 Y, 9 and 10 the shoulders,
// 11 and 12 the triggers, 13 Back, 14 Start, 15 and 16 the stick buttons, 17 Guide).
TEST(PadLayout, StandardGamepadCarriesTheStandardLayout) {
  const auto objects = platform::gamepadObjects(4, 17, true);
  ASSERT_EQ(objects.size(), 18u);
  auto at = [&](int object, ObjectPart part) {
    return objects[static_cast<std::size_t>(object)].controls[static_cast<std::size_t>(part)];
  };
  EXPECT_EQ(at(0, ObjectPart::Negative), PadControl::LeftStickLeft);
  EXPECT_EQ(at(1, ObjectPart::Negative), PadControl::LeftStickUp);
  EXPECT_EQ(at(3, ObjectPart::Positive), PadControl::RightStickDown);
  EXPECT_EQ(at(4, ObjectPart::Up), PadControl::DpadUp);
  EXPECT_EQ(at(4, ObjectPart::Right), PadControl::DpadRight);
  EXPECT_EQ(at(5, ObjectPart::Whole), PadControl::A);
  EXPECT_EQ(at(8, ObjectPart::Whole), PadControl::Y);
  EXPECT_EQ(at(10, ObjectPart::Whole), PadControl::RightShoulder);
  EXPECT_EQ(at(11, ObjectPart::Whole), PadControl::LeftTrigger);
  EXPECT_EQ(at(13, ObjectPart::Whole), PadControl::Back);
  EXPECT_EQ(at(14, ObjectPart::Whole), PadControl::Start);
  EXPECT_EQ(at(17, ObjectPart::Whole), PadControl::Guide);
  // A pad without the standard mapping has no layout.
  for (const auto& o : platform::gamepadObjects(4, 17, false))
    for (PadControl c : o.controls) EXPECT_EQ(c, PadControl::None);
}

}  // namespace
}  // namespace vk

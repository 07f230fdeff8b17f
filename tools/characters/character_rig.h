// A character rig read from its text source (content/characters/*.txt): a palette with colour
// sets, parts made of vector shapes hanging on joints, poses as joint angles, the archive's frames
// (a pose each, optionally turned) and its animation scripts. Also the table of animation and
// frame numbers the game requests from the character archives (content/characters/numbers.txt).
//
// Units: base pixels of the game (the archive images are drawn at RIG_PIXELS per base pixel),
// x to the right, y downwards, the character's centre at (0, 0); angles in degrees, clockwise.
// Every reader failure is a RigError "file:line: reason".
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "characters/character_constants.h"

namespace vk::tools {

// Image pixels per base pixel: the archives are drawn for sprite scale 1 at SCALE 4.
constexpr double RIG_PIXELS = 4.0;
// Distance between a frame and its twin in the second colour set of an alternating animation.
constexpr int COLOR_TWIN_OFFSET = character::SUPER_COLOUR_OFFSET;

class RigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RigRgb {
  double r = 0, g = 0, b = 0;
};

enum class ShapeKind { Circle, Ellipse, Capsule, Poly, Blob, Stroke };

struct RigShape {
  ShapeKind kind = ShapeKind::Circle;
  std::string color;
  std::vector<double> args;  // circle cx cy r; ellipse cx cy rx ry; capsule x0 y0 x1 y1 r0 r1;
                             // poly/blob x y ...; stroke width x y ...
  bool flat = false;         // no light gradient
  bool noLine = false;       // no inner outline
};

struct RigPart {
  std::string name;
  int parent = -1;                // index of the parent part, -1: hangs on the centre
  double jointX = 0, jointY = 0;  // joint in the parent's frame
  int z = 0;                      // drawing order, lower first
  bool hidden = false;            // drawn only in poses that show it
  std::vector<RigShape> shapes;
};

struct RigPose {
  std::string name;
  std::vector<double> angle;   // per part, degrees
  std::vector<double> shiftX;  // per part, added to the joint
  std::vector<double> shiftY;
  std::vector<double> stretch;  // per part, scale along the part's own y axis
  std::vector<int> visible;     // per part: -1 default, 0 hidden, 1 shown
  double moveX = 0, moveY = 0;  // whole body offset
  double turn = 0;              // whole body rotation about the centre
  double scaleX = 1, scaleY = 1;
};

struct RigFrameDef {
  int number = 0;
  int pose = 0;          // index into poses
  double rotate = 0;     // degrees about the centre (tumbles, ball spin)
  std::string colorSet;  // empty: the palette as it is
  bool flip = false;     // mirrored left-right
  int line = 0;
};

struct RigAnimation {
  int number = 0;
  std::vector<std::int16_t> values;  // delay value, then entries
  int line = 0;
};

struct CharacterRig {
  std::string path;
  std::string name;
  std::uint32_t identifier = 0;
  std::string output;    // archive file name
  std::string who;       // key in the numbers table
  double outline = 1.0;  // outline width in base pixels
  std::string outlineColor;
  double lightX = -0.6, lightY = -0.8;  // where the light comes from, screen direction
  std::map<std::string, RigRgb> palette;
  std::map<std::string, std::map<std::string, RigRgb>> colorSets;
  std::vector<RigPart> parts;
  std::vector<RigPose> poses;
  std::map<int, RigFrameDef> frames;
  std::map<int, RigAnimation> animations;

  int partIndex(const std::string& name) const;  // -1 when missing
  int poseIndex(const std::string& name) const;
  const RigPose& pose(const std::string& name) const;  // throws RigError
  RigRgb color(const std::string& name, const std::string& colorSet) const;
};

CharacterRig readCharacterRig(const std::string& path);
CharacterRig parseCharacterRig(const std::string& text, const std::string& path);

// One requirement of the numbers table: an animation or a range of frames that a character (or
// both, "both") must provide, a pair of animations whose scripts must be equally long, a script
// position an animation is started at, or an animation whose frames alternate with twins
// COLOR_TWIN_OFFSET higher (every frame below `second`, every twin at or above it).
struct RigRequirement {
  enum class Kind { Animation, Frames, Pair, StartAt, Twins };
  Kind kind = Kind::Animation;
  std::string who;  // "vesko", "rokko" or "both"
  int first = 0;    // animation or first frame; Pair: first animation; StartAt: animation
  int second = 0;   // Frames: last frame; Pair: second animation; StartAt: script position;
                    // Twins: the first frame number of the second colour set
  std::string what;
  int line = 0;

  bool appliesTo(const std::string& character) const { return who == "both" || who == character; }
};

std::vector<RigRequirement> readRequirements(const std::string& path);
std::vector<RigRequirement> parseRequirements(const std::string& text, const std::string& path);

}  // namespace vk::tools

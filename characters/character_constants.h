// The characters' constants in one place: sizes, speeds, archive identifiers, and the animation
// and fixed frame numbers that the character archives must supply.
//
// Lengths are base pixels and speeds base pixels per tick: the game multiplies each by SCALE at
// run time (scaled() in character.h). Tick counts, ratios and frame numbers are never scaled.
// The engine, the physics lab's stand-in scripts and the character artwork tool read these names.
#pragma once

#include <cstdint>

namespace vk::character {

// ---- Sizes (base pixels; half width, half height) ----
struct BaseSize {
  float x;
  float y;
};
inline constexpr BaseSize STANDING_RADIUS{9.0f, 20.0f};
inline constexpr BaseSize BALL_RADIUS{7.0f, 15.0f};
inline constexpr BaseSize GLIDE_RADIUS{11.0f, 11.0f};  // Rokko gliding
// Half width the wall probes and a push from the side use, whatever the current radius.
inline constexpr float SIDE_REACH = 11.0f;

// ---- Speeds (base pixels per tick, per tick squared for accelerations) ----
struct MotionSet {
  float topSpeed;
  float acceleration;
  float deceleration;
};
inline constexpr MotionSet NORMAL_MOTION{6.0f, 0.046875f, 0.5f};
inline constexpr MotionSet VESKO_SUPER_MOTION{10.0f, 0.1875f, 1.0f};
inline constexpr MotionSet ROKKO_SUPER_MOTION{8.0f, 0.09375f, 0.75f};
// Friction in super form, whatever the character's own acceleration.
inline constexpr float SUPER_FRICTION = 0.046875f;
// Ground speed is kept within -24..24 every tick.
inline constexpr float GROUND_SPEED_LIMIT = 24.0f;
// Jump impulses, and the upward speed a released jump button cuts the jump to.
inline constexpr float VESKO_JUMP = 6.5f;
inline constexpr float VESKO_SUPER_JUMP = 8.0f;
inline constexpr float ROKKO_JUMP = 6.0f;
inline constexpr float JUMP_RELEASE_SPEED = 4.0f;
// Walking becomes running (in the animation) at this speed; 8 in Vesko's super form.
inline constexpr float RUNNING_SPEED = 6.0f;
inline constexpr float SUPER_RUNNING_SPEED = 8.0f;

// Top of the stage in screen coordinates: gliding above it halves the speed, climbing stops at it.
inline constexpr float STAGE_TOP = 16.0f;

// A frame timer that the animation step's decrement wraps to 32767, so that the script does not
// advance and a frame set by the movement code stays (Rokko's slide and climb).
inline constexpr std::int16_t HOLD_FRAME_TIMER = -32768;

// ---- Archives ----
inline constexpr std::int32_t VESKO_ARCHIVE_ID = 222444229;
inline constexpr std::int32_t ROKKO_ARCHIVE_ID = 222444243;
inline constexpr const char* VESKO_ARCHIVE_FILE = "data/kpa/vkx_player_vesko_v1_6.kpa";
inline constexpr const char* ROKKO_ARCHIVE_FILE = "data/kpa/vkx_player_rokko.kpa";

// ---- Animation numbers (script indices in the character archives) ----
// Plain enumerators: Vesko and Rokko give a few numbers different uses (34, 36).
enum Animation : std::int16_t {
  ANIM_WALK = 0,          // delay -1; a tumble runs under it too
  ANIM_RUN = 1,           // replaces 0's entries while fast
  ANIM_BALL = 2,          // delay -2: rolling and jumping
  ANIM_FAST_BALL = 3,     // replaces 2's entries while fast
  ANIM_PUSH = 4,          // replaces 0's entries while pushing
  ANIM_STAND = 5,
  ANIM_BALANCE = 6,       // Rokko's script is started at position 4
  ANIM_LOOK_UP = 7,
  ANIM_CROUCH = 8,
  ANIM_CHARGE = 9,
  ANIM_GET_UP = 10,       // Vesko: getting up from the idle pose, early
  ANIM_GET_UP_LATE = 11,  // Vesko: getting up from the idle pose, late
  ANIM_BALANCE_FAR = 12,  // Vesko: balancing further out
  ANIM_SKID = 13,
  ANIM_SPRING = 16,       // thrown up by a spring (set by the spring, not by the character)
  ANIM_BALANCE_BACK = 29,   // Vesko: balancing, facing away from the ledge
  ANIM_BALANCE_BACK_FAR = 30,
  ANIM_GLIDE = 31,        // Rokko
  ANIM_DROP = 32,         // Rokko
  ANIM_SUPER_WALK = 33,   // Vesko's super form; frames alternate colour sets
  ANIM_SUPER_RUN = 34,    // Vesko's super form
  ANIM_GLIDE_LANDING = 34,  // Rokko: the crouch after a glide or slide
  ANIM_SUPER_PUSH = 35,
  ANIM_SUPER_STAND = 36,
  ANIM_ROKKO_TRANSFORM = 36,
  ANIM_SUPER_BALANCE = 37,
  ANIM_SUPER_CROUCH = 38,
  ANIM_VESKO_TRANSFORM = 39,
};
// The highest animation number either character requests.
inline constexpr int LAST_ANIMATION = 39;
// Vesko in super form looks animations 0..8 up here instead.
inline constexpr std::int16_t SUPER_ANIMATION[9] = {
    ANIM_SUPER_WALK, ANIM_SUPER_RUN, ANIM_BALL,        ANIM_FAST_BALL,  ANIM_SUPER_PUSH,
    ANIM_SUPER_STAND, ANIM_SUPER_BALANCE, ANIM_LOOK_UP, ANIM_SUPER_CROUCH};

// Script positions of the standing animation at which Vesko's idle pose starts, and after which
// getting up uses the late animation.
inline constexpr int IDLE_POSE_POSITION = 30;
inline constexpr int IDLE_LATE_POSITION = 172;
// Rokko's balancing starts at this script position.
inline constexpr int ROKKO_BALANCE_START = 4;

// ---- Fixed frame numbers ----
// Tumble: frames from here, one per 22/256 of a turn. The top byte of the angle plus 11 reaches
// first + 12; turned over (plus 113) it reaches first + 16, so a sprite set holds 17 of them.
inline constexpr int VESKO_TUMBLE_FIRST = 59;
inline constexpr int ROKKO_TUMBLE_FIRST = 13;
inline constexpr int TUMBLE_FRAMES = (255 + 113) / 22 + 1;
// Vesko's super walking alternates each frame below this with the frame 8 above it.
inline constexpr int SUPER_COLOUR_LIMIT = 89;
inline constexpr int SUPER_COLOUR_OFFSET = 8;
// Rokko: climbing cycles 67..72; the ledge climb shows 73, 74, 75, 94; gliding shows 76..79 by
// direction; dropping off a wall starts on 87; sliding holds 88.
inline constexpr int ROKKO_CLIMB_FIRST = 67;
inline constexpr int ROKKO_CLIMB_LAST = 72;
inline constexpr int ROKKO_LEDGE_FRAMES[4] = {73, 74, 75, 94};
inline constexpr int ROKKO_GLIDE_FRAMES[8] = {76, 77, 78, 79, 76, 79, 78, 77};  // q 4 mirrored
inline constexpr int ROKKO_WALL_DROP_FRAME = 87;
inline constexpr int ROKKO_SLIDE_FRAME = 88;

}  // namespace vk::character

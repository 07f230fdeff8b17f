// The characters' animation step: walking, running, pushing and rolling at a speed that follows
// groundSpeed, the walking sprite leaning with the ground in eighths of a turn, mirroring by the
// facing direction, tumble frames, and the super form's animations with their colour alternation.
#include "characters/character.h"
#include "core/constants.h"

namespace vk {

using namespace CharacterStatus;

namespace {

// Speed-dependent frame time in ticks: (ticksAtRest - speed in base units), at least 0, floored.
std::int16_t speedTimer(Real restSpeed, Real speed, Real factor) {
  Real left = restSpeed - speed;
  if (left < Real(0.0f)) left = 0.0f;
  return static_cast<std::int16_t>((factor * left / Real(SCALE)).floor().value());
}

}  // namespace

void Character::animateCharacter(const AnimationStyle& style) {
  if (spriteSet == nullptr || animation == -1) return;
  int number = animation;
  if (style.superTable && animation >= 0 && animation <= 8) number = character::SUPER_ANIMATION[animation];
  const AnimationScript requested = findAnimation(spriteSet, number);
  if (requested.empty()) return;
  if (animation != playingAnimation) {
    playingAnimation = animation;
    scriptPos = 0;
    frameTimer = 0;
    status &= ~PUSHING;
  }
  rotation = 0.0f;

  const auto mirrorByFacing = [this]() {
    drawFlags &= ~(DrawFlags::MIRROR_X | DrawFlags::MIRROR_Y);
    if (facingLeft()) drawFlags |= DrawFlags::MIRROR_X;
  };
  // Counts the frame timer down; true when the script advances this tick.
  const auto timerRunsOut = [this]() {
    frameTimer = static_cast<std::int16_t>(frameTimer - 1);
    return frameTimer < 0;
  };
  // A faster script replaces the entries read, never the animation: scriptPos is kept inside it.
  const auto replacement = [this](int replacementNumber, AnimationScript& use) {
    use = findAnimation(spriteSet, replacementNumber);
    if (use.empty()) return false;
    if (scriptPos > use.entryCount() - 1) scriptPos = static_cast<std::int16_t>(use.entryCount() - 1);
    return true;
  };

  AnimationScript use = requested;
  int useNumber = number;
  const std::int16_t delay = requested.delay();
  const Real speed = groundSpeed.abs();
  if (delay >= 0) {
    mirrorByFacing();
    if (!timerRunsOut()) return;
    frameTimer = delay;
  } else if (delay == -1) {
    if (flipType < 0 || flipAngle != Angle(0)) {
      tumbleFrame();
      return;
    }
    mirrorByFacing();
    if (!has(PUSHING)) {
      // The ground angle rounded to the nearest eighth of a turn.
      const auto eighth = ((static_cast<std::uint32_t>(groundAngle.raw()) + 0x10000000u) >> 29) << 29;
      const float lean = Angle(eighth).toRadians();
      rotation = facingLeft() ? -lean : lean;
    }
    if (!timerRunsOut()) return;
    if (has(PUSHING)) {
      if (!replacement(character::ANIM_PUSH, use)) return;
      useNumber = character::ANIM_PUSH;
      frameTimer = speedTimer(scaled(8.0f), speed, Real(4.0f));
    } else {
      const Real running =
          scaled(superForm != 0 ? character::SUPER_RUNNING_SPEED : character::RUNNING_SPEED);
      if (speed >= running) {
        if (!replacement(style.runningAnimation, use)) return;
        useNumber = style.runningAnimation;
      }
      frameTimer = speedTimer(scaled(8.0f), speed, Real(1.0f));
    }
  } else if (delay == -2) {
    mirrorByFacing();
    if (!timerRunsOut()) return;
    if (speed >= scaled(character::RUNNING_SPEED)) {
      if (!replacement(character::ANIM_FAST_BALL, use)) return;
      useNumber = character::ANIM_FAST_BALL;
    }
    frameTimer = speedTimer(scaled(4.0f), speed, Real(1.0f));
  } else {
    mirrorByFacing();
    if (!timerRunsOut()) return;
    frameTimer = 7;
  }

  // The colour alternation belongs to animation 33's frames: a -5 command hands the read over to
  // the animation it names (without the super table), so the frame comes from that script.
  int readFrom = useNumber;
  const int at = scriptPos >= 0 && scriptPos < use.entryCount() ? scriptPos : 0;
  if (use.entry(at) == -5) readFrom = at + 1 < use.entryCount() ? use.entry(at + 1) : 0;
  const std::int16_t previousFrame = frame;
  if (advanceScript(use) && style.alternateColours && readFrom == character::ANIM_SUPER_WALK &&
      previousFrame < character::SUPER_COLOUR_LIMIT) {
    frame = static_cast<std::int16_t>(frame + character::SUPER_COLOUR_OFFSET);
  }
}

void Character::tumbleFrameFrom(int firstFrame) {
  int b = static_cast<int>(static_cast<std::uint32_t>(flipAngle.raw()) >> 24);
  drawFlags &= ~(DrawFlags::MIRROR_X | DrawFlags::MIRROR_Y);
  if ((flipType & 0x7F) == 5) {
    if (facingLeft()) drawFlags |= DrawFlags::MIRROR_X;
    b += 11;
  } else if (!facingLeft()) {
    b += 11;
  } else if (flipType < 0) {
    drawFlags |= DrawFlags::MIRROR_X | DrawFlags::MIRROR_Y;
    b += 113;
  } else {
    drawFlags |= DrawFlags::MIRROR_X;
    b += 11;
  }
  frame = static_cast<std::int16_t>(b / 22 + firstFrame);
  frameTimer = 0;
}

}  // namespace vk

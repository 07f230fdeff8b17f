// The oscillator table and its step. Base values in pixels and pixels per tick; the constructor
// multiplies them by SCALE in single precision.
#include "objects/oscillator_bank.h"

#include "core/constants.h"

namespace vk {

namespace {

struct OscillatorSpec {
  float acceleration;
  float centre;
  float startValue;
  float startVelocity;
  bool scaled;  // oscillator 4 keeps its values in every build
};

// Start direction bits follow from the start values: the oscillators that start above their
// centre (9..13, 15) begin swinging back, which is START_DIRECTIONS.
constexpr OscillatorSpec SPECS[OscillatorBank::COUNT] = {
    {0.0078125f, 16.0f, 0.5f, 0.0f, true},           // 0
    {0.0078125f, 24.0f, 0.5f, 0.0f, true},           // 1
    {0.0078125f, 32.0f, 0.5f, 0.0f, true},           // 2
    {0.0078125f, 48.0f, 0.5f, 0.0f, true},           // 3
    {0.03125f, 64.0f, 0.0f, 0.0f, false},            // 4
    {0.03125f, 8.0f, 0.5f, 0.0f, true},              // 5
    {0.03125f, 64.0f, 0.5f, 0.0f, true},             // 6
    {0.015625f, 64.0f, 0.5f, 0.0f, true},            // 7
    {0.0078125f, 56.0f, 0.5f, 0.0f, true},           // 8
    {0.0078125f, 56.0f, 56.28125f, 0.9296875f, true},  // 9
    {0.0078125f, 32.0f, 32.5f, 0.703125f, true},     // 10
    {0.01171875f, 48.0f, 48.5f, 1.7578125f, true},   // 11
    {0.01953125f, 80.0f, 80.5f, 2.4609375f, true},   // 12
    {0.02734375f, 112.0f, 112.5f, 2.4609375f, true},  // 13
    {0.0078125f, 64.0f, 0.5f, 0.0f, true},           // 14
    {0.0078125f, 64.0f, 64.0f, 0.9921875f, true},    // 15
};

}  // namespace

OscillatorBank::OscillatorBank() {
  for (int i = 0; i < COUNT; ++i) {
    const OscillatorSpec& s = SPECS[i];
    const Real k = s.scaled ? Real(SCALE) : Real(1.0f);
    Oscillator& o = oscillators_[i];
    o.acceleration = Real(s.acceleration) * k;
    o.centre = Real(s.centre) * k;
    o.startValue = Real(s.startValue) * k;
    o.startVelocity = Real(s.startVelocity) * k;
  }
  reset();
}

void OscillatorBank::reset() {
  for (Oscillator& o : oscillators_) {
    o.value = o.startValue;
    o.velocity = o.startVelocity;
  }
  directions_ = START_DIRECTIONS;
}

void OscillatorBank::step() {
  for (int i = 0; i < COUNT; ++i) {
    Oscillator& o = oscillators_[i];
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << i);
    if ((directions_ & bit) != 0) {
      o.velocity -= o.acceleration;
      o.value += o.velocity;
      if (o.value <= o.centre) directions_ = static_cast<std::uint16_t>(directions_ & ~bit);
    } else {
      o.velocity += o.acceleration;
      o.value += o.velocity;
      if (o.value >= o.centre) directions_ = static_cast<std::uint16_t>(directions_ | bit);
    }
  }
}

}  // namespace vk

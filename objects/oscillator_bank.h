// OscillatorBank: sixteen shared oscillators that moving stage objects read instead of keeping
// timers of their own. Each value swings back and forth around its centre with a constant
// acceleration towards it; objects that read the same oscillator move in step.
//
// The stage scene resets the bank at every stage start and steps it once per tick while the stage
// plays. Values, velocities and accelerations are world units (base pixels times SCALE, except
// oscillator 4, which is the same in every build) and world units per tick.
#pragma once

#include <cstdint>

#include "core/real.h"

namespace vk {

class OscillatorBank {
 public:
  static constexpr int COUNT = 16;
  // Direction bits after a reset: set where the value starts beyond its centre, swinging back.
  static constexpr std::uint16_t START_DIRECTIONS = 0xBE00;

  // Builds the table for the build's SCALE and resets.
  OscillatorBank();

  // Every value and velocity back to its start, the direction bits to START_DIRECTIONS.
  void reset();
  // One tick: each oscillator accelerates towards its centre and turns round once it has passed it.
  void step();

  // Oscillator i (0..15); callers keep i in range.
  Real value(int i) const { return oscillators_[i].value; }
  Real velocity(int i) const { return oscillators_[i].velocity; }
  Real centre(int i) const { return oscillators_[i].centre; }
  std::uint16_t directions() const { return directions_; }

 private:
  struct Oscillator {
    Real value;
    Real velocity;
    Real acceleration;  // world units per tick per tick
    Real centre;
    Real startValue;
    Real startVelocity;
  };
  Oscillator oscillators_[COUNT];
  std::uint16_t directions_ = START_DIRECTIONS;  // bit i set: value i swings back down
};

}  // namespace vk

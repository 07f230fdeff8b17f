// Correctly rounded single-precision elementary functions for game logic.
//
// Every function computes in double precision and rounds once to float. The results therefore do
// not depend on the optimiser (constant folding), on which libm code path the CPU selects, or on
// FMA availability: the double result is far more accurate than the float it is rounded to.
// All game-logic trigonometry and square roots go through here and nowhere else.
#pragma once

namespace vk {

float exactSin(float radians);
float exactCos(float radians);
// Two-argument arctangent with the usual (ordinate, abscissa) argument order.
float exactAtan2(float y, float x);
float exactAtan(float x);
float exactSqrt(float x);

}  // namespace vk

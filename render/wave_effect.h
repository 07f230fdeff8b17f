// WaveEffect: the one pixel program of the game, a horizontal wave that shifts the rows of a band
// of an image sideways with a moving cosine. Parameters: "wave" (the stage sets it to minus its
// tick counter), "texscale_x" and "texscale_y" (the part of the texture the drawn image covers).
//
// Compiled when the device is created on hardware with pixel programs; when it is absent (no
// support, a failed compilation, or forced off) effect draws fall back to plain drawing.
#pragma once

namespace vk {

class WaveEffect {
 public:
  // The fragment program's source text (GLSL 3.30 core). Inputs from the pre-transformed vertex
  // stage: texCoord (u, v) and diffuse (the vertex colour); its texture is "TextureSampler",
  // addressed clamp in u, wrap in v, linear filtering.
  static const char* source();

  // Compiles the program on the current device; false (and no effect) on failure or when forced
  // off.
  static bool create();
  static void release();
  static bool exists();
  // The device was lost / reset: the effect keeps no device memory of its own across a reset, but
  // it draws only while not lost.
  static void onLostDevice();
  static void onResetDevice();
  // True when a draw may go through this pass: the effect exists, is not lost, and the pass is 0
  // (its only pass).
  static bool usable(int pass);

  // Sets one of "wave", "texscale_x", "texscale_y".
  static void setParameter(const char* name, float value);

  // Keeps the effect from being created (a command-line switch and tests use it).
  static void forceOff(bool off);
};

}  // namespace vk

// The wave program's source and its lifecycle over the graphics port.
#include "render/wave_effect.h"

#include "platform/graphics_port.h"
#include "platform/platform.h"

namespace vk {

namespace {

// y runs from 0 at the image's top row to 1 below its bottom row. n counts half-periods of 2 pi;
// in 4 of every 10 of them the wave runs at half frequency. Only rows with y in [0.366666, 0.5)
// move, by at most 0.000625 of the image's width. n is never negative, so GLSL's mod equals fmod.
constexpr const char* kSource = R"(#version 330 core
in vec2 texCoord;
in vec4 diffuse;
out vec4 fragColor;
uniform sampler2D TextureSampler;
uniform float wave = 0.0;
uniform float texscale_x = 1.0;
uniform float texscale_y = 1.0;
void main() {
  vec2 uv = texCoord;
  float y = uv.y / texscale_y;
  float offset = y * 512.0 + wave / 18.0;
  float n = abs(offset) / 6.283185;
  float r = mod(n, 10.0);
  float s;
  if ((r >= 2.0 && r < 4.0) || r >= 8.0) {
    s = cos(offset / 2.0);
  } else {
    s = cos(offset);
  }
  if (y >= 0.366666 && y < 0.5) {
    uv.x = uv.x + s * 0.000625 * texscale_x;
  }
  fragColor = texture(TextureSampler, uv) * diffuse;
}
)";

bool g_exists = false;
bool g_lost = false;
bool g_forcedOff = false;

}  // namespace

const char* WaveEffect::source() { return kSource; }

bool WaveEffect::create() {
  release();
  if (g_forcedOff) return false;
  platform::WaveSampler sampler;
  sampler.clampU = true;
  sampler.clampV = false;
  // The band the source tests (y >= 0.366666 && y < 0.5): the only rows the program moves.
  platform::WaveRows rows;
  rows.top = 0.366666f;
  rows.bottom = 0.5f;
  g_exists = platform::current().graphics().createWaveProgram(kSource, sampler, rows);
  g_lost = false;
  return g_exists;
}

void WaveEffect::release() {
  if (!g_exists) return;
  platform::current().graphics().releaseWaveProgram();
  g_exists = false;
  g_lost = false;
}

bool WaveEffect::exists() { return g_exists; }

void WaveEffect::onLostDevice() { g_lost = true; }

void WaveEffect::onResetDevice() { g_lost = false; }

bool WaveEffect::usable(int pass) { return g_exists && !g_lost && pass == 0; }

void WaveEffect::setParameter(const char* name, float value) {
  if (g_exists) platform::current().graphics().setWaveParameter(name, value);
}

void WaveEffect::forceOff(bool off) { g_forcedOff = off; }

}  // namespace vk

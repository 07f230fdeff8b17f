// Cost of one character tick (update pass over the heap) on a terrain of about 500 segments, with
// 1 and 16 characters; the baseline is one character on a two-point floor, measured in the same run.
#include <benchmark/benchmark.h>

#include <cmath>

#include "lab_session.h"

namespace {

using namespace vk;

// A wavy floor of `points` points across the screen: gentle hills a character can run over.
lab::TerrainFile wavyFloor(int points) {
  lab::TerrainFile t;
  t.layers.emplace_back();
  for (int i = 0; i < points; ++i) {
    const float x = 1280.0f * static_cast<float>(i) / static_cast<float>(points - 1);
    const float y = 800.0f - 30.0f * static_cast<float>(std::sin(x / 90.0));
    t.layers[0].push_back({x, y, CollisionFlags::FLOOR});
  }
  return t;
}

void runTicks(benchmark::State& state, int points) {
  const int characters = static_cast<int>(state.range(0));
  lab::LabSession session(wavyFloor(points), lab::CharacterChoice::Vesko, RealVec(200, 700),
                          characters);
  long tick = 0;
  for (auto _ : state) {
    // Run right and left across the hills, jumping now and then.
    Buttons mask = (tick / 240) % 2 == 0 ? button::RIGHT : button::LEFT;
    if (tick % 90 == 0) mask |= button::A;
    session.tick(mask);
    ++tick;
  }
  state.counters["characters"] = characters;
  state.counters["segments"] = points;
}

void BM_CharacterTick_500Segments(benchmark::State& state) { runTicks(state, 501); }
void BM_CharacterTick_FlatBaseline(benchmark::State& state) { runTicks(state, 2); }

BENCHMARK(BM_CharacterTick_500Segments)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterTick_FlatBaseline)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// Core runtime costs: Real and Angle arithmetic, the trigonometry wrapper against the plain
// single-precision library call, and object-heap allocation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "core/angle.h"
#include "core/exact_math.h"
#include "core/object_heap.h"
#include "core/real.h"
#include "platform/headless/headless_platform.h"

namespace {

using namespace vk;

void BM_RealMulAdd(benchmark::State& state) {
  Real x(1.0f), v(0.015625f), g(0.21875f);
  for (auto _ : state) {
    v += g * Real(0.5f);
    x += v;
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_RealMulAdd);

void BM_AngleAddCompare(benchmark::State& state) {
  Angle a(0x12345678);
  int below = 0;
  for (auto _ : state) {
    a += Angle(0x01000000);
    below += a < Angle(0x40000000u) ? 1 : 0;
    benchmark::DoNotOptimize(below);
  }
}
BENCHMARK(BM_AngleAddCompare);

void BM_SinOfAngle(benchmark::State& state) {
  std::uint32_t raw = 1;
  for (auto _ : state) {
    raw = raw * 1664525u + 1013904223u;
    benchmark::DoNotOptimize(sinOf(Angle(raw)));
  }
}
BENCHMARK(BM_SinOfAngle);

// Baseline for the wrapper: the library's own single-precision sine on the same inputs.
void BM_SinfBaseline(benchmark::State& state) {
  std::uint32_t raw = 1;
  for (auto _ : state) {
    raw = raw * 1664525u + 1013904223u;
    benchmark::DoNotOptimize(std::sin(Angle(raw).toRadians()));
  }
}
BENCHMARK(BM_SinfBaseline);

void BM_AngleOf(benchmark::State& state) {
  float x = 0.25f;
  for (auto _ : state) {
    x += 0.5f;
    if (x > 100.0f) x = -100.0f;
    benchmark::DoNotOptimize(angleOf(RealVec(Real(x), Real(3.0f))));
  }
}
BENCHMARK(BM_AngleOf);

// Allocate into the first free slot with `used` slots already taken, then free it again.
void BM_HeapAllocateFree(benchmark::State& state) {
  platform::HeadlessPlatform os;
  platform::install(&os);
  ObjectHeap::reserve();
  const int used = static_cast<int>(state.range(0));
  void* routine = reinterpret_cast<void*>(1);
  for (int i = 0; i < used; ++i) {
    std::memcpy(static_cast<char*>(ObjectHeap::allocate()) + sizeof(void*), &routine, sizeof(routine));
  }
  for (auto _ : state) {
    void* slot = ObjectHeap::allocate();
    benchmark::DoNotOptimize(slot);
    ObjectHeap::free(slot);
  }
  ObjectHeap::release();
  platform::install(nullptr);
}
BENCHMARK(BM_HeapAllocateFree)->Arg(0)->Arg(160)->Arg(319);

}  // namespace

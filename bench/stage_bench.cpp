// Stage costs against the 16.7 ms tick (of_tick), over the built content of the build tree.
// The stage tick: showcase2x's stage 1 set up by the stage set-up with all its objects and two
// characters running, one tick (clock, update pass, oscillators) per iteration; the goal is
// below 1%.
// The stage frame: what a stage draws each frame, at 1280x960 through the real OpenGL path (SDL's
// off-screen driver, Mesa llvmpipe here): the background through the wave effect, stage 1's
// full-screen back and front pictures, eight objects, two characters and the score display; the
// goal is below a third of the tick. The same frame without leaving out what the pictures cover,
// and the background and the pictures alone, are measured for the ratio and the breakdown; every
// frame is also given as multiples of the two floors measured beside it (frame_floors.h;
// render_bench measures them as benchmarks of their own).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assets/archive_parser.h"
#include "assets/bitmap_font.h"
#include "assets/font_faces.h"
#include "assets/graphics_archive.h"
#include "lab_stage_archives.h"
#include "frame_floors.h"
#include "offscreen_device.h"
#include "render/draw_command.h"
#include "render/wave_effect.h"
#include "scenes/scene_manager.h"
#include "scenes/scene_text.h"
#include "stage_lab.h"
#include "tools/draw_check/check_scene.h"

namespace {

using namespace vk;

// The build tree, whose data/kpa holds the built stages, entered while it lives.
class InBuildTree {
 public:
  InBuildTree() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(VESKORUN_BUILD_DIR);
  }
  ~InBuildTree() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

void BM_StageTickShowcase2xStage1TwoPlayers(benchmark::State& state) {
  const InBuildTree tree;
  lab::StageLabOptions options;
  options.stageIndex = 1;
  options.sceneFlags = 0x81;  // two players: Rokko and Vesko
  std::unique_ptr<lab::StageLabSession> session;
  try {
    session = std::make_unique<lab::StageLabSession>(options);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  // Both run to and fro along the floor, jumping now and then; the stage restarts its pattern
  // every 256 ticks so the run never settles against a wall.
  int t = 0;
  for (auto _ : state) {
    const bool right = (t & 0x80) == 0;
    const Buttons run = right ? button::RIGHT : button::LEFT;
    const Buttons jump = (t & 0x3F) < 6 ? button::C : 0;
    session->tick(run | jump, (right ? button::LEFT : button::RIGHT) | jump);
    ++t;
  }
  bench::reportBudget(state);
}
BENCHMARK(BM_StageTickShowcase2xStage1TwoPlayers)->Unit(benchmark::kMicrosecond);

// ---- The stage frame ----

GraphicsArchive* registerArchive(const tools::WriterArchive& a) {
  const std::vector<std::uint8_t> bytes = tools::writeArchive(a);
  auto* archive = new GraphicsArchive(parseArchive(bytes));
  DrawSystem::registerResource(archive);
  return archive;
}

// Stage 1's pictures (the built archive) and plain sprites for the objects and characters.
void registerStagePictures(const std::string& kpa) {
  DrawSystem::registerResource(new GraphicsArchive(kpa + "vkx_sloop.kpa"));
  tools::WriterArchive sprites;
  sprites.identifier = 0x5A17E;
  sprites.frames.push_back(lab::solidFrame(64, 80, 0xFFC04040u));   // a character
  sprites.frames.push_back(lab::solidFrame(128, 64, 0xFF40C040u));  // an object
  registerArchive(sprites);
}

void queueArchiveFrame(std::int32_t id, int frame, Vec2 at, int layer, int effectPass = -1) {
  DrawCommand c;
  c.resource = DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, id);
  c.position = at;
  c.frame = static_cast<std::uint16_t>(frame);
  c.effectPass = effectPass;
  DrawSystem::queue(c, layer);
}

// What a frame holds: the stage's whole frame, or one of its parts for the breakdown.
enum FramePart : int { kBackground = 1, kPictures = 2, kSprites = 4, kWholeFrame = 7 };

void queueStageFrame(DeviceResource* font, int parts) {
  DrawSystem::clearQueue();
  if (parts & kPictures) {
    queueArchiveFrame(0x0126EED9, 0, Vec2{640.0f, 480.0f}, 6);
    queueArchiveFrame(0x0126EED9, 1, Vec2{640.0f, 480.0f}, 2);
  }
  if (parts & kBackground) queueArchiveFrame(BACKGROUNDS_ARCHIVE_ID, 0, Vec2{0.0f, 0.0f}, 7, 0);
  if ((parts & kSprites) == 0) return;
  for (int i = 0; i < 8; ++i) {
    queueArchiveFrame(0x5A17E, 1, Vec2{100.0f + 140.0f * i, 300.0f + 40.0f * (i % 3)}, 5);
  }
  queueArchiveFrame(0x5A17E, 0, Vec2{400.0f, 700.0f}, 3);
  queueArchiveFrame(0x5A17E, 0, Vec2{520.0f, 700.0f}, 3);
  static const char16_t kValues[] = u"\t   120\n\t0'42\"17\n\t  5\n";
  queueText(font, Vec2{48.0f, 36.0f}, u"SCORE", 0, 0xFFEEEE00u, TINT_GLOBAL, 1);
  queueText(font, Vec2{48.0f, 100.0f}, u"TIME", 0, 0xFFEEEE00u, TINT_GLOBAL, 1);
  queueText(font, Vec2{48.0f, 164.0f}, u"RINGS", 0, 0xFFEEEE00u, TINT_GLOBAL, 1);
  queueText(font, Vec2{48.0f, 36.0f}, kValues, 0, 0xFFEEEEEEu, TINT_GLOBAL, 1);
}

void runStageFrame(benchmark::State& state, int parts) {
  if (!bench::OffscreenDevice::ready()) {
    state.SkipWithError("no OpenGL device through the off-screen driver");
    return;
  }
  const std::string kpa = std::string(VESKORUN_BUILD_DIR) + "/data/kpa/";
  try {
    DrawSystem::registerResource(new GraphicsArchive(kpa + "vkx_backgrounds.kpa"));
    const auto& faces = programFontFaces();
    DrawSystem::registerResource(
        new BitmapFont(kpa + "vkx_font.kpa", faces.data(), static_cast<int>(faces.size())));
    registerStagePictures(kpa);
  } catch (...) {
    state.SkipWithError("the built backgrounds, font or stage archive is missing");
    return;
  }
  queueStageFrame(DrawSystem::findResource(RESOURCE_BITMAP_FONT, FONT_ID), parts);
  float wave = 0.0f;
  bench::measureFrames(state, [&] {
    WaveEffect::setParameter("wave", wave);
    wave -= 1.0f;
    draw_check::drawQueued();
  });
  DrawSystem::clearQueue();
  DrawSystem::releaseAllButOverlay();
}
void BM_StageFrameWaveBackgroundPicturesObjectsCharactersHud(benchmark::State& state) {
  runStageFrame(state, kWholeFrame);
}
BENCHMARK(BM_StageFrameWaveBackgroundPicturesObjectsCharactersHud)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frame drawing everything, what the pictures cover included, for the ratio.
void BM_StageFrameWithoutCoverSkipping(benchmark::State& state) {
  DrawSystem::setCoverSkipping(false);
  runStageFrame(state, kWholeFrame);
  DrawSystem::setCoverSkipping(true);
}
BENCHMARK(BM_StageFrameWithoutCoverSkipping)->Unit(benchmark::kMillisecond)->UseRealTime();

// The breakdown of the same frame: each part alone.
void BM_StageFramePartBackgroundThroughTheWave(benchmark::State& state) {
  runStageFrame(state, kBackground);
}
BENCHMARK(BM_StageFramePartBackgroundThroughTheWave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StageFramePartBackAndFrontPictures(benchmark::State& state) {
  runStageFrame(state, kPictures);
}
BENCHMARK(BM_StageFramePartBackAndFrontPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

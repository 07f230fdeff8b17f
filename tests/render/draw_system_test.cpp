// The draw queue (capacity, layer clamping, drawing order), resource registration, lookup and
// release, and the device hooks' walk over the registered resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "render/colored_polygon.h"
#include "render/draw_system.h"

namespace vk {
namespace {

// A resource that logs what happens to it into a shared journal.
class Probe final : public DeviceResource {
 public:
  // createOk and restoreOk set what createDeviceObjects and restoreDeviceObjects return, so a test
  // can make registration or the device hooks fail for a chosen resource.
  Probe(int type, std::int32_t id, std::vector<std::string>& journal, bool createOk = true,
        bool restoreOk = true)
      : DeviceResource(type, id), journal_(journal), createOk_(createOk), restoreOk_(restoreOk) {}
  // Logging on deletion makes it visible in the journal when DrawSystem deletes a resource it
  // holds, as release and destroyScene do.
  ~Probe() override { log("deleted"); }
  bool createDeviceObjects() override {
    log("create");
    return createOk_;
  }
  void destroyDeviceObjects() override { log("destroy"); }
  bool restoreDeviceObjects() override {
    log("restore");
    return restoreOk_;
  }
  void invalidateDeviceObjects() override { log("invalidate"); }
  // The frame number tags each draw, so the journal records the order in which flush reached the
  // commands.
  void draw(const DrawCommand& command) override {
    log("draw frame " + std::to_string(command.frame));
  }

 private:
  // Entries read "type/identifier what": a probe of type 1 and identifier 10 logs "1/10 create",
  // and the tests compare whole journals against such strings.
  void log(const std::string& what) {
    journal_.push_back(std::to_string(type) + "/" + std::to_string(identifier) + " " + what);
  }
  // This is the fixture's journal; probes still deleted in TearDown's destroyScene write to it,
  // which works because it is a fixture member.
  std::vector<std::string>& journal_;
  bool createOk_;
  bool restoreOk_;
};

class DrawSystemTest : public ::testing::Test {
 protected:
  // The platform is installed before DrawSystem is touched; destroyScene and clearQueue empty
  // static state left by earlier tests, and restoreDeviceObjects records the state blocks without
  // which flush draws nothing.
  void SetUp() override {
    platform::install(&os);
    DrawSystem::destroyScene();
    DrawSystem::clearQueue();
    DrawSystem::restoreDeviceObjects();  // state blocks, as after device creation
    journal.clear();
  }
  // The scene and queue are emptied first and the platform is uninstalled last.
  void TearDown() override {
    DrawSystem::destroyScene();
    DrawSystem::clearQueue();
    DrawSystem::invalidateDeviceObjects();
    platform::install(nullptr);
  }
  // registerResource's result is ignored: a probe whose create or restore fails stays registered,
  // so a test may add it and check the hooks' results.
  Probe* add(int type, std::int32_t id, bool createOk = true, bool restoreOk = true) {
    auto* probe = new Probe(type, id, journal, createOk, restoreOk);
    DrawSystem::registerResource(probe);
    return probe;
  }
  static DrawCommand commandFor(DeviceResource* resource, int frame) {
    DrawCommand command;
    command.resource = resource;
    command.frame = static_cast<std::uint16_t>(frame);
    return command;
  }

  // Held as a member so the installed platform lives until TearDown's install(nullptr).
  platform::HeadlessPlatform os;
  std::vector<std::string> journal;
};

// Each of the eight layers takes 512 commands; the 513th is refused without displacing any, and
// clearQueue empties all layers.
TEST_F(DrawSystemTest, LayerHoldsFiveHundredTwelveCommandsAndRefusesMore) {
  Probe* probe = add(1, 1);
  for (int i = 0; i < 512; ++i) ASSERT_TRUE(DrawSystem::queue(commandFor(probe, i), 4)) << i;
  EXPECT_FALSE(DrawSystem::queue(commandFor(probe, 512), 4));
  EXPECT_EQ(DrawSystem::queuedCount(4), 512);
  EXPECT_EQ(DrawSystem::queued(4, 0).frame, 0);
  EXPECT_EQ(DrawSystem::queued(4, 511).frame, 511);  // the refused one replaced nothing
  EXPECT_TRUE(DrawSystem::queue(commandFor(probe, 0), 3));  // other layers are not affected
  DrawSystem::clearQueue();
  for (int layer = 0; layer < 8; ++layer) EXPECT_EQ(DrawSystem::queuedCount(layer), 0);
  EXPECT_TRUE(DrawSystem::queue(commandFor(probe, 1), 4));
}

TEST_F(DrawSystemTest, CommandWithoutResourceIsRefused) {
  // A default command has no resource, so queue refuses it and the layer stays empty.
  EXPECT_FALSE(DrawSystem::queue(DrawCommand{}, 0));
  EXPECT_EQ(DrawSystem::queuedCount(0), 0);
}

// Layers both above 7 and below 0 are clamped to 7, so -1 and -8 end in layer 7, not layer 0.
TEST_F(DrawSystemTest, OutOfRangeLayersGoToLayerSeven) {
  Probe* probe = add(1, 1);
  for (int layer : {8, 9, 1000, -1, -8}) {
    EXPECT_TRUE(DrawSystem::queue(commandFor(probe, 0), layer)) << layer;
  }
  EXPECT_EQ(DrawSystem::queuedCount(7), 5);
  for (int layer = 0; layer < 7; ++layer) EXPECT_EQ(DrawSystem::queuedCount(layer), 0);
}

// Traced: flush goes from layer 7 down to 0, each layer from last queued to first; layer 7 holds 3
// then 5 (drawn 5, 3), layer 3 holds 4 then 6 (6, 4), layer 0 holds 1 then 2 (2, 1).
TEST_F(DrawSystemTest, FlushDrawsLayerSevenFirstAndFirstQueuedLastWithinALayer) {
  Probe* probe = add(1, 1);
  DrawSystem::queue(commandFor(probe, 1), 0);
  DrawSystem::queue(commandFor(probe, 2), 0);
  DrawSystem::queue(commandFor(probe, 3), 7);
  DrawSystem::queue(commandFor(probe, 4), 3);
  DrawSystem::queue(commandFor(probe, 5), 9);  // layer 7
  DrawSystem::queue(commandFor(probe, 6), 3);
  // Cleared so that only flush's entries are compared.
  journal.clear();
  DrawSystem::flush();
  EXPECT_EQ(journal, (std::vector<std::string>{"1/1 draw frame 5", "1/1 draw frame 3",
                                               "1/1 draw frame 6", "1/1 draw frame 4",
                                               "1/1 draw frame 2", "1/1 draw frame 1"}));
  // A whole flush, across all layers, opens one batch on the headless video port.
  EXPECT_EQ(os.videoPort.counters.batches, 1);
  // Drawing does not empty the queue.
  journal.clear();
  DrawSystem::flush();
  EXPECT_EQ(journal.size(), 6u);
}

// Once invalidated, the state blocks are gone and flush neither draws nor opens a batch.
TEST_F(DrawSystemTest, FlushDrawsNothingWhileDeviceObjectsAreInvalidated) {
  Probe* probe = add(1, 1);
  DrawSystem::queue(commandFor(probe, 1), 0);
  DrawSystem::invalidateDeviceObjects();
  EXPECT_FALSE(DrawSystem::stateBlocksRecorded());
  journal.clear();
  DrawSystem::flush();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(os.videoPort.counters.batches, 0);
}

// Each resource is created and then restored even when create fails (1/11); either failure makes
// registration return false, yet all three stay registered. A null resource throws the int 1010.
TEST_F(DrawSystemTest, RegistrationCreatesAndRestoresAndKeepsFailures) {
  EXPECT_TRUE(DrawSystem::registerResource(new Probe(1, 10, journal)));
  EXPECT_FALSE(DrawSystem::registerResource(new Probe(1, 11, journal, false, true)));
  EXPECT_FALSE(DrawSystem::registerResource(new Probe(1, 12, journal, true, false)));
  EXPECT_EQ(journal, (std::vector<std::string>{"1/10 create", "1/10 restore", "1/11 create",
                                               "1/11 restore", "1/12 create", "1/12 restore"}));
  EXPECT_EQ(DrawSystem::resourceCount(), 3u);
  try {
    DrawSystem::registerResource(nullptr);
    ADD_FAILURE() << "no failure thrown";
  } catch (int failure) {
    EXPECT_EQ(failure, 1010);
  }
}

// The first registered match is returned; the same identifier under another type is a separate
// resource.
TEST_F(DrawSystemTest, FindMatchesTypeAndIdentifierInRegistrationOrder) {
  Probe* first = add(1, 7);
  Probe* font = add(2, 7);
  add(1, 7);
  EXPECT_EQ(DrawSystem::findResource(1, 7), first);
  EXPECT_EQ(DrawSystem::findResource(2, 7), font);
  EXPECT_EQ(DrawSystem::findResource(3, 7), nullptr);
  EXPECT_EQ(DrawSystem::findResource(1, 8), nullptr);
}

// Both type-1 resources with identifier 7 are deleted while type 2 is kept; a second release finds
// nothing and returns false. Queued commands of deleted resources leave their layer, so flush
// draws 4 then 2.
TEST_F(DrawSystemTest, ReleaseByIdentifierRemovesEveryMatchAndTheirQueuedCommands) {
  Probe* a = add(1, 7);
  Probe* keep = add(2, 7);
  Probe* b = add(1, 7);
  DrawSystem::queue(commandFor(a, 1), 2);
  DrawSystem::queue(commandFor(keep, 2), 2);
  DrawSystem::queue(commandFor(b, 3), 2);
  DrawSystem::queue(commandFor(keep, 4), 2);
  journal.clear();
  EXPECT_TRUE(DrawSystem::releaseResources(1, 7));
  EXPECT_EQ(journal, (std::vector<std::string>{"1/7 deleted", "1/7 deleted"}));
  EXPECT_EQ(DrawSystem::resourceCount(), 1u);
  EXPECT_EQ(DrawSystem::findResource(1, 7), nullptr);
  EXPECT_FALSE(DrawSystem::releaseResources(1, 7));
  // The commands of the deleted archives are gone; the others keep their order.
  ASSERT_EQ(DrawSystem::queuedCount(2), 2);
  EXPECT_EQ(DrawSystem::queued(2, 0).frame, 2);
  EXPECT_EQ(DrawSystem::queued(2, 1).frame, 4);
  journal.clear();
  DrawSystem::flush();
  EXPECT_EQ(journal, (std::vector<std::string>{"2/7 draw frame 4", "2/7 draw frame 2"}));
}

TEST_F(DrawSystemTest, ReleaseAllButOverlayKeepsOnlyTheOverlay) {
  add(1, 1);
  add(3, -4);
  add(2, -5);
  auto* overlay = new ColoredPolygon(OVERLAY_IDENTIFIER, 1280.0f, 960.0f, FILL_SOLID);
  DrawSystem::registerResource(overlay);
  add(1, 2);
  DrawSystem::releaseAllButOverlay();
  EXPECT_EQ(DrawSystem::resourceCount(), 1u);
  // Only the overlay matches type 3 with identifier -5; the probes 3/-4 and 2/-5 each share just
  // one of the two.
  EXPECT_EQ(DrawSystem::findResource(3, -5), overlay);
  DrawSystem::destroyScene();
  EXPECT_EQ(DrawSystem::resourceCount(), 0u);
}

// Each hook walks every resource in registration order even after probe 1/2 fails, and reports
// false if any failed; a failing restore still leaves the state blocks recorded.
TEST_F(DrawSystemTest, DeviceHooksWalkEveryResourceAndReportAnyFailure) {
  add(1, 1);
  add(1, 2, false, false);
  add(1, 3);
  journal.clear();
  EXPECT_FALSE(DrawSystem::createDeviceObjects());
  EXPECT_FALSE(DrawSystem::restoreDeviceObjects());
  EXPECT_TRUE(DrawSystem::stateBlocksRecorded());
  DrawSystem::invalidateDeviceObjects();
  EXPECT_FALSE(DrawSystem::stateBlocksRecorded());
  DrawSystem::destroyDeviceObjects();
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "1/1 create", "1/2 create", "1/3 create",
                         "1/1 restore", "1/2 restore", "1/3 restore",
                         "1/1 invalidate", "1/2 invalidate", "1/3 invalidate",
                         "1/1 destroy", "1/2 destroy", "1/3 destroy"}));
  // createScene is expected to succeed with the failing probe still registered; the journal is
  // cleared afterwards, so only the three deletions by destroyScene are counted.
  EXPECT_TRUE(DrawSystem::createScene());
  journal.clear();
  DrawSystem::destroyScene();
  EXPECT_EQ(journal.size(), 3u);
  EXPECT_EQ(DrawSystem::resourceCount(), 0u);
}

// Each component is reduced into [0, 1): 2.75 gives 0.75, -0.25 gives 0.75, -3.5 gives 0.5. For
// -1e-9 the fraction rounds to 1 in float, and the result must still be 0. y, given as -in, is
// only checked to lie in range.
TEST(DrawCommandTest, TextureOffsetIsReducedIntoUnitInterval) {
  struct Case {
    float in, out;
  } cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 0.0f}, {2.75f, 0.75f},
               {-0.25f, 0.75f}, {-3.5f, 0.5f}, {-1e-9f, 0.0f}};
  for (const Case& c : cases) {
    DrawCommand command;
    command.setTextureOffset(Vec2(c.in, -c.in));
    EXPECT_FLOAT_EQ(command.textureOffset.x, c.out) << c.in;
    EXPECT_GE(command.textureOffset.y, 0.0f) << c.in;
    EXPECT_LT(command.textureOffset.y, 1.0f) << c.in;
  }
}

// effectPass -1 is the value the draw-path tests give sprites drawn without the wave pass.
TEST(DrawCommandTest, DefaultsMatchAPlainUntintedSprite) {
  const DrawCommand command;
  EXPECT_EQ(command.resource, nullptr);
  EXPECT_EQ(command.scale, Vec2(1.0f, 1.0f));
  EXPECT_EQ(command.rotation, 0.0f);
  EXPECT_EQ(command.color, Color(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(command.effectPass, -1);
  EXPECT_EQ(command.tintMode, 0);
}

}  // namespace
}  // namespace vk

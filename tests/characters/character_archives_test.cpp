// The built character archives (data/kpa, drawn by tools/characters from content/characters):
// every animation and frame the game asks for is there, the scripts stay inside themselves when
// the characters' own animation step runs them, and the feet and the ball rest on the ground line.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "assets/archive_parser.h"
#include "assets/graphics_archive.h"
#include "characters/character_constants.h"
#include "characters/rokko.h"
#include "characters/vesko.h"
#include "core/constants.h"
#include "lab_session.h"
#include "lab_sprites.h"
#include "tools/characters/character_rig.h"

namespace vk {
namespace {

using namespace CharacterStatus;
using lab::CharacterChoice;
using tools::RigRequirement;

// One row per character: the key that rows of the numbers table are filtered by, the archive file
// below the build tree, the expected archive identifier, the first tumble frame and the lab
// choice. The plain tests loop over these rows, and RealArchiveAnimation takes one as its
// parameter.
struct Who {
  const char* key;   // as in the numbers table
  const char* file;  // below the build tree
  std::int32_t identifier;
  int tumbleFirstFrame;
  CharacterChoice choice;
};
const Who CHARACTERS[] = {
    {"vesko", character::VESKO_ARCHIVE_FILE, Vesko::ARCHIVE_ID, Vesko::TUMBLE_FIRST_FRAME,
     CharacterChoice::Vesko},
    {"rokko", character::ROKKO_ARCHIVE_FILE, Rokko::ARCHIVE_ID, Rokko::TUMBLE_FIRST_FRAME,
     CharacterChoice::Rokko},
};

// Joins the build directory, a slash and the character's file name, then parses what is read from
// that path.
ArchiveContents load(const Who& who) {
  return parseArchive(readArchiveFile(std::string(VESKORUN_BUILD_DIR) + "/" + who.file));
}

// The requirement rows come from content/characters/numbers.txt under the source tree, not the
// build tree.
std::vector<RigRequirement> numbersTable() {
  return tools::readRequirements(std::string(VESKORUN_SOURCE_DIR) +
                                 "/content/characters/numbers.txt");
}

// A negative index or one past the end gives false instead of indexing out of range, so callers
// may pass computed frame numbers unchecked.
bool imaged(const ArchiveContents& a, int frame) {
  return frame >= 0 && static_cast<std::size_t>(frame) < a.frames.size() &&
         a.frames[static_cast<std::size_t>(frame)].hasImage;
}

// A missing sequence and one with fewer than two values both give null, so an empty or one-value
// sequence counts as an absent animation. Value 0 is not a script entry, which is why callers read
// script position p at value p + 1.
const std::vector<std::int16_t>* script(const ArchiveContents& a, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= a.sequences.size()) return nullptr;
  const auto& v = a.sequences[static_cast<std::size_t>(n)].values;
  return v.size() < 2 ? nullptr : &v;
}

// The frame entries of a script (commands and their arguments skipped).
std::vector<int> frameEntries(const std::vector<std::int16_t>& v) {
  // Non-negative values from index 1 on are frames. The commands -2 and -5 carry one argument,
  // which is skipped, and other negative values are taken alone. For example, {-1, 80, -5, 36}
  // gives {80}, and {3, -5, 33} gives nothing.
  std::vector<int> out;
  for (std::size_t p = 1; p < v.size(); ++p) {
    if (v[p] >= 0)
      out.push_back(v[p]);
    else if (v[p] == -2 || v[p] == -5)
      ++p;
  }
  return out;
}

TEST(CharacterArchives, EveryNumberTheGameAsksForIsThere) {
  const std::vector<RigRequirement> table = numbersTable();
  // Guards against a failed or truncated read, which would otherwise let every table check pass
  // vacuously.
  ASSERT_GT(table.size(), 30u);
  for (const Who& who : CHARACTERS) {
    SCOPED_TRACE(who.key);
    const ArchiveContents a = load(who);
    EXPECT_EQ(a.identifier, static_cast<std::uint32_t>(who.identifier));
    for (const RigRequirement& q : table) {
      // Rows can name one character; rows that do not apply to this key are skipped.
      if (!q.appliesTo(who.key)) continue;
      SCOPED_TRACE("numbers.txt:" + std::to_string(q.line) + " " + q.what);
      switch (q.kind) {
        case RigRequirement::Kind::Animation:
          EXPECT_NE(script(a, q.first), nullptr);
          break;
        case RigRequirement::Kind::Frames:
          // The frame range is inclusive at both ends.
          for (int f = q.first; f <= q.second; ++f) EXPECT_TRUE(imaged(a, f)) << "frame " << f;
          break;
        case RigRequirement::Kind::Pair:
          ASSERT_NE(script(a, q.first), nullptr);
          ASSERT_NE(script(a, q.second), nullptr);
          // Both scripts must exist and hold the same number of values.
          EXPECT_EQ(script(a, q.first)->size(), script(a, q.second)->size());
          break;
        case RigRequirement::Kind::StartAt: {
          const auto* v = script(a, q.first);
          ASSERT_NE(v, nullptr);
          // Here second is a script position, so its frame sits at value second + 1, which must
          // exist and have an image.
          ASSERT_LT(static_cast<std::size_t>(q.second) + 1, v->size());
          EXPECT_TRUE(imaged(a, (*v)[static_cast<std::size_t>(q.second) + 1]));
          break;
        }
        case RigRequirement::Kind::Twins:
          ASSERT_NE(script(a, q.first), nullptr);
          // Each frame of the script lies below q.second, its twin at f + COLOR_TWIN_OFFSET lies
          // at or above q.second, and that twin has an image.
          for (int f : frameEntries(*script(a, q.first))) {
            EXPECT_LT(f, q.second);
            EXPECT_GE(f + tools::COLOR_TWIN_OFFSET, q.second);
            EXPECT_TRUE(imaged(a, f + tools::COLOR_TWIN_OFFSET)) << "twin of " << f;
          }
          break;
      }
    }
    // Every frame a script names has an image.
    for (std::size_t n = 0; n < a.sequences.size(); ++n) {
      if (script(a, static_cast<int>(n)) == nullptr) continue;
      for (int f : frameEntries(*script(a, static_cast<int>(n)))) {
        EXPECT_TRUE(imaged(a, f)) << "animation " << n << " frame " << f;
      }
    }
    // The numbers the engine itself names, whatever the table says.
    const bool vesko = who.choice == CharacterChoice::Vesko;
    using namespace character;
    // These engine constants are checked even if the table leaves them out.
    for (int n : {ANIM_WALK, ANIM_RUN, ANIM_BALL, ANIM_FAST_BALL, ANIM_PUSH, ANIM_STAND,
                  ANIM_BALANCE, ANIM_LOOK_UP, ANIM_CROUCH, ANIM_CHARGE, ANIM_SKID, ANIM_SPRING}) {
      EXPECT_NE(script(a, n), nullptr) << "animation " << n;
    }
    const auto* standing = script(a, ANIM_STAND);
    ASSERT_NE(standing, nullptr);
    if (vesko) {
      for (int n : {ANIM_GET_UP, ANIM_GET_UP_LATE, ANIM_BALANCE_FAR, ANIM_BALANCE_BACK,
                    ANIM_BALANCE_BACK_FAR, ANIM_VESKO_TRANSFORM}) {
        EXPECT_NE(script(a, n), nullptr) << "animation " << n;
      }
      for (int n : SUPER_ANIMATION) EXPECT_NE(script(a, n), nullptr) << "super animation " << n;
      // The idle rule reads these script positions: both must be frames of the standing script.
      for (int pos : {IDLE_POSE_POSITION, IDLE_LATE_POSITION}) {
        // The bound check comes before the read, so a short standing script fails here rather than
        // reading past its end.
        ASSERT_LT(static_cast<std::size_t>(pos) + 1, standing->size());
        EXPECT_TRUE(imaged(a, (*standing)[static_cast<std::size_t>(pos) + 1]))
            << "standing position " << pos;
      }
      // Super walking frames must stay below the colour limit, and each must have an imaged twin
      // SUPER_COLOUR_OFFSET higher.
      for (int f : frameEntries(*script(a, ANIM_SUPER_WALK))) {
        EXPECT_LT(f, SUPER_COLOUR_LIMIT);
        EXPECT_TRUE(imaged(a, f + SUPER_COLOUR_OFFSET)) << "colour twin of " << f;
      }
    } else {
      for (int n : {ANIM_GLIDE, ANIM_DROP, ANIM_GLIDE_LANDING, ANIM_ROKKO_TRANSFORM}) {
        EXPECT_NE(script(a, n), nullptr) << "animation " << n;
      }
      const auto* balance = script(a, ANIM_BALANCE);
      ASSERT_NE(balance, nullptr);
      // ROKKO_BALANCE_START is a script position, checked with the same one-value offset as the
      // other positions.
      ASSERT_LT(static_cast<std::size_t>(ROKKO_BALANCE_START) + 1, balance->size());
      EXPECT_TRUE(imaged(a, (*balance)[static_cast<std::size_t>(ROKKO_BALANCE_START) + 1]));
      std::vector<int> fixed = {ROKKO_WALL_DROP_FRAME, ROKKO_SLIDE_FRAME};
      for (int f = ROKKO_CLIMB_FIRST; f <= ROKKO_CLIMB_LAST; ++f) fixed.push_back(f);
      fixed.insert(fixed.end(), std::begin(ROKKO_LEDGE_FRAMES), std::end(ROKKO_LEDGE_FRAMES));
      fixed.insert(fixed.end(), std::begin(ROKKO_GLIDE_FRAMES), std::end(ROKKO_GLIDE_FRAMES));
      for (int f : fixed) EXPECT_TRUE(imaged(a, f)) << "frame " << f;
    }
    // Every tumble frame the turn can pick, in all three mirroring cases.
    for (int b = 0; b < 256; ++b) {
      // Bytes 0..255 cover every turn the tumble can show. (b + 11) / 22 spans 0..12 and (b + 113)
      // / 22 spans 5..16, so tumbleFirstFrame + 0 through + 16 must all have images. For example,
      // byte 64 gives 75 / 22 = 3.
      EXPECT_TRUE(imaged(a, (b + 11) / 22 + who.tumbleFirstFrame)) << "tumble byte " << b;
      EXPECT_TRUE(imaged(a, (b + 113) / 22 + who.tumbleFirstFrame))
          << "turned-over tumble byte " << b;
    }
  }
}

// Lowest row with more than half coverage, as base pixels below the frame's anchor.
double lowestOpaqueRow(const ArchiveFrame& f) {
  // Rows are scanned bottom-up; y-- > 0 stops cleanly at zero for the unsigned index and runs no
  // rows when the height is 0. The result is the row's lower edge in base pixels. For example,
  // offset -60 and row 139 give (-60 + 140) / 4 = 20.
  for (std::uint32_t y = f.height; y-- > 0;) {
    for (std::uint32_t x = 0; x < f.width; ++x) {
      if (f.pixels[(std::size_t(y) * f.width + x) * 4 + 3] >= 128)
        return (f.imageOffset.y + y + 1) / 4.0;
    }
  }
  // A frame with no row above half alpha returns a value far from any ground line, so EXPECT_NEAR
  // fails on it.
  return -1000.0;
}

bool opaqueAtAnchor(const ArchiveFrame& f) {
  // The anchor sits at the negated image offset in image coordinates; an anchor outside the image
  // counts as not opaque.
  const int x = static_cast<int>(-f.imageOffset.x), y = static_cast<int>(-f.imageOffset.y);
  if (x < 0 || y < 0 || x >= static_cast<int>(f.width) || y >= static_cast<int>(f.height))
    return false;
  return f.pixels[(std::size_t(y) * f.width + std::size_t(x)) * 4 + 3] == 255;
}

TEST(CharacterArchives, StandingFeetAndTheBallRestOnTheGroundLine) {
  // Standing radius 20 and ball radius 15 (base pixels); the images are drawn 4 pixels to one.
  struct Case {
    int animation;
    double ground;
  };
  // Animations 5, 7 and 8 are checked against radius 20, and 2 and 3 against radius 15.
  const Case cases[] = {{5, 20.0}, {7, 20.0}, {8, 20.0}, {2, 15.0}, {3, 15.0}};
  for (const Who& who : CHARACTERS) {
    const ArchiveContents a = load(who);
    for (const Case& c : cases) {
      ASSERT_NE(script(a, c.animation), nullptr);
      for (int f : frameEntries(*script(a, c.animation))) {
        SCOPED_TRACE(std::string(who.key) + " animation " + std::to_string(c.animation) +
                     " frame " + std::to_string(f));
        // at() throws on a frame number past the end instead of reading beyond the vector.
        const ArchiveFrame& frame = a.frames.at(static_cast<std::size_t>(f));
        // The lowest covered row must lie within half a base pixel of the radius.
        EXPECT_NEAR(lowestOpaqueRow(frame), c.ground, 0.5);
        EXPECT_TRUE(opaqueAtAnchor(frame));
        // The origin must be exactly the negated image offset, which is the same point
        // opaqueAtAnchor tests.
        EXPECT_EQ(frame.origin.x.value(), -frame.imageOffset.x);
        EXPECT_EQ(frame.origin.y.value(), -frame.imageOffset.y);
      }
    }
  }
}

// The characters' own animation step over the real archives.
class RealArchiveAnimation : public testing::TestWithParam<Who> {
 protected:
  // Each test points the lab at the built archives, and TearDown passes an empty path after it.
  void SetUp() override { lab::useCharacterArchives(VESKORUN_BUILD_DIR); }
  void TearDown() override { lab::useCharacterArchives(""); }
};

TEST_P(RealArchiveAnimation, EveryScriptStaysInsideItselfAtEverySpeed) {
  const Who& who = GetParam();
  lab::LabSession s(lab::parseTerrain("p 0 800 F\np 1280 800 E\n"), who.choice, RealVec(300, 760));
  s.tick(0);
  Character& c = s.character();
  // This is null when the sprite set is not a GraphicsArchive, and the assertion stops the test
  // there.
  const auto* archive = dynamic_cast<const GraphicsArchive*>(c.spriteSet);
  ASSERT_NE(archive, nullptr);
  const bool vesko = who.choice == CharacterChoice::Vesko;
  for (std::uint32_t n = 0; n < archive->sequenceCount(); ++n) {
    const AnimationSequence* first = archive->sequence(n);
    // This uses the same threshold as script(): sequences under two values are not run.
    if (first == nullptr || first->count < 2) continue;
    // Speeds are in base units and are multiplied by SCALE. They straddle the walking and running
    // bands (5.5 against 6) and include speeds well beyond them.
    for (const float speed : {0.0f, 2.0f, 5.5f, 6.0f, 9.0f, 24.0f}) {
      for (const bool pushing : {false, true}) {
        for (const int super : {0, 1}) {
          SCOPED_TRACE(std::string(who.key) + " animation " + std::to_string(n) + " speed " +
                       std::to_string(speed) + (pushing ? " pushing" : "") +
                       (super ? " super" : ""));
          c.superForm = static_cast<std::uint8_t>(super);
          c.groundSpeed = speed * SCALE;
          c.flipAngle = Angle(0);
          c.flipType = 0;
          c.animation = static_cast<int>(n);
          // With -1 here, animate treats n as a new request instead of continuing whatever played
          // before.
          c.playingAnimation = -1;
          for (int tick = 0; tick < 300 && c.animation != -1; ++tick) {
            // PUSHING is set again on each tick because a new request clears it during animate.
            if (pushing) c.status |= PUSHING;
            c.animate();
            if (c.animation == -1) break;
            // Vesko in super form plays animations 0..8 through SUPER_ANIMATION, so the bounds are
            // checked against the substituted sequence.
            const int used = vesko && super && c.animation <= 8
                                 ? character::SUPER_ANIMATION[c.animation]
                                 : c.animation;
            const AnimationSequence* seq = archive->sequence(static_cast<std::uint32_t>(used));
            ASSERT_NE(seq, nullptr) << "animation " << used;
            ASSERT_GE(c.scriptPos, 0);
            // Because value 0 is not an entry, a valid position stays below count - 1.
            ASSERT_LT(static_cast<std::uint32_t>(c.scriptPos), seq->count - 1) << "tick " << tick;
            ASSERT_GE(c.frame, 0);
            ASSERT_LT(static_cast<std::size_t>(c.frame), archive->frameCount());
            ASSERT_TRUE(archive->frame(static_cast<std::size_t>(c.frame)).hasImage)
                << "frame " << c.frame;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothCharacters, RealArchiveAnimation, testing::ValuesIn(CHARACTERS),
                         [](const testing::TestParamInfo<Who>& info) {
                           return std::string(info.param.key);
                         });

}  // namespace
}  // namespace vk

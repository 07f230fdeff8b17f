// The bitmap font: the generated font archive agrees with the glyph tables, and text layout moves
// the pen as the face tables say (tabs, line feeds, spaces, skipped characters, 80-glyph batches).
#include "assets/bitmap_font.h"

#include <gtest/gtest.h>

#include <set>

namespace vk {
namespace {

const std::string FONT_PATH = std::string(VESKORUN_BUILD_DIR) + "/data/kpa/vkx_font.kpa";

class BitmapFontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new BitmapFont(FONT_PATH, programFontFaces().data(), font::FACE_COUNT);
    font_->sizeTextures(true);
    font_->computeGlyphTextureRects();
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }

  // All vertices of a layout, and the number of batches it was drawn in.
  static std::vector<TextVertex> layout(int face, const char16_t* text, int* batches = nullptr) {
    std::vector<TextVertex> all;
    int n = 0;
    EXPECT_TRUE(font_->layoutText(face, 100.0f, 50.0f, text, 0xFFFFFFFF,
                                  [&](std::span<const TextVertex> v) {
                                    ++n;
                                    all.insert(all.end(), v.begin(), v.end());
                                  }));
    if (batches) *batches = n;
    return all;
  }

  static BitmapFont* font_;
};

BitmapFont* BitmapFontTest::font_ = nullptr;

TEST_F(BitmapFontTest, ArchiveAndTablesAgree) {
  ASSERT_EQ(font_->frameCount(), 4u);
  EXPECT_EQ(font_->archiveIdentifier(), font::FONT_ARCHIVE_ID);
  EXPECT_EQ(font_->type, RESOURCE_BITMAP_FONT);
  for (int f = 0; f < font::FACE_COUNT; ++f) {
    SCOPED_TRACE(f);
    const ArchiveFrame& frame = font_->frame(static_cast<std::size_t>(f));
    ASSERT_TRUE(frame.hasImage);
    // Which characters use each glyph.
    std::vector<std::set<char16_t>> users(font::GLYPHS_PER_FACE);
    for (const auto& cls : font::CLASSES) {
      for (char16_t ch = cls.first; ch <= cls.last; ++ch) {
        const int g = font::glyphIndexOf(f, ch);
        ASSERT_GE(g, 0);
        ASSERT_LT(g, font::GLYPHS_PER_FACE);
        users[static_cast<std::size_t>(g)].insert(ch);
      }
    }
    for (int g = 0; g < font::GLYPHS_PER_FACE; ++g) {
      const GlyphRect& r = programFontFaces()[f].glyphs[static_cast<std::size_t>(g)];
      if (users[static_cast<std::size_t>(g)].empty()) continue;
      SCOPED_TRACE(g);
      ASSERT_GT(r.width, 0u);
      ASSERT_LE(r.x + r.width, frame.width);
      ASSERT_LE(r.y + r.height, frame.height);
      EXPECT_LE(r.height, programFontFaces()[f].lineHeight);
      bool inked = false;
      for (std::uint32_t y = r.y; y < r.y + r.height; ++y) {
        for (std::uint32_t x = r.x; x < r.x + r.width; ++x) {
          inked = inked || frame.pixels[(std::size_t(y) * frame.width + x) * 4 + 3] != 0;
        }
      }
      // Every glyph a character maps to shows: a shared one as the character the texts use.
      EXPECT_TRUE(inked);
    }
  }
  // Face 0: digits are glyphs 3-12 and letters 15-40.
  EXPECT_EQ(font::glyphIndexOf(0, u'0'), 3);
  EXPECT_EQ(font::glyphIndexOf(0, u'9'), 12);
  EXPECT_EQ(font::glyphIndexOf(0, u'A'), 15);
  EXPECT_EQ(font::glyphIndexOf(0, u'Z'), 40);
}

TEST_F(BitmapFontTest, FaceCountMustFitTheArchive) {
  for (int count : {0, 5}) {
    try {
      BitmapFont bad(FONT_PATH, programFontFaces().data(), count);
      ADD_FAILURE() << count;
    } catch (const ArchiveLoadError& e) {
      EXPECT_EQ(e.code, 0);
    }
  }
}

TEST_F(BitmapFontTest, TabStartsNumberOneTabRight) {
  const std::vector<TextVertex> v = layout(0, u"\t000123");
  ASSERT_EQ(v.size(), 36u);
  EXPECT_EQ(v[1].x, 100.0f + 160.0f - 0.5f);  // top-left corner of the first glyph
  EXPECT_EQ(v[1].y, 50.0f - 0.5f);
}

TEST_F(BitmapFontTest, PenMovesByTheFaceTables) {
  const FontFace& f0 = programFontFaces()[0];
  const GlyphRect& a = f0.glyphs[static_cast<std::size_t>(font::glyphIndexOf(0, u'A'))];
  struct Case {
    const char16_t* text;
    float secondGlyphX;  // pen x of the second glyph
    float secondGlyphY;
  };
  const float ax = static_cast<float>(a.width);
  const Case cases[] = {
      {u"AA", 100 + ax, 50},
      {u"A A", 100 + ax + 32, 50},
      {u"AbcA", 100 + ax, 50},               // lower case is skipped, pen unmoved
      {u"A\x00E9~A", 100 + ax, 50},          // so is anything outside the classes
      {u"\tA\nA", 100, 50 + 64},              // a line feed returns to x0, not to the tab stop
      {u"A\tA", 100 + ax + 160, 50},         // a tab advances by its width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.text).size());
    const std::vector<TextVertex> v = layout(0, c.text);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[7].x, c.secondGlyphX - 0.5f);
    EXPECT_EQ(v[7].y, c.secondGlyphY - 0.5f);
  }
}

TEST_F(BitmapFontTest, GlyphsAreTwoTrianglesWithTheirTextureCorners) {
  const int g = font::glyphIndexOf(3, u'7');
  const GlyphTextureRect& t = font_->glyphTextureRect(3, g);
  const std::vector<TextVertex> v = layout(3, u"7");
  ASSERT_EQ(v.size(), 6u);
  const float gw = (t.uR - t.uL) * static_cast<float>(font_->frame(3).textureWidth);
  const float gh = (t.vB - t.vT) * static_cast<float>(font_->frame(3).textureHeight);
  const float expected[6][4] = {{0, gh, t.uL, t.vB}, {0, 0, t.uL, t.vT}, {gw, gh, t.uR, t.vB},
                                {gw, 0, t.uR, t.vT}, {gw, gh, t.uR, t.vB}, {0, 0, t.uL, t.vT}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v[i].x, 100.0f + expected[i][0] - 0.5f);
    EXPECT_EQ(v[i].y, 50.0f + expected[i][1] - 0.5f);
    EXPECT_EQ(v[i].u, expected[i][2]);
    EXPECT_EQ(v[i].v, expected[i][3]);
    EXPECT_EQ(v[i].z, 0.0f);
    EXPECT_EQ(v[i].rhw, 1.0f);
    EXPECT_EQ(v[i].color, 0xFFFFFFFFu);
  }
}

TEST_F(BitmapFontTest, EightyOneGlyphsTakeTwoBatches) {
  struct Case {
    std::size_t glyphs;
    int batches;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{80, 1}, Case{81, 2}, Case{160, 2}}) {
    SCOPED_TRACE(c.glyphs);
    std::u16string text(c.glyphs, u'8');
    text.insert(text.begin() + static_cast<long>(c.glyphs / 2), u' ');  // spaces do not count
    int batches = 0;
    EXPECT_EQ(layout(1, text.c_str(), &batches).size(), c.glyphs * 6);
    EXPECT_EQ(batches, c.batches);
  }
  EXPECT_FALSE(font_->layoutText(4, 0, 0, u"A", 0, [](std::span<const TextVertex>) {}));
}

}  // namespace
}  // namespace vk

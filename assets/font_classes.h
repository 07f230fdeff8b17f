// The program font's fixed tables: the thirteen character classes and, per face, the pen
// advances and the offsets that turn a character code into a glyph index.
//
// Header-only so that the font tool, which draws the glyphs into those indices, shares it with the
// engine. Several classes of a face may share one glyph index.
#pragma once

#include <array>
#include <cstdint>

namespace vk::font {

inline constexpr int FACE_COUNT = 4;
inline constexpr int GLYPHS_PER_FACE = 47;
inline constexpr int CLASS_COUNT = 13;
inline constexpr std::uint32_t FONT_ARCHIVE_ID = 0xC58A615;

// A class is a range of character codes [first, last].
struct CharClass {
  char16_t first;
  char16_t last;
};

inline constexpr std::array<CharClass, CLASS_COUNT> CLASSES = {{
    {u'"', u'"'}, {u'\'', u'\''}, {u'(', u'('}, {u')', u')'}, {u'*', u'*'}, {u',', u','},
    {u'-', u'-'}, {u'.', u'.'}, {u'0', u'9'}, {u':', u':'}, {u';', u';'}, {u'A', u'Z'},
    {u'\u00A9', u'\u00A9'},
}};

struct FaceMetrics {
  std::uint32_t spaceWidth;
  std::uint32_t lineHeight;
  std::uint32_t tabWidth;
  std::array<int, CLASS_COUNT> offsets;
};

inline constexpr std::array<FaceMetrics, FACE_COUNT> FACE_METRICS = {{
    {32, 64, 160, {-33, -39, 3, 2, 1, -2, -43, -5, -45, -45, -45, -50, -127}},
    {64, 64, 320, {-34, 3, -39, -39, 1, -2, -3, -6, -45, -45, -17, -51, -128}},
    {64, 96, 320, {3, -2, -3, -4, -5, -7, -8, -9, -48, -21, -22, -54, -132}},
    {32, 32, 128, {4, -1, -2, -3, -42, -6, -7, -8, -47, -20, -21, -54, -132}},
}};

// The class of a character code, or -1 when it belongs to none (lower case letters included).
inline constexpr int classOf(char16_t ch) {
  for (int c = 0; c < CLASS_COUNT; ++c) {
    if (ch >= CLASSES[c].first && ch <= CLASSES[c].last) return c;
  }
  return -1;
}

// The glyph index of a character in a face, or -1 for characters outside the classes.
inline constexpr int glyphIndexOf(int face, char16_t ch) {
  const int c = classOf(ch);
  return c < 0 ? -1 : static_cast<int>(ch) + FACE_METRICS[face].offsets[c];
}

}  // namespace vk::font

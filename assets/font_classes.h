// The program font's fixed tables: the thirteen character classes and, per face, the pen
// advances and the offsets that turn a character code into a glyph index.
//
// Header-only so that the font tool, which draws the glyphs into those indices, shares it with the
// engine. Several classes of a face may share one glyph index; such a glyph shows one character
// (SHARED_GLYPHS), and texts drawn in that face keep the others out (showsAsWritten).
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

// Glyphs shared by several classes of a face, each drawn as the one character the game's texts
// use in that face. The other characters that map to it would show as this one.
struct SharedGlyph {
  int face;
  char16_t shows;
};

inline constexpr std::array<SharedGlyph, 5> SHARED_GLYPHS = {{
    {0, u','},  // also the copyright sign; the recruiting paragraph needs the comma
    {0, u'*'},  // also '(' and ')'
    {1, u','},  // also the apostrophe, '-' and ';'; the staff roll needs the comma
    {2, u'.'},  // every punctuation class but '"', and the copyright sign
    {3, u'.'},  // '"', the apostrophe, '(', ')', ',', '-', ':' and ';'
}};

// How many characters of the classes map to glyph g of a face.
inline constexpr int glyphUsers(int face, int g) {
  int users = 0;
  for (const CharClass& c : CLASSES) {
    for (char16_t ch = c.first; ch <= c.last; ++ch) users += glyphIndexOf(face, ch) == g ? 1 : 0;
  }
  return users;
}

// The character that the glyph of ch shows in a face: ch itself unless its glyph is shared and
// drawn as another character; -1 for characters outside the classes.
inline constexpr int shownCharacter(int face, char16_t ch) {
  const int g = glyphIndexOf(face, ch);
  if (g < 0) return -1;
  for (const SharedGlyph& s : SHARED_GLYPHS) {
    if (s.face == face && glyphIndexOf(face, s.shows) == g) return s.shows;
  }
  return ch;
}

// True when every glyph that several characters share names exactly one character to show, and
// nothing else is named.
inline constexpr bool sharedGlyphsComplete() {
  for (int face = 0; face < FACE_COUNT; ++face) {
    for (int g = 0; g < GLYPHS_PER_FACE; ++g) {
      int named = 0;
      for (const SharedGlyph& s : SHARED_GLYPHS) {
        named += s.face == face && glyphIndexOf(face, s.shows) == g ? 1 : 0;
      }
      if (named != (glyphUsers(face, g) > 1 ? 1 : 0)) return false;
    }
  }
  return true;
}
static_assert(sharedGlyphsComplete());

// True when a zero-terminated text drawn in the face shows every character as written: each is a
// space, tab or line feed, or belongs to a class and its glyph shows that character.
inline constexpr bool showsAsWritten(int face, const char16_t* text) {
  for (; *text != 0; ++text) {
    const char16_t ch = *text;
    if (ch == u' ' || ch == u'\t' || ch == u'\n') continue;
    if (shownCharacter(face, ch) != ch) return false;
  }
  return true;
}

}  // namespace vk::font

// Builds the program font's face table once, on first use.
#include "assets/font_faces.h"

namespace vk {

// Builds the face table once, on the first call, by copying each face's glyph rectangles from
// FONT_GLYPH_RECTS and its space, line and tab widths and class offsets from FACE_METRICS; every
// later call returns that same static table.
const std::array<FontFace, font::FACE_COUNT>& programFontFaces() {
  static const std::array<FontFace, font::FACE_COUNT> faces = [] {
    std::array<FontFace, font::FACE_COUNT> f{};
    for (int i = 0; i < font::FACE_COUNT; ++i) {
      for (int g = 0; g < font::GLYPHS_PER_FACE; ++g) f[i].glyphs[g] = FONT_GLYPH_RECTS[i][g];
      f[i].spaceWidth = font::FACE_METRICS[i].spaceWidth;
      f[i].lineHeight = font::FACE_METRICS[i].lineHeight;
      f[i].tabWidth = font::FACE_METRICS[i].tabWidth;
      f[i].offsets = font::FACE_METRICS[i].offsets;
    }
    return f;
  }();
  return faces;
}

}  // namespace vk

// BitmapFont: a graphics archive whose frames are font faces, plus the program's glyph tables.
//
// A text command draws a zero-terminated string of 16-bit characters with one face: tabs, line
// feeds and spaces move the pen, characters of the thirteen classes draw their glyph and advance
// by its width, everything else is skipped. Glyphs are emitted as two triangles each, in batches
// of at most 80 characters (480 vertices) through one shared buffer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "assets/font_faces.h"
#include "assets/graphics_archive.h"
#include "render/draw_command.h"

namespace vk {

using TextVertex = platform::TexturedVertex;

struct GlyphTextureRect {
  float uL = 0, vT = 0, uR = 0, vB = 0;
};

class BitmapFont : public GraphicsArchive {
 public:
  static constexpr int BATCH_CHARACTERS = 80;
  static constexpr int BATCH_VERTICES = BATCH_CHARACTERS * 6;

  // Loads the archive; throws ArchiveLoadError 0 when faceCount is 0 or exceeds the frames.
  BitmapFont(const std::string& path, const FontFace* faces, int faceCount);
  BitmapFont(ArchiveContents contents, const FontFace* faces, int faceCount);
  ~BitmapFont() override;

  // The archive's textures, then every face's glyph texture rectangles.
  bool createDeviceObjects() override;
  // The one shared buffer of 480 textured vertices.
  bool restoreDeviceObjects() override;
  void invalidateDeviceObjects() override;
  // Draws the command's text (textCommand) with face command.frame.
  void draw(const DrawCommand& command) override;

  int faceCount() const { return faceCount_; }
  const FontFace& face(int n) const { return faces_[n]; }

  // Glyph texture rectangles of every face from its frame's texture size (sizeTextures first).
  void computeGlyphTextureRects();
  const GlyphTextureRect& glyphTextureRect(int face, int glyph) const {
    return textureRects_[static_cast<std::size_t>(face)][static_cast<std::size_t>(glyph)];
  }

  // Lays out text with a face from the pen start (x0, y0). Each full batch of 480 vertices and the
  // final partial batch are handed to drawBatch. Returns false (and draws nothing) for a face
  // number not below the number of frames.
  using BatchSink = std::function<void(std::span<const TextVertex>)>;
  bool layoutText(int face, float x0, float y0, const char16_t* text, std::uint32_t packedColor,
                  const BatchSink& drawBatch) const;

 private:
  void checkFaces();

  platform::VertexBufferId sharedBuffer_ = 0;
  const FontFace* faces_;
  int faceCount_;
  std::vector<std::array<GlyphTextureRect, font::GLYPHS_PER_FACE>> textureRects_;
};

// A text command: pen start, face, tint mode and colour; scale (1, 1), no mirroring, no effect.
// The string must stay valid until the command has been drawn.
DrawCommand textCommand(BitmapFont* font, Vec2 pen, const char16_t* text, std::uint16_t face,
                        int tintMode, Color color);

}  // namespace vk

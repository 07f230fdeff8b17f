// Text layout of the bitmap font. Every pen step is single precision, as the glyph widths are
// recovered from texture coordinates: gw = (uR - uL) * texture width.
#include "assets/bitmap_font.h"

#include "core/data_paths.h"
#include "platform/platform.h"
#include "render/sprite_quad.h"

namespace vk {

// Errors from loading and from the face check are rethrown with the data file's path, so messages
// name the file.
BitmapFont::BitmapFont(const std::string& path, const FontFace* faces, int faceCount)
    : GraphicsArchive(path), faces_(faces), faceCount_(faceCount) {
  type = RESOURCE_BITMAP_FONT;
  try {
    checkFaces();
  } catch (ArchiveLoadError& error) {
    error.path = dataFile(path);
    throw;
  }
}

// A font built from parsed contents has no path to attach, so its errors carry an empty path.
BitmapFont::BitmapFont(ArchiveContents contents, const FontFace* faces, int faceCount)
    : GraphicsArchive(std::move(contents)), faces_(faces), faceCount_(faceCount) {
  type = RESOURCE_BITMAP_FONT;
  checkFaces();
}

BitmapFont::~BitmapFont() { invalidateDeviceObjects(); }

// The glyph rectangles are computed even when the base call reports failure. A face whose texture
// size is still 0 gets empty rectangles, so its glyphs take no width and draw nothing visible.
bool BitmapFont::createDeviceObjects() {
  const bool ok = GraphicsArchive::createDeviceObjects();
  computeGlyphTextureRects();
  return ok;
}

// One vertex buffer of BATCH_VERTICES is shared by all text drawn with this font. A second call
// keeps the existing buffer.
bool BitmapFont::restoreDeviceObjects() {
  if (sharedBuffer_ != 0) return true;
  sharedBuffer_ = platform::current().graphics().createVertexBuffer(platform::VertexFormat::Textured,
                                                                    BATCH_VERTICES);
  return sharedBuffer_ != 0;
}

// The buffer is released only while a platform is installed, but the id is cleared either way, so
// the next restore creates a new one.
void BitmapFont::invalidateDeviceObjects() {
  if (sharedBuffer_ != 0 && platform::installed()) {
    platform::current().graphics().releaseVertexBuffer(sharedBuffer_);
  }
  sharedBuffer_ = 0;
  GraphicsArchive::invalidateDeviceObjects();
}

void BitmapFont::draw(const DrawCommand& command) {
  const std::size_t face = command.frame;
  // The command's frame number is the face index. Nothing is drawn before both the face texture
  // and the shared buffer exist.
  if (frameCount() == 0 || face >= frameCount() || frame(face).texture == 0 || sharedBuffer_ == 0) {
    return;
  }
  platform::DrawState state;
  state.fill = platform::FillMode::Solid;
  state.cull = platform::CullMode::CounterClockwise;
  state.antialias = false;
  state.blend = frame(face).additive ? platform::BlendMode::Additive : platform::BlendMode::Normal;
  state.texture = frame(face).texture;
  platform::GraphicsPort& port = platform::current().graphics();
  const auto* text = reinterpret_cast<const char16_t*>(command.textPointer);
  layoutText(static_cast<int>(face), command.position.x, command.position.y, text,
             command.effectiveColor().toArgb(), [&](std::span<const TextVertex> v) {
               // Each batch is written into the shared buffer and drawn at once, three vertices
               // per triangle. A batch that cannot be written is skipped while the later ones are
               // still drawn.
               if (port.writeVertices(sharedBuffer_, v.data(), static_cast<int>(v.size()))) {
                 port.drawTriangles(sharedBuffer_, static_cast<int>(v.size() / 3), state);
               }
             });
}

// Only the pointer to the text is stored, not a copy. The scale is 1 and effectPass is -1.
DrawCommand textCommand(BitmapFont* font, Vec2 pen, const char16_t* text, std::uint16_t face,
                        int tintMode, Color color) {
  DrawCommand c;
  c.resource = font;
  c.position = pen;
  c.textPointer = reinterpret_cast<const char*>(text);
  c.frame = face;
  c.tintMode = tintMode;
  c.color = color;
  c.scale = Vec2(1.0f, 1.0f);
  c.effectPass = -1;
  return c;
}

void BitmapFont::checkFaces() {
  // Each face must have its own frame. A missing face table, a count of zero or more faces than
  // frames is thrown as OPEN_FAILED with a reason.
  if (faces_ == nullptr || faceCount_ <= 0 || static_cast<std::size_t>(faceCount_) > frameCount()) {
    throw ArchiveLoadError{kpa::OPEN_FAILED, {}, "fewer frames than the font has faces"};
  }
  // There is one zeroed rectangle row per face until computeGlyphTextureRects fills them once
  // textures exist.
  textureRects_.assign(static_cast<std::size_t>(faceCount_), {});
}

void BitmapFont::computeGlyphTextureRects() {
  for (int f = 0; f < faceCount_; ++f) {
    const ArchiveFrame& frame = this->frame(static_cast<std::size_t>(f));
    const float tw = static_cast<float>(frame.textureWidth);
    const float th = static_cast<float>(frame.textureHeight);
    for (int g = 0; g < font::GLYPHS_PER_FACE; ++g) {
      const GlyphRect& r = faces_[f].glyphs[static_cast<std::size_t>(g)];
      GlyphTextureRect& t = textureRects_[static_cast<std::size_t>(f)][static_cast<std::size_t>(g)];
      if (tw == 0.0f || th == 0.0f) {
        t = {};
        continue;
      }
      // Pixel coordinates become texture coordinates by dividing by the texture size. For example
      // a glyph at x=16 and 8 wide in a 256-wide texture gives uL 0.0625 and uR 0.09375, and
      // layoutText recovers the width as (0.09375 - 0.0625) * 256 = 8.
      t.uL = static_cast<float>(r.x) / tw;
      t.vT = static_cast<float>(r.y) / th;
      t.uR = static_cast<float>(r.x + r.width) / tw;
      t.vB = static_cast<float>(r.y + r.height) / th;
    }
  }
}

bool BitmapFont::layoutText(int face, float x0, float y0, const char16_t* text,
                            std::uint32_t packedColor, const BatchSink& drawBatch) const {
  if (face < 0 || static_cast<std::size_t>(face) >= frameCount() || face >= faceCount_ ||
      text == nullptr) {
    return false;
  }
  const FontFace& ff = faces_[face];
  const ArchiveFrame& frame = this->frame(static_cast<std::size_t>(face));
  const float tw = static_cast<float>(frame.textureWidth);
  const float th = static_cast<float>(frame.textureHeight);
  std::array<TextVertex, BATCH_VERTICES> batch;
  std::size_t used = 0;
  float x = x0, y = y0;
  for (const char16_t* p = text; *p != 0; ++p) {
    const char16_t ch = *p;
    if (ch == u'\t') {
      if (ff.tabWidth != 0) {
        const float tab = static_cast<float>(ff.tabWidth);
        // In exact arithmetic this is x + tab, measured from x0. For example x0=10, x=25, tab=32
        // gives (15/32 + 1) * 32 + 10 = 57.
        x = ((x - x0) / tab + 1.0f) * tab + x0;
      }
      continue;
    }
    if (ch == u'\n') {
      x = x0;
      y = y + static_cast<float>(ff.lineHeight);
      continue;
    }
    if (ch == u' ') {
      x = x + static_cast<float>(ff.spaceWidth);
      continue;
    }
    const int cls = font::classOf(ch);
    if (cls < 0) continue;
    // The character's class picks an offset from the face table. For example 'A' (65) with an
    // offset of -33 gives glyph 32, and characters with no class are skipped without moving the
    // pen.
    const int g = static_cast<int>(ch) + ff.offsets[static_cast<std::size_t>(cls)];
    if (g < 0 || g >= font::GLYPHS_PER_FACE) continue;  // a face table that does not cover it
    const GlyphTextureRect& t =
        textureRects_[static_cast<std::size_t>(face)][static_cast<std::size_t>(g)];
    const float gw = (t.uR - t.uL) * tw;
    const float gh = (t.vB - t.vT) * th;
    // Positions sit half a pixel up and left so that texels map onto pixels, as for sprites.
    const float l = x - 0.5f, r = x + gw - 0.5f, top = y - 0.5f, bottom = y + gh - 0.5f;
    // Two triangles per glyph: left-bottom, left-top, right-bottom, then right-top, right-bottom,
    // left-top.
    const TextVertex quad[6] = {
        {l, bottom, 0, 1, packedColor, t.uL, t.vB}, {l, top, 0, 1, packedColor, t.uL, t.vT},
        {r, bottom, 0, 1, packedColor, t.uR, t.vB}, {r, top, 0, 1, packedColor, t.uR, t.vT},
        {r, bottom, 0, 1, packedColor, t.uR, t.vB}, {l, top, 0, 1, packedColor, t.uL, t.vT},
    };
    for (const TextVertex& v : quad) batch[used++] = v;
    // Quads are added six vertices at a time, so this test of a full batch needs BATCH_VERTICES to
    // be a multiple of six.
    if (used == batch.size()) {
      drawBatch(std::span<const TextVertex>(batch.data(), used));
      used = 0;
    }
    x = x + gw;
  }
  if (used != 0) drawBatch(std::span<const TextVertex>(batch.data(), used));
  // The result is true whenever face and text are valid, even for empty text. false means nothing
  // was laid out.
  return true;
}

}  // namespace vk

// Painting the editor's view of the stage.
#include "tools/editor/stage_view.h"

#include <GL/gl.h>
#include <cairo.h>

#include <time.h>

#include <chrono>

#include "tools/stages/stage_painter.h"

namespace vk::editor {

namespace {

// Returns the processor time used so far by the calling thread alone, in milliseconds: seconds
// times 1000 plus nanoseconds over 1e6, so 2 s and 500000 ns give 2000.5.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

}  // namespace

// The header declares palette_ before objects_, so palette_ is initialised first and
// drawObjectArchives reads the moved-in palette rather than the moved-from parameter.
StageView::StageView(tools::Palette palette)
    : palette_(std::move(palette)), objects_(tools::drawObjectArchives(palette_)) {}

// texture_ stays 0 until the first repaint, so a view that never repainted makes no GL call here.
StageView::~StageView() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

// Layers go bottom to top: the flat backdrop, the back picture, the object sprites, then the front
// picture scaled by frontAlpha. Each paint blends over the one before it. The returned wall time
// also covers the texture upload.
double StageView::repaint(const tools::StageDescription& stage, double frontAlpha) {
  const auto begin = std::chrono::steady_clock::now();
  const double cpuBegin = threadCpuMs();
  tools::StagePictures pictures;
  tools::paintStage(stage, palette_, pictures);
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tools::STAGE_WIDTH, tools::STAGE_HEIGHT);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.20, 0.22, 0.40);  // the preview's backdrop: the sky is not painted
  cairo_paint(cr);
  cairo_set_source_surface(cr, pictures.back, 0, 0);
  cairo_paint(cr);
  tools::drawObjectSprites(cr, stage, objects_);
  cairo_set_source_surface(cr, pictures.front, 0, 0);
  cairo_paint_with_alpha(cr, frontAlpha);
  cairo_destroy(cr);
  // The flush makes cairo finish writing its drawing to the surface's memory before the bytes are
  // read for the upload.
  cairo_surface_flush(s);

  // Opaque everywhere, so premultiplied and straight alpha are the same bytes (B, G, R, A).
  if (texture_ == 0) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The row length is given in pixels, stride / 4, because cairo may pad rows past width * 4
  // bytes. It is reset to 0 afterwards so later uploads do not inherit it.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, cairo_image_surface_get_stride(s) / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tools::STAGE_WIDTH, tools::STAGE_HEIGHT, 0, GL_BGRA,
               GL_UNSIGNED_BYTE, cairo_image_surface_get_data(s));
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  cairo_surface_destroy(s);
  // Kept for lastCpuMs. This span starts after and ends before the wall-clock span.
  cpuMs_ = threadCpuMs() - cpuBegin;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

}  // namespace vk::editor

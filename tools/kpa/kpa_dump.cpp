// kpa_dump: lists an archive's header, sequences and frames, and saves each image as a PNG.
//   kpa_dump ARCHIVE.kpa [PNG_DIR]
// Uses the engine's own parser, so what it shows is what the game loads.
#include <cairo.h>

#include <cstdio>
#include <string>

#include "assets/archive_parser.h"

// Exits with 2 on bad usage and 1 when the archive fails to load. It exits with 0 otherwise, even
// if some PNG files could not be written.
int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: kpa_dump ARCHIVE.kpa [PNG_DIR]\n");
    return 2;
  }
  vk::ArchiveContents a;
  try {
    a = vk::parseArchive(vk::readArchiveFile(argv[1]));
  } catch (const vk::ArchiveLoadError& e) {
    // Only the numeric code of the load error is printed.
    std::fprintf(stderr, "kpa_dump: %s: load failure %d\n", argv[1], e.code);
    return 1;
  }
  std::printf("identifier %u (0x%X)  single_position %d  reserved %u\n", a.identifier, a.identifier,
              a.singlePosition ? 1 : 0, a.reserved);
  for (std::size_t i = 0; i < a.sequences.size(); ++i) {
    std::printf("sequence %zu:", i);
    for (std::int16_t v : a.sequences[i].values) std::printf(" %d", v);
    std::printf("\n");
  }
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    const vk::ArchiveFrame& f = a.frames[i];
    std::printf("frame %zu: origin %g,%g  points %zu", i, f.origin.x.value(), f.origin.y.value(),
                f.collisionPoints.size());
    if (f.hasImage) {
      std::printf("  image %ux%u at %g,%g%s", f.width, f.height, f.imageOffset.x, f.imageOffset.y,
                  f.additive ? " additive" : "");
    }
    std::printf("\n");
    // Images are saved only when a PNG folder is given, and zero-sized images are skipped.
    if (argc == 3 && f.hasImage && f.width > 0 && f.height > 0) {
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(f.width), int(f.height));
      // cairo requires a flush before its pixel data is touched directly, and mark_dirty
      // afterwards.
      cairo_surface_flush(s);
      unsigned char* d = cairo_image_surface_get_data(s);
      const int stride = cairo_image_surface_get_stride(s);
      for (std::uint32_t y = 0; y < f.height; ++y) {
        for (std::uint32_t x = 0; x < f.width; ++x) {
          const std::uint8_t* p = &f.pixels[(std::size_t(y) * f.width + x) * 4];
          // Rows in the surface are stride bytes apart, which may be more than width*4, so the
          // destination is indexed with stride.
          unsigned char* q = d + std::size_t(y) * stride + x * 4;
          // cairo ARGB32 expects premultiplied colour, so each of B, G, R is scaled by alpha; a
          // value of 200 at alpha 128 becomes 25600/255 = 100.
          for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>(p[c] * p[3] / 255);
          q[3] = p[3];
        }
      }
      cairo_surface_mark_dirty(s);
      const std::string png = std::string(argv[2]) + "/frame" + std::to_string(i) + ".png";
      // A failed write is reported and the remaining frames are still processed.
      if (cairo_surface_write_to_png(s, png.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "kpa_dump: cannot write %s\n", png.c_str());
      }
      cairo_surface_destroy(s);
    }
  }
  return 0;
}

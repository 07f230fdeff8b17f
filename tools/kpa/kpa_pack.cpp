// kpa_pack: writes a graphics archive from a text manifest (tools/kpa/manifest.h).
//   kpa_pack MANIFEST OUTPUT.kpa
// Images may be raw ".WxH.bgra" files or PNG files (straight alpha after loading).
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "tools/kpa/manifest.h"

namespace {

// Paths ending in ".png" (case-sensitive) are decoded with cairo; any other path goes to
// loadRawImage.
void loadImage(const std::string& path, vk::tools::WriterFrame& frame) {
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) {
    vk::tools::loadRawImage(path, frame);
    return;
  }
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw std::runtime_error("cannot read PNG " + path);
  }
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const cairo_format_t format = cairo_image_surface_get_format(s);
  frame.width = static_cast<std::uint32_t>(w);
  frame.height = static_cast<std::uint32_t>(h);
  frame.pixels.assign(std::size_t(w) * h * 4, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // cairo keeps native-endian premultiplied ARGB: bytes B, G, R, A on little-endian machines.
      const unsigned char* p = data + std::size_t(y) * stride + std::size_t(x) * 4;
      std::uint8_t* q = &frame.pixels[(std::size_t(y) * w + x) * 4];
      // Surface formats other than ARGB32 are treated as fully opaque.
      const unsigned a = format == CAIRO_FORMAT_ARGB32 ? p[3] : 255;
      for (int c = 0; c < 3; ++c) {
        // Reverses cairo's premultiplication with rounding, clamped to 255. For colour 100 at
        // alpha 128: (25500 + 64) / 128 = 199. Fully transparent pixels become 0, which avoids
        // dividing by zero.
        q[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
      }
      q[3] = static_cast<std::uint8_t>(a);
    }
  }
  cairo_surface_destroy(s);
  frame.hasImage = true;
}

}  // namespace

// Exits with 2 on bad usage, 1 on any exception from reading the manifest, loading images or
// writing the file, and 0 on success.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kpa_pack MANIFEST OUTPUT.kpa\n");
    return 2;
  }
  try {
    // readManifest calls loadImage for each image= field it finds.
    const vk::tools::WriterArchive archive = vk::tools::readManifest(argv[1], loadImage);
    vk::tools::writeArchiveFile(archive, argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kpa_pack: %s\n", e.what());
    return 1;
  }
  return 0;
}

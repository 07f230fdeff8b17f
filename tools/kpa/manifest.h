// The packer's text manifest: one archive described line by line.
//
//   identifier 0xC58A615          archive identifier (decimal or 0x hex)
//   single_position 1             optional, default 0
//   reserved 0                    optional, default 0
//   frame [image=FILE] [origin=X,Y] [offset=X,Y] [additive=0|1] [points=FILE]
//   sequence V1 V2 ...            16-bit signed values; a bare "sequence" is empty
//
// '#' starts a comment. Paths are relative to the manifest's folder. Images are raw B,G,R,A files
// named "WxH" in their extension's place ("ring.24x16.bgra") or PNG when the caller supplies a
// loader. Point files hold "x y flags" per line. Every error names the file and line.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "tools/kpa/archive_writer.h"

namespace vk::tools {

class ManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads an image file into a frame's width, height and pixels; throws std::runtime_error with a
// reason (the manifest adds file and line).
using ImageLoader = std::function<void(const std::string& path, WriterFrame& frame)>;

// Reads raw ".WxH.bgra" files; anything else is refused.
void loadRawImage(const std::string& path, WriterFrame& frame);

WriterArchive readManifest(const std::string& path, const ImageLoader& loadImage = loadRawImage);

}  // namespace vk::tools

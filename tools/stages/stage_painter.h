// Drawing a stage's pictures and its review preview from its description with cairo.
//
// The back picture holds every chain marked picture=back, the front picture those marked
// picture=front (what passes in front of the characters). Fills come from the chain's material in
// the palette (MATERIAL_fill, MATERIAL_deep, MATERIAL_floor, MATERIAL_side, and MATERIAL_lip where
// the material has its own edge colour instead of the shared `lip`); the edge trim is drawn inside
// the solid, so the drawn surface lies exactly on the collision line.
#pragma once

#include <cairo.h>

#include <string>

#include "tools/kpa/archive_writer.h"
#include "tools/object_art/object_artwork.h"
#include "tools/stages/palette.h"
#include "tools/stages/stage_description.h"

namespace vk::tools {

constexpr int STAGE_WIDTH = 1280;
constexpr int STAGE_HEIGHT = 960;

struct StagePictures {
  cairo_surface_t* back = nullptr;   // 1280x960 ARGB32, premultiplied
  cairo_surface_t* front = nullptr;
  StagePictures() = default;
  StagePictures(const StagePictures&) = delete;
  StagePictures& operator=(const StagePictures&) = delete;
  ~StagePictures();
};

void paintStage(const StageDescription& stage, const Palette& palette, StagePictures& out);

// The stage archive: frame 0 the back picture with collision layer 0, frame 1 the front picture
// with layer 1, each cropped to what it draws and placed so that it is drawn at the stage origin.
WriterArchive stageArchive(const StageDescription& stage, const StagePictures& pictures);

// A PNG for review: both pictures, the collision lines with their side flags, chain ends, every
// object (with its sprite from `objects` at the build's scale, and its travel) and start position
// (starts as character-sized boxes of the build's scale).
void writePreview(const StageDescription& stage, const StagePictures& pictures,
                  const std::vector<NamedArchive>& objects, const std::string& path);

// The objects' sprites at their places (from `objects`, at the build's scale) and the lines the
// moving ones travel, as the preview draws them; the stage editor draws its view with it.
void drawObjectSprites(cairo_t* cr, const StageDescription& stage,
                       const std::vector<NamedArchive>& objects);

}  // namespace vk::tools

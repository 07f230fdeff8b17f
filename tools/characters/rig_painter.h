// Draws a character rig's pose with cairo: each part's shapes under its joint chain, a dark
// silhouette outline behind everything, fills lit from the rig's light direction in screen space
// (so a turned frame keeps its light), thin inner lines between parts. Also makes archive
// frames: the pose drawn at RIG_PIXELS per base pixel and cropped to its opaque pixels, with the
// image placed so that the character's centre is the frame's anchor. Depends on cairo and the
// archive writer's frame type.
#pragma once

#include <cairo.h>

#include <string>

#include "tools/characters/character_rig.h"
#include "tools/kpa/archive_writer.h"

namespace vk::tools {

struct PoseView {
  double x = 0, y = 0;         // where the centre lands, device pixels
  double pixels = RIG_PIXELS;  // device pixels per base pixel
  double rotate = 0;           // degrees, clockwise, about the centre
  bool flip = false;           // mirrored left-right
  std::string colorSet;
};

void paintPose(cairo_t* cr, const CharacterRig& rig, const RigPose& pose, const PoseView& view);

// The archive frame of a frame definition: cropped image, imageX/imageY placing the centre at
// the anchor, origin = the centre inside the image.
WriterFrame renderRigFrame(const CharacterRig& rig, const RigFrameDef& def);

}  // namespace vk::tools

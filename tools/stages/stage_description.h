// Stage descriptions: the one text from which a stage's two pictures and its two collision layers
// are made, so that art and terrain cannot drift apart.
//
// A description lists surfaces ("chains") in the order a runner's feet follow them, with the solid
// on the runner's right (screen coordinates, y down): floors left to right, right-hand walls bottom
// to top, ceilings right to left, left-hand walls top to bottom. The parser flattens arcs into
// whole-pixel points, gives every segment its side flags and checks the geometry; the painter
// (stage_painter.h) draws the pictures from the same points. docs/stages.md describes the format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::tools {

// Side bits of a collision point, as the engine reads them.
namespace SideFlags {
constexpr std::uint8_t CEILING = 0x01;
constexpr std::uint8_t FLOOR = 0x02;
constexpr std::uint8_t LEFT_WALL = 0x04;
constexpr std::uint8_t RIGHT_WALL = 0x08;
constexpr std::uint8_t CHAIN_END = 0x80;
}  // namespace SideFlags

struct StagePoint {
  int x = 0;  // screen pixels (the stage is drawn with its origin at the screen centre)
  int y = 0;
  std::uint8_t flags = 0;  // of the segment that starts here; CHAIN_END on a chain's last point
};

enum class Picture { Back, Front, None };
enum class Fill { Inside, Below, Above, Band, None };

struct StageChain {
  int line = 0;                 // where the chain starts in the description
  bool layers[2] = {true, false};  // whether collision layers 0 and 1 hold it
  Picture picture = Picture::Back;
  Fill fill = Fill::Below;
  int band = 24;                // thickness of Fill::Band, pixels
  std::string material = "earth";  // palette prefix of the fill and trim colours
  std::vector<StagePoint> points;  // the last one carries CHAIN_END
};

struct StagePlacement {
  int line = 0;
  std::string kind;  // class name of the stage object ("Bridge", "PathSwitcher", ...)
  int x = 0;
  int y = 0;
  std::uint32_t param = 0;
};

struct StageDescription {
  std::string name;           // archive file name without ".kpa"
  std::uint32_t identifier = 0;
  int scale = 2;              // the build's SCALE: collision and positions are in its pixels
  int scaleLine = 1;          // where `scale` stands (1 when it is left out)
  std::vector<StageChain> chains;
  std::vector<StagePlacement> starts;   // player 1, player 2 (character centres)
  std::vector<StagePlacement> objects;  // in creation order
  int music = 1;              // the track a played stage starts (`music N [DEMO]`)
  int demoMusic = 1;          // the track its attract demo starts
  std::string game;           // a game the stage runs ("lap"), or empty (`game NAME`)
  std::vector<std::string> archives;  // sprite archives loaded beyond the objects' (`archive NAME`)
};

// Parses a description; `source` names the file in messages. Throws std::runtime_error with
// "source:line: what" on malformed text and impossible geometry (a zero-length segment, a chain
// of one point, flags that contradict a segment's direction), on an object class the program does
// not have and on a parameter its object would refuse (stages/stage_object_kinds.h).
StageDescription parseStageDescription(const std::string& text, const std::string& source);
StageDescription loadStageDescription(const std::string& path);

// Why a program of this SCALE cannot play the stage, as "source:line: what", or an empty string
// when the description is written for that scale.
std::string stageScaleProblem(const StageDescription& stage, const std::string& source, int scale);

// The object sprite archives the stage loads, as the paths stages/stage_object_kinds.h holds, in
// its load order: those its objects draw from and those its `archive` lines name, each once.
std::vector<const char*> stageObjectArchives(const StageDescription& stage);

// The side flags a segment of this direction gets by default: the side whose running direction
// is nearest (exactly 45 degrees counts as floor or ceiling), plus the neighbouring side when the
// direction lies within 15 degrees of a side boundary, so that a runner finds the segment in both
// modes around a curve.
std::uint8_t defaultSideFlags(int dx, int dy);
// The sides a segment of this direction may carry: those within 60 degrees of its direction.
std::uint8_t allowedSideFlags(int dx, int dy);

// The collision points of one layer in stored order, relative to the stage origin (640, 480).
struct LayerPoint {
  float x = 0.0f;
  float y = 0.0f;
  std::uint8_t flags = 0;
};
std::vector<LayerPoint> layerPoints(const StageDescription& stage, int layer);

// The physics lab's terrain text for the stage: origin, both layers, path switchers, first start.
std::string labTerrainText(const StageDescription& stage);

}  // namespace vk::tools

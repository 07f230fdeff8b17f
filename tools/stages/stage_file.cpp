/*
 * Turns a description file into a FileStage the running program can install, with no archive on
 * disk: readDescription loads the text, parseStageDescription checks it, fileStageTables fills the
 * table row, the object placements, the sprite archives, the music and the game, and paintStage
 * with stageArchive produce the picture archive in memory. Every failure leaves buildStageFile as
 * a StageFileError in the form "path:line: what", so a caller needs to catch only that one type.
 */
#include "tools/stages/stage_file.h"

#include <cstdint>
#include <vector>

#include "core/constants.h"
#include "platform/regular_file.h"
#include "stages/lap_game.h"
#include "stages/stage_object_kinds.h"
#include "tools/kpa/archive_writer.h"
#include "tools/stages/palette.h"
#include "tools/stages/stage_painter.h"

namespace vk::tools {

namespace {

// Descriptions longer than this are not stage descriptions.
constexpr std::uint64_t kMaxDescriptionBytes = 4 * 1024 * 1024;

RealVec at(const StagePlacement& p) {
  return RealVec{static_cast<float>(p.x), static_cast<float>(p.y)};
}

std::string readDescription(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string failure;
  const platform::FileRead read = platform::readWholeFile(path, kMaxDescriptionBytes, bytes, failure);
  if (read == platform::FileRead::TooLarge) {
    throw StageFileError(path + ":1: longer than 4 MiB: not a stage description");
  }
  if (read != platform::FileRead::Ok) throw StageFileError(path + ":1: cannot be read: " + failure);
  return std::string(bytes.begin(), bytes.end());
}

// Parsed on first use and kept afterwards; if parsing throws, the static is not initialised and
// the next call parses again.
const Palette& palette() {
  static const Palette p = Palette::parse(stagePaletteText(), "content/palette.txt");
  return p;
}

}  // namespace

int programScale() { return static_cast<int>(SCALE); }

FileStage fileStageTables(const StageDescription& stage, const std::string& source,
                          const StageFileOptions& options) {
  const std::string wrongScale = stageScaleProblem(stage, source, options.scale);
  if (!wrongScale.empty()) throw StageFileError(wrongScale);
  FileStage out;
  out.source = source;
  const RealVec first = options.player1Start ? *options.player1Start : at(stage.starts[0]);
  // Without a second start, player 2 begins at player 1's described start; an overriding
  // player1Start moves only player 1.
  const RealVec second = stage.starts.size() > 1 ? at(stage.starts[1]) : at(stage.starts[0]);
  out.row = StageInfo{nullptr, RealVec{640.0f, 480.0f}, first, second, stage.identifier};
  for (const StagePlacement& p : stage.objects) {
    // The parser checked the class name.
    out.objects.push_back(StageObjectPlacement{*stageObjectKindNamed(p.kind), at(p), p.param});
  }
  out.objectArchives = stageObjectArchives(stage);
  out.music = static_cast<std::uint8_t>(stage.music);
  out.demoMusic = static_cast<std::uint8_t>(stage.demoMusic);
  out.game = stage.game == "lap" ? &LAP_GAME : nullptr;
  return out;
}

std::shared_ptr<const FileStage> buildStageFile(const std::string& path,
                                                const StageFileOptions& options) {
  StageDescription stage;
  try {
    stage = parseStageDescription(readDescription(path), path);
  } catch (const StageFileError&) {
    throw;
  } catch (const std::exception& e) {
    throw StageFileError(e.what());
  }
  auto out = std::make_shared<FileStage>(fileStageTables(stage, path, options));
  // Set only now that the FileStage has its final heap address, because the pointer refers to its
  // own source string; a pointer into the copy returned by fileStageTables would dangle.
  out->row.archivePath = out->source.c_str();
  try {
    StagePictures pictures;
    paintStage(stage, palette(), pictures);
    out->archive = writeArchive(stageArchive(stage, pictures));
  } catch (const std::exception& e) {
    throw StageFileError(path + ":1: the pictures cannot be painted: " + e.what());
  }
  return out;
}

}  // namespace vk::tools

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

const Palette& palette() {
  static const Palette p = Palette::parse(stagePaletteText(), "content/palette.txt");
  return p;
}

}  // namespace

int programScale() { return static_cast<int>(SCALE); }

FileStage fileStageTables(const StageDescription& stage, const std::string& source,
                          const StageFileOptions& options) {
  if (stage.scale != options.scale) {
    throw StageFileError(source + ":" + std::to_string(stage.scaleLine) + ": the description is for scale " + std::to_string(stage.scale) +
                         " (showcase" + std::to_string(stage.scale) + "x) and this program plays scale " +
                         std::to_string(options.scale) +
                         ": its coordinates and sizes are in another build's pixels");
  }
  FileStage out;
  out.source = source;
  const RealVec first = options.player1Start ? *options.player1Start : at(stage.starts[0]);
  const RealVec second = stage.starts.size() > 1 ? at(stage.starts[1]) : at(stage.starts[0]);
  out.row = StageInfo{nullptr, RealVec{640.0f, 480.0f}, first, second, stage.identifier};
  bool needed[STAGE_OBJECT_ARCHIVE_ORDER.size()] = {};
  for (const StagePlacement& p : stage.objects) {
    const StageObjectKind kind = *stageObjectKindNamed(p.kind);  // the parser checked the name
    out.objects.push_back(StageObjectPlacement{kind, at(p), p.param});
    const char* archive = stageObjectClass(kind).archivePath;
    for (std::size_t i = 0; i < STAGE_OBJECT_ARCHIVE_ORDER.size(); ++i) {
      if (archive == STAGE_OBJECT_ARCHIVE_ORDER[i]) needed[i] = true;
    }
  }
  for (std::size_t i = 0; i < STAGE_OBJECT_ARCHIVE_ORDER.size(); ++i) {
    if (needed[i]) out.objectArchives.push_back(STAGE_OBJECT_ARCHIVE_ORDER[i]);
  }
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

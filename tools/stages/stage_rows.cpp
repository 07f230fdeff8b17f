// stage_rows: the stage part of a build's stage table, written as C++ from the build's stage
// descriptions in their order (builds/<name>/stage_list.cmake). For each description: its row
// (archive, origin, starts, identifier), the sprite archives its objects draw from or its
// `archive` lines name, its objects in order, its music and its game. The build's hand-written
// table includes the output and adds what is not a stage's: the attract demo.
//
//   stage_rows OUT.h SCALE DESCRIPTION.stage...
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/stages/stage_description.h"

namespace {

using vk::tools::StageDescription;
using vk::tools::StagePlacement;

std::string hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", v);
  return text;
}

// A whole pixel as the table's float.
std::string vec(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "{%d.0f, %d.0f}", x, y);
  return text;
}

std::string tableSource(const std::vector<StageDescription>& stages) {
  std::ostringstream rows;
  std::ostringstream lists;
  std::ostringstream blocks;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const StageDescription& s = stages[i];
    const StagePlacement& second = s.starts.size() > 1 ? s.starts[1] : s.starts[0];
    rows << "    {\"data/kpa/" << s.name << ".kpa\", {640.0f, 480.0f}, "
         << vec(s.starts[0].x, s.starts[0].y) << ", " << vec(second.x, second.y) << ", "
         << hex(s.identifier) << "},\n";
    const std::string n = std::to_string(i);
    const std::vector<const char*> archives = vk::tools::stageObjectArchives(s);
    if (!archives.empty()) {
      lists << "const char* const kStage" << n << "Archives[] = {\n";
      for (const char* path : archives) lists << "    \"" << path << "\",\n";
      lists << "};\n";
    }
    if (!s.objects.empty()) {
      lists << "const StageObjectPlacement kStage" << n << "Objects[] = {\n";
      for (const StagePlacement& p : s.objects) {
        lists << "    {StageObjectKind::" << p.kind << ", " << vec(p.x, p.y) << ", " << hex(p.param)
              << "},\n";
      }
      lists << "};\n";
    }
    // The block's archive and object lists, or null where the stage has none.
    const auto list = [&](bool any, const char* what) {
      return any ? "kStage" + n + what : std::string("nullptr");
    };
    blocks << "    {" << list(!archives.empty(), "Archives") << ", " << archives.size() << ", "
           << list(!s.objects.empty(), "Objects") << ", " << s.objects.size() << ", " << s.music
           << ", " << s.demoMusic << ", " << (s.game == "lap" ? "&LAP_GAME" : "nullptr") << "},\n";
  }
  std::ostringstream out;
  out << "// The build's stages, made by tools/stages/stage_rows from its stage descriptions.\n"
      << "#pragma once\n\n#include \"stages/lap_game.h\"\n#include \"stages/stage_info.h\"\n\n"
      << "namespace vk {\nnamespace {\n\n"
      << "const StageInfo kStages[] = {\n" << rows.str() << "};\n\n"
      << lists.str() << "\nconst StageBlock kBlocks[] = {\n" << blocks.str() << "};\n\n"
      << "constexpr int kStageCount = " << stages.size() << ";\n\n"
      << "}  // namespace\n}  // namespace vk\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: stage_rows OUT.h SCALE DESCRIPTION.stage...\n");
    return 2;
  }
  try {
    const int scale = std::stoi(argv[2]);
    std::vector<StageDescription> stages;
    for (int i = 3; i < argc; ++i) {
      stages.push_back(vk::tools::loadStageDescription(argv[i]));
      const std::string wrongScale = vk::tools::stageScaleProblem(stages.back(), argv[i], scale);
      if (!wrongScale.empty()) throw std::runtime_error(wrongScale);
    }
    const std::string text = tableSource(stages);
    std::ofstream out(argv[1], std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error(std::string(argv[1]) + ": cannot write");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stage_rows: %s\n", e.what());
    return 1;
  }
  return 0;
}

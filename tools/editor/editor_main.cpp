// veskorun-editor: edits a stage description in a window (docs/stages.md, "The stage editor").
//   veskorun-editor FILE.stage [--scale N] [--script FILE] [--capture OUT.png] [--select WHAT N]
//                   [--size WxH]
// A file that does not exist starts a new stage of that name (at --scale, default 2), written
// when saved. --script runs lines of the editor's command language (edit_session.h) first;
// --script may be given more than once; --capture writes the window's first settled frame to a PNG
// and ends.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/editor/edit_session.h"
#include "tools/editor/editor_window.h"
#include "tools/stages/palette.h"

namespace vk::editor {
extern const char* const EDITOR_PALETTE;
}

namespace {

void usage() {
  std::fputs(
      "usage: veskorun-editor FILE.stage [--scale N] [--script FILE] [--capture OUT.png]\n"
      "                       [--select chain|point|object|start N] [--size WxH]\n"
      "Edits a stage description; a missing FILE starts a new stage (scale N, default 2).\n"
      "--script runs editor commands first (one per line: move-point, insert-point, add-object,\n"
      "undo, save, ...; docs/stages.md lists them); --capture writes the window to a PNG and\n"
      "ends. In the window, F5 plays the stage in the program of its scale.\n",
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vk::editor;
  std::string file;
  std::vector<std::string> scripts;
  WindowOptions options;
  int scale = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      usage();
      return 0;
    } else if (arg == "--scale" && hasValue) {
      scale = std::atoi(argv[++i]);
      if (scale < 1 || scale > 4) {
        std::fputs("veskorun-editor: --scale must be 1..4\n", stderr);
        return 2;
      }
    } else if (arg == "--script" && hasValue) {
      scripts.push_back(argv[++i]);
    } else if (arg == "--capture" && hasValue) {
      options.capture = argv[++i];
    } else if (arg == "--select" && i + 2 < argc) {
      options.select = std::string(argv[i + 1]) + " " + argv[i + 2];
      i += 2;
    } else if (arg == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) {
        std::fputs("veskorun-editor: --size takes WxH\n", stderr);
        return 2;
      }
    } else if (file.empty() && arg[0] != '-') {
      file = arg;
    } else {
      std::fprintf(stderr, "veskorun-editor: unknown argument '%s'\n", arg.c_str());
      usage();
      return 2;
    }
  }
  if (file.empty()) {
    usage();
    return 2;
  }
  try {
    EditSession session = EditSession::open(file, scale);
    for (const std::string& script : scripts) {
      std::ifstream in(script);
      if (!in) throw EditError(script + ": cannot read");
      std::stringstream text;
      text << in.rdbuf();
      session.runScript(text.str(), script);
    }
    const vk::tools::Palette palette = vk::tools::Palette::parse(EDITOR_PALETTE, "palette");
    return runEditorWindow(session, palette, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "veskorun-editor: %s\n", e.what());
    return 2;
  }
}

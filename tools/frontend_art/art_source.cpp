// Reads content/frontend/frontend.txt; every error names the file and line.
#include "tools/frontend_art/art_source.h"

#include <fstream>
#include <sstream>

#include "tools/common/source_text.h"

namespace vk::tools {

// A missing name throws instead of falling back to a default colour.
const ArtRgb& ArtSource::color(const std::string& name) const {
  auto it = colors.find(name);
  if (it == colors.end()) throw ArtSourceError("no colour named " + name);
  return it->second;
}

const std::string& ArtSource::text(const std::string& name) const {
  auto it = texts.find(name);
  if (it == texts.end()) throw ArtSourceError("no text named " + name);
  return it->second;
}

// Each line is one keyword: color, text or seed. Repeating a name overwrites the earlier entry.
// Without a seed line the seed stays 1.
ArtSource readArtSource(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ArtSourceError(path + ": cannot be read");
  ArtSource source;
  std::string line;
  int number = 0;
  const auto fail = [&](const std::string& reason) {
    throw ArtSourceError(path + ":" + std::to_string(number) + ": " + reason);
  };
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(withoutComment(line));
    std::string keyword;
    if (!(words >> keyword)) continue;
    if (keyword == "color") {
      std::string name, value;
      // The value must be "0x" followed by exactly six characters.
      if (!(words >> name >> value) || value.size() != 8 || value.rfind("0x", 0) != 0) {
        fail("expected: color NAME 0xRRGGBB");
      }
      std::uint32_t rgb = 0;
      try {
        rgb = static_cast<std::uint32_t>(std::stoul(value.substr(2), nullptr, 16));
      } catch (const std::exception&) {
        fail("bad colour value " + value);
      }
      // The channels are taken from the bits and scaled to 0..1: 0xFF8000 gives r 1.0, g 128/255 ≈
      // 0.502 and b 0.
      source.colors[name] = {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                             (rgb & 0xFF) / 255.0};
    } else if (keyword == "text") {
      std::string name, rest;
      if (!(words >> name)) fail("expected: text NAME WORDS...");
      // Takes the rest of the line after NAME, with leading blanks skipped and inner spaces kept.
      std::getline(words >> std::ws, rest);
      if (rest.empty()) fail("text " + name + " is empty");
      source.texts[name] = rest;
    } else if (keyword == "seed") {
      long long seed = 0;
      // Read as long long so that negative or oversized seeds are rejected rather than wrapped.
      if (!(words >> seed) || seed <= 0 || seed > 0x7FFFFFFF) fail("seed must be 1..2147483647");
      source.seed = static_cast<std::uint32_t>(seed);
    } else {
      fail("unknown keyword " + keyword);
    }
  }
  return source;
}

}  // namespace vk::tools

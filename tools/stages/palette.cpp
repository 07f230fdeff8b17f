// Reading the palette file.
#include "tools/stages/palette.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/common/source_text.h"

namespace vk::tools {

// Each line that still has words after comment stripping must be exactly "color NAME 0xRRGGBB".
// Every error is prefixed with source:line.
Palette Palette::parse(const std::string& text, const std::string& source) {
  Palette palette;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    std::istringstream words(withoutComment(raw));
    std::string command, name, value, extra;
    if (!(words >> command)) continue;
    const std::string where = source + ":" + std::to_string(line) + ": ";
    if (command != "color") throw std::runtime_error(where + "expected 'color NAME 0xRRGGBB'");
    if (!(words >> name >> value) || (words >> extra)) {
      throw std::runtime_error(where + "expected 'color NAME 0xRRGGBB'");
    }
    // The value must be exactly "0x" plus six hex digits, such as 0xFF8000. This rules out short
    // forms and longer forms.
    if (value.size() != 8 || value.compare(0, 2, "0x") != 0 ||
        value.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos) {
      throw std::runtime_error(where + "colour '" + value + "' is not 0xRRGGBB");
    }
    // A name defined twice is an error rather than an overwrite.
    if (palette.colors_.count(name) != 0) throw std::runtime_error(where + "'" + name + "' defined twice");
    const unsigned long v = std::stoul(value, nullptr, 16);
    // Each channel is taken by shifting and scaled to [0, 1]. For example, 0xFF8000 gives r=1,
    // g=128/255 ≈ 0.502 and b=0.
    palette.colors_[name] = {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
  }
  return palette;
}

Palette Palette::load(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error(path + ": cannot read");
  std::stringstream text;
  text << file.rdbuf();
  return parse(text.str(), path);
}

// Unlike std::map::operator[], this never inserts an entry. An unknown name throws.
Rgb Palette::operator[](const std::string& name) const {
  const auto it = colors_.find(name);
  if (it == colors_.end()) throw std::runtime_error("palette has no colour '" + name + "'");
  return it->second;
}

}  // namespace vk::tools

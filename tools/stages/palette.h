// The shared palette of the stage and object artwork: named colours read from a text file
// (content/palette.txt), one "color NAME 0xRRGGBB" per line, '#' starts a comment.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vk::tools {

struct Rgb {
  double r = 0;
  double g = 0;
  double b = 0;
};

class Palette {
 public:
  // Throws std::runtime_error with "file:line: what" on a malformed line.
  static Palette parse(const std::string& text, const std::string& source);
  static Palette load(const std::string& path);

  // Throws std::runtime_error naming the missing colour.
  Rgb operator[](const std::string& name) const;
  bool has(const std::string& name) const { return colors_.count(name) != 0; }

 private:
  std::map<std::string, Rgb> colors_;
};

}  // namespace vk::tools

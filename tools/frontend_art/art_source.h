// The front-end artwork's text source: named colours, named lines of text and the star seed.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

namespace vk::tools {

struct ArtRgb {
  double r = 0, g = 0, b = 0;
};

struct ArtSource {
  std::map<std::string, ArtRgb> colors;
  std::map<std::string, std::string> texts;
  std::uint32_t seed = 1;

  // Throws ArtSourceError naming the missing entry.
  const ArtRgb& color(const std::string& name) const;
  const std::string& text(const std::string& name) const;
};

class ArtSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ArtSourceError "file:line: reason".
ArtSource readArtSource(const std::string& path);

}  // namespace vk::tools

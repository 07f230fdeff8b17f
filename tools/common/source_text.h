// The line conventions every text source under content/ shares: '#' starts a comment that runs to
// the end of the line, and words are separated by blanks. Header-only, so each tool's library
// takes it without a link dependency.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace vk::tools {

// The line without its comment.
inline std::string withoutComment(const std::string& line) {
  return line.substr(0, line.find('#'));
}

// The words of the line before its comment; empty for a blank or comment-only line.
inline std::vector<std::string> sourceWords(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(withoutComment(line));
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

}  // namespace vk::tools

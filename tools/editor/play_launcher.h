// Playing the edited stage: the program runs as a child process on a copy of the description in
// a temporary folder, while the editor stays open; edits saved into the copy meanwhile reach the
// program, which reloads the stage.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vk::editor {

class PlayLauncher {
 public:
  ~PlayLauncher();

  // Writes the description to a temporary copy and returns its path.
  std::string prepare(const std::string& stageName, const std::string& text);
  // Writes the copy again (the program reloads it).
  void update(const std::string& text);
  // Starts the command line; throws std::runtime_error when it cannot be started.
  void start(const std::vector<std::string>& command);
  bool running() const { return child_ > 0; }
  // Once the program has ended: true, with its exit code and what it wrote on standard error;
  // the copy is removed.
  bool finished(int& exitCode, std::string& errors);

 private:
  void removeCopy();

  std::string folder_;
  std::string copy_;
  pid_t child_ = -1;
};

}  // namespace vk::editor

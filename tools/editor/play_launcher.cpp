// Starting and watching the program that plays the stage.
#include "tools/editor/play_launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vk::editor {

namespace {

void writeText(const std::string& path, const std::string& text) {
  // Written beside and renamed over the copy, so the program never reads half a file.
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open or write shows in the stream state at flush, and the throw leaves the copy as
    // it was.
    if (!out.flush()) throw std::runtime_error(part + ": cannot write");
  }
  std::filesystem::rename(part, path);
}

}  // namespace

// SIGTERM asks a running child to end, and waitpid then blocks until it has, so no zombie is left.
PlayLauncher::~PlayLauncher() {
  if (child_ > 0) {
    ::kill(child_, SIGTERM);
    ::waitpid(child_, nullptr, 0);
  }
  removeCopy();
}

std::string PlayLauncher::prepare(const std::string& stageName, const std::string& text) {
  removeCopy();
  const std::string pattern =
      std::filesystem::temp_directory_path().string() + "/veskorun-editor-XXXXXX";
  // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable NUL-terminated buffer
  // rather than the string's own data.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr)
    throw std::runtime_error(pattern + ": " + std::strerror(errno));
  folder_ = name.data();
  copy_ = folder_ + "/" + stageName + ".stage";
  writeText(copy_, text);
  return copy_;
}

void PlayLauncher::update(const std::string& text) {
  if (!copy_.empty()) writeText(copy_, text);
}

void PlayLauncher::start(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard error goes to errors.txt beside the copy, which finished reads back;
  // standard output is inherited.
  const std::string errors = folder_ + "/errors.txt";
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawn takes argv[0] as a path with no PATH search, and it returns its error number
  // rather than setting errno.
  const int result = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) throw std::runtime_error(command[0] + ": " + std::strerror(result));
  child_ = pid;
}

bool PlayLauncher::finished(int& exitCode, std::string& errors) {
  if (child_ <= 0) return false;
  int status = 0;
  // WNOHANG makes this a poll that returns 0 while the child still runs.
  if (::waitpid(child_, &status, WNOHANG) != child_) return false;
  child_ = -1;
  // A death by signal is reported shell-style, so SIGTERM, signal 15, gives 143.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(folder_ + "/errors.txt");
  std::stringstream text;
  text << in.rdbuf();
  errors = text.str();
  // After this, update writes nothing, so playing again needs prepare and a new folder.
  removeCopy();
  return true;
}

void PlayLauncher::removeCopy() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  folder_.clear();
  copy_.clear();
}

}  // namespace vk::editor

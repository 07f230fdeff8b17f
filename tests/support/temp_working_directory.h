// A fresh, empty working directory for the running test, named after it and the process; the
// previous working directory comes back and the folder is removed when it goes out of use.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace vk::testing_support {

class TempWorkingDirectory {
 public:
  // Makes the folder and enters it.
  void enter() {
    previous_ = std::filesystem::current_path();
    directory_ = std::filesystem::temp_directory_path() /
                 ("veskorun-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    std::filesystem::current_path(directory_);
  }

  // Returns to the previous working directory and removes the folder; nothing if never entered.
  void leave() {
    if (directory_.empty()) return;
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
    directory_.clear();
  }

  ~TempWorkingDirectory() { leave(); }

 private:
  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

}  // namespace vk::testing_support

// Test fixture: a headless platform installed in a fresh working directory.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace vk::testing_support {

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    directory_ = std::filesystem::temp_directory_path() /
                 ("veskorun-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    std::filesystem::current_path(directory_);
    os.videoPort.setIdleStep(platform::HeadlessSystem::kFreeRunStep);
    platform::install(&os);
  }
  void TearDown() override {
    platform::install(nullptr);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : os.systemPort.boxes) texts.push_back(box.caption + " | " + box.text);
    return texts;
  }

  platform::HeadlessPlatform os;

 private:
  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

}  // namespace vk::testing_support

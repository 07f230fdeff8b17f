// Test fixture: a headless platform installed in a fresh working directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "support/temp_working_directory.h"

namespace vk::testing_support {

class HeadlessRun : public ::testing::Test {
 protected:
  // The fresh directory is entered before the platform is installed.
  void SetUp() override {
    workingDirectory_.enter();
    os.videoPort.setIdleStep(platform::HeadlessSystem::kFreeRunStep);
    platform::install(&os);
  }
  // Undoes SetUp in reverse order: the platform is removed before the working directory is
  // restored.
  void TearDown() override {
    platform::install(nullptr);
    workingDirectory_.leave();
  }

  // One "caption | text" string per box the headless system recorded, in recording order.
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : os.systemPort.boxes) texts.push_back(box.caption + " | " + box.text);
    return texts;
  }

  platform::HeadlessPlatform os;

 private:
  // Its destructor calls leave() again, which does nothing after TearDown has cleared the path.
  TempWorkingDirectory workingDirectory_;
};

}  // namespace vk::testing_support

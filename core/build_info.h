// What each program's build folder supplies to the shared engine: its artwork scale (SCALE, in
// core/constants.h), its build number and the name pattern of its input recordings.
#pragma once

namespace vk {

struct BuildInfo {
  const char* programName;           // "showcase2x"
  int buildNumber;                   // 5942 .. 5945
  const char* recordingNamePattern;  // "Input Record 2X %s.VKR"
};

extern const BuildInfo BUILD;

}  // namespace vk

// Faults scheduled over a whole headless run, so that a run of the real program meets what the
// unit tests reach through the ports' switches: the device lost (and reset), a reset that fails,
// an input device that loses its input for a while, and a sound start that fails. The programs
// read a schedule from the environment variable VESKORUN_HEADLESS_FAULTS with --headless; tests
// parse and install one the same way. docs/architecture.md lists the syntax:
//
//   lose-device@T        the present after tick T reports the device lost; one second of clock
//                        later the device can be reset, and the reset succeeds
//   fail-reset@T         the same, but the reset fails
//   lose-pad@T+N         a game pad ("Headless Pad", attached from the start) reports lost input
//                        from tick T for N ticks
//   lose-keyboard@T+N    the keyboard reports lost input from tick T for N ticks
//   fail-sound           the sound output cannot be opened
//
// Items are separated by commas; T and N count ticks of 1/60 s of the run's clock from the moment
// the schedule is installed (before start-up).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace vk::platform {

struct HeadlessFault {
  enum class Kind { LoseDevice, FailReset, LosePad, LoseKeyboard, FailSound };
  Kind kind = Kind::FailSound;
  std::uint32_t tick = 0;
  std::uint32_t ticks = 0;  // how long an input device stays lost
};

inline constexpr const char* HEADLESS_FAULTS_VARIABLE = "VESKORUN_HEADLESS_FAULTS";
// The GUID of the pad that lose-pad attaches: sixteen printable bytes, so that a player file
// naming it can be written by any tool.
inline constexpr DeviceGuid HEADLESS_PAD_GUID = {'H', 'E', 'A', 'D', 'L', 'E', 'S', 'S',
                                                 '-', 'P', 'A', 'D', '-', '0', '0', '1'};

// Parses a schedule; false, with a reason naming the item, on anything else.
bool parseHeadlessFaults(const std::string& text, std::vector<HeadlessFault>& faults,
                         std::string& error);

// Installs the faults on a platform before start-up: the timed ones as actions on its clock.
void scheduleHeadlessFaults(HeadlessPlatform& os, const std::vector<HeadlessFault>& faults);

}  // namespace vk::platform

// The headless backend: no window, no GPU, no sound card. Time moves only when the caller says so
// (or by a fixed step each time the event queue is found empty), message boxes are answered from a
// script and recorded, and every port can be told to fail. Tests run the whole program on it, and
// the programs use it for --headless. Each port is a public member with its own knobs.
#pragma once

#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/headless/headless_input.h"
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_video.h"
#include "platform/platform.h"

namespace vk::platform {

class HeadlessPlatform final : public Platform {
 public:
  HeadlessSystem systemPort;
  HeadlessVideo videoPort{systemPort};
  HeadlessAudio audioPort;
  HeadlessInput inputPort;
  HeadlessDialogs dialogPort{systemPort};

  const char* name() const override { return "headless"; }
  System& system() override { return systemPort; }
  Display& display() override { return videoPort; }
  GraphicsPort& graphics() override { return videoPort; }
  AudioPort& audio() override { return audioPort; }
  InputPort& input() override { return inputPort; }
  DialogPort& dialogs() override { return dialogPort; }
};

}  // namespace vk::platform

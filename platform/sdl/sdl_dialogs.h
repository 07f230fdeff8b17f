// SDL dialogs: dialog templates drawn with Dear ImGui in a window and OpenGL context of their own.
#pragma once

#include "platform/dialog_port.h"

namespace vk::platform {

class SdlDialogs final : public DialogPort {
 public:
  std::unique_ptr<Dialog> open(const DialogTemplate&) override { return nullptr; }
};

}  // namespace vk::platform

// SDL system services: performance counter, sched_setaffinity pinning, mmap'd memory and message
// boxes drawn as dialogs of the program's own (platform/message_box_dialog.h).
#pragma once

#include "platform/system.h"

struct SDL_Window;

namespace vk::platform {
class SdlDialogs;
}

namespace vk::platform {

class SdlSystem final : public System {
 public:
  // The window that owns boxes marked ownedByMainWindow (may be null).
  void setOwner(SDL_Window* window) { owner_ = window; }
  // The dialogs that draw the boxes.
  void setDialogs(SdlDialogs* dialogs) { dialogs_ = dialogs; }

  std::uint64_t counterFrequency() override;
  std::uint64_t counter() override;
  bool pinThreadToLowestProcessor() override;
  void sleepMilliseconds(unsigned ms) override;
  void* reserveMemory(std::size_t bytes) override;
  void releaseMemory(void* memory, std::size_t bytes) override;
  BoxAnswer showMessageBox(const MessageBoxRequest& request) override;

 private:
  SDL_Window* owner_ = nullptr;
  SdlDialogs* dialogs_ = nullptr;
};

}  // namespace vk::platform

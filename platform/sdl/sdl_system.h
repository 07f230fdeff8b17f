// SDL system services: performance counter, sched_setaffinity pinning, mmap'd memory and
// SDL message boxes.
#pragma once

#include "platform/system.h"

struct SDL_Window;

namespace vk::platform {

class SdlSystem final : public System {
 public:
  // The window that owns boxes marked ownedByMainWindow (may be null).
  void setOwner(SDL_Window* window) { owner_ = window; }

  std::uint64_t counterFrequency() override;
  std::uint64_t counter() override;
  bool pinThreadToLowestProcessor() override;
  void sleepMilliseconds(unsigned ms) override;
  void* reserveMemory(std::size_t bytes) override;
  void releaseMemory(void* memory, std::size_t bytes) override;
  BoxAnswer showMessageBox(const MessageBoxRequest& request) override;

 private:
  SDL_Window* owner_ = nullptr;
};

}  // namespace vk::platform

// Browser system services: the clock (performance.now through emscripten_get_now, in
// microseconds), sleeping (emscripten_sleep: the page keeps running while the program waits),
// memory from the heap, message boxes as HTML overlays over the page, the main loop driven by the
// browser's event loop, and the settings storage (IndexedDB, synced after the program writes).
#pragma once

#include "platform/system.h"

namespace vk::platform {

class WebSystem final : public System {
 public:
  std::uint64_t counterFrequency() override { return 1000000; }
  std::uint64_t counter() override;
  // One thread, one processor as far as the program can tell.
  bool pinThreadToLowestProcessor() override { return true; }
  void sleepMilliseconds(unsigned ms) override;
  void* reserveMemory(std::size_t bytes) override;
  void releaseMemory(void* memory, std::size_t bytes) override;
  // Waits for the answer inside the browser's event loop (asyncify): the page stays responsive.
  BoxAnswer showMessageBox(const MessageBoxRequest& request) override;
  // Runs the passes from the browser's event loop, yielding after each pass that is Idle, and ends
  // the program with finish()'s code after the storage has been synced. Never returns.
  int runLoop(MainLoop& loop) override;
  void keepWrittenFiles() override;

  // While the page is hidden the game is paused (the display reports it minimised): the passes
  // then run ten times a second instead of continuously.
  void setPageHidden(bool hidden);

  // Writes the browser storage (settings, recordings) out to IndexedDB; calls the running loop's
  // persist() first when there is one. The page calls it when it is hidden or left.
  void persist();
};

// Starts writing the in-memory copy of the storage folder out to IndexedDB (asynchronous).
void syncBrowserStorage();

}  // namespace vk::platform

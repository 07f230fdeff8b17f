#include "platform/web/web_system.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>

namespace vk::platform {

namespace {

// Message boxes: the overlay is made and answered by web_host.js; the answer is polled while the
// program sleeps. The answer codes are BoxAnswer's.
EM_JS(void, vk_box_show, (const char* caption, const char* text, int icon, int yesNo, int defaultYes), {
  Module.vkHost.showBox(UTF8ToString(caption), UTF8ToString(text), icon, yesNo != 0, defaultYes != 0);
});
EM_JS(int, vk_box_answer, (), { return Module.vkHost.boxAnswer(); });
EM_JS(void, vk_storage_sync, (), { Module.vkHost.syncStorage(); });

constexpr unsigned kAnswerPollMs = 16;
constexpr int kHiddenPassMs = 100;

MainLoop* g_loop = nullptr;
WebSystem* g_system = nullptr;

void runPasses(void* arg) {
  auto* loop = static_cast<MainLoop*>(arg);
  LoopPass pass = LoopPass::Busy;
  while (pass == LoopPass::Busy) pass = loop->pass();
  if (pass != LoopPass::Ended) return;
  emscripten_cancel_main_loop();
  const int code = loop->finish();
  g_loop = nullptr;
  syncBrowserStorage();
  emscripten_force_exit(code);
}

// The page is being left: the program ends without any further call, so whatever must survive is
// written now. (Hiding the page does the same: see WebDisplay.)
const char* onBeforeUnload(int, const void*, void*) {
  if (g_system != nullptr) g_system->persist();
  return nullptr;  // no question to the player
}

}  // namespace

void syncBrowserStorage() { vk_storage_sync(); }

void WebSystem::keepWrittenFiles() { syncBrowserStorage(); }

std::uint64_t WebSystem::counter() {
  return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
}

void WebSystem::sleepMilliseconds(unsigned ms) { emscripten_sleep(ms); }

void* WebSystem::reserveMemory(std::size_t bytes) { return std::calloc(1, bytes); }

void WebSystem::releaseMemory(void* memory, std::size_t) { std::free(memory); }

BoxAnswer WebSystem::showMessageBox(const MessageBoxRequest& request) {
  vk_box_show(request.caption.c_str(), request.text.c_str(), static_cast<int>(request.icon),
              request.buttons == BoxButtons::YesNo ? 1 : 0,
              request.defaultAnswer == BoxAnswer::Yes ? 1 : 0);
  for (;;) {
    const int answer = vk_box_answer();
    if (answer >= 0) return static_cast<BoxAnswer>(answer);
    emscripten_sleep(kAnswerPollMs);
  }
}

int WebSystem::runLoop(MainLoop& loop) {
  g_loop = &loop;
  g_system = this;
  emscripten_set_beforeunload_callback(nullptr, &onBeforeUnload);
  // One pass (or a burst of Busy ones) per turn of the browser's event loop, scheduled like
  // setImmediate: the loop polls as often as the native one does, so a tick starts within a
  // fraction of a millisecond of falling due, and the browser draws and delivers input between
  // turns. Ticking on animation frames instead would drop a tick whenever a frame came a hair
  // early, and timeouts are clamped to 4 ms: both would add lateness to the tick clock.
  // The first pass is scheduled by a timeout (an fps given), not an animation frame: a page that
  // is not being drawn (hidden, headless) gets no animation frames and would never start.
  emscripten_set_main_loop_arg(&runPasses, &loop, 1000, EM_FALSE);
  emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  emscripten_exit_with_live_runtime();
  return 0;  // not reached
}

void WebSystem::setPageHidden(bool hidden) {
  if (g_loop == nullptr) return;
  if (hidden) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kHiddenPassMs);
  else emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

void WebSystem::persist() {
  if (g_loop != nullptr) g_loop->persist();
  std::fflush(nullptr);  // an open recording's buffered records reach the file system
  syncBrowserStorage();
}

}  // namespace vk::platform

// Operating-system services: the high-resolution counter, sleeping, thread pinning, the object
// heap's memory, message boxes and the driver of the program's main loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vk::platform {

enum class BoxIcon { None, Error, Warning, Question, Information };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No, Failed };

// One message box. The engine relies on: caption, text, icon, the button set and which button is
// the default (Enter), and whether the main window owns it (a box without an owner is task-modal
// over the whole program).
struct MessageBoxRequest {
  std::string caption;
  std::string text;
  BoxIcon icon = BoxIcon::Error;
  BoxButtons buttons = BoxButtons::Ok;
  BoxAnswer defaultAnswer = BoxAnswer::Ok;
  bool ownedByMainWindow = false;
  bool topmost = false;
};

// What one pass of the main loop did: it will have more to do at once (an event was handled), it
// found nothing to do until time passes or an event arrives, or the loop has ended.
enum class LoopPass { Busy, Idle, Ended };

// The program's main loop as the platform drives it.
class MainLoop {
 public:
  virtual ~MainLoop() = default;
  // One pass: handles one pending event, or runs at most one tick.
  virtual LoopPass pass() = 0;
  // Called once after a pass reported Ended; returns the program's exit code.
  virtual int finish() = 0;
  // The host may end the program without warning from now on (a browser page being hidden or
  // left): write what must survive (settings) now. The loop goes on afterwards.
  virtual void persist() {}
};

class System {
 public:
  virtual ~System() = default;
  // Counts per second of the high-resolution counter; 0 when the machine has none.
  virtual std::uint64_t counterFrequency() = 0;
  // The current count. Monotonic.
  virtual std::uint64_t counter() = 0;
  // Pins the calling thread to the lowest-numbered processor it may run on. False if refused.
  virtual bool pinThreadToLowestProcessor() = 0;
  virtual void sleepMilliseconds(unsigned ms) = 0;
  // Zero-filled, readable and writable memory, or nullptr if the system refuses.
  virtual void* reserveMemory(std::size_t bytes) = 0;
  virtual void releaseMemory(void* memory, std::size_t bytes) = 0;
  // Shows a modal box and blocks until it is answered. Failed when it cannot be shown.
  virtual BoxAnswer showMessageBox(const MessageBoxRequest& request) = 0;
  // Runs the main loop until it ends and returns finish()'s exit code. Natively a plain loop that
  // never waits between passes. A host that owns the event loop (the browser) instead runs the
  // passes from its own loop, yielding whenever a pass is Idle, and ends the program itself after
  // finish(): there the call never returns, so what the loop uses must not live on the caller's
  // stack.
  virtual int runLoop(MainLoop& loop) {
    while (loop.pass() != LoopPass::Ended) {
    }
    return loop.finish();
  }
  // The program has written a file the player expects to find again (a save state): a host whose
  // files live in memory until copied out (the browser's storage) copies them now. Natively the
  // file is already on disk.
  virtual void keepWrittenFiles() {}
};

}  // namespace vk::platform

// Operating-system services: the high-resolution counter, sleeping, thread pinning, the object
// heap's memory and message boxes.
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
};

}  // namespace vk::platform

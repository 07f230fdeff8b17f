#include "platform/sdl/sdl_system.h"

#include <SDL.h>
#include <sched.h>
#include <sys/mman.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/message_box_dialog.h"
#include "platform/sdl/sdl_dialogs.h"

namespace vk::platform {

std::uint64_t SdlSystem::counterFrequency() { return SDL_GetPerformanceFrequency(); }

std::uint64_t SdlSystem::counter() { return SDL_GetPerformanceCounter(); }

bool SdlSystem::pinThreadToLowestProcessor() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return false;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      return sched_setaffinity(0, sizeof(one), &one) == 0;
    }
  }
  return false;
}

void SdlSystem::sleepMilliseconds(unsigned ms) { SDL_Delay(ms); }

void* SdlSystem::reserveMemory(std::size_t bytes) {
  // Anonymous mappings are zero-filled.
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void SdlSystem::releaseMemory(void* memory, std::size_t bytes) {
  if (memory != nullptr) munmap(memory, bytes);
}

BoxAnswer SdlSystem::showMessageBox(const MessageBoxRequest& request) {
  // Drawn in a window of this process, the box ends with the program, and a request to end the
  // program (SIGTERM arrives as SDL_QUIT) closes it and is passed on to the main loop.
  if (dialogs_ != nullptr) {
    dialogs_->quitSeen = false;
    const BoxAnswer answer = runMessageBoxDialog(*dialogs_, request);
    if (dialogs_->quitSeen) {
      dialogs_->quitSeen = false;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      return BoxAnswer::Failed;
    }
    if (answer != BoxAnswer::Failed) return answer;
  }
  // Without a GL context for the dialog, SDL's own box (on X11 drawn by a helper process).
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if (request.icon == BoxIcon::Error) flags = SDL_MESSAGEBOX_ERROR;
  if (request.icon == BoxIcon::Warning) flags = SDL_MESSAGEBOX_WARNING;

  std::vector<SDL_MessageBoxButtonData> buttons;
  auto add = [&](BoxAnswer answer, const char* text, bool escape) {
    Uint32 buttonFlags = 0;
    if (answer == request.defaultAnswer) buttonFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (escape) buttonFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back({buttonFlags, static_cast<int>(answer), text});
  };
  if (request.buttons == BoxButtons::YesNo) {
    add(BoxAnswer::Yes, "Yes", false);
    add(BoxAnswer::No, "No", true);
  } else {
    add(BoxAnswer::Ok, "OK", true);
  }
  // The texts use CR LF line breaks; SDL wants plain LF.
  std::string text;
  for (char c : request.text)
    if (c != '\r') text += c;

  SDL_MessageBoxData data{};
  data.flags = flags;
  data.window = request.ownedByMainWindow ? owner_ : nullptr;
  data.title = request.caption.c_str();
  data.message = text.c_str();
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  int hit = -1;
  if (SDL_ShowMessageBox(&data, &hit) != 0) {
    // A box that cannot be shown still says what it had to say.
    std::fprintf(stderr, "%s %s\n", request.caption.c_str(), text.c_str());
    return BoxAnswer::Failed;
  }
  if (hit < 0) return BoxAnswer::Failed;
  return static_cast<BoxAnswer>(hit);
}

}  // namespace vk::platform

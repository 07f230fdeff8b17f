// SDL2 + OpenGL 3.3 core implementation of the platform contract.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_dialogs.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_video.h"

namespace vk::platform {

namespace {

class SdlPlatform final : public Platform {
 public:
  SdlPlatform() { system_.setDialogs(&dialogs_); }
  ~SdlPlatform() override {
    // Ports go first (members are destroyed after this body): close them explicitly, then SDL.
    audio_.close();
    input_.stop();
    video_.destroyWindow();
  }

  const char* name() const override { return "sdl"; }
  System& system() override { return system_; }
  Display& display() override { return video_; }
  GraphicsPort& graphics() override { return video_; }
  AudioPort& audio() override { return audio_; }
  InputPort& input() override { return input_; }
  DialogPort& dialogs() override { return dialogs_; }

 private:
  SdlSystem system_;
  SdlVideo video_{system_};
  SdlAudio audio_;
  SdlInput input_;
  SdlDialogs dialogs_;
};

}  // namespace

std::unique_ptr<Platform> createSdlPlatform(std::string& error) {
  // The window manager's close button must not end the program behind the game's back.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SdlPlatform>();
}

void shutdownSdl() { SDL_Quit(); }

SDL_Window* sdlMainWindow(Platform& sdlPlatform) {
  return static_cast<SdlVideo&>(sdlPlatform.display()).window();
}

}  // namespace vk::platform

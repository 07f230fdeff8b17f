// SDL2 + OpenGL 3.3 core implementation of the platform contract.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <sched.h>
#include <sys/mman.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <deque>
#include <vector>

#include "platform/audio_port.h"
#include "platform/dialog_port.h"
#include "platform/display.h"
#include "platform/graphics_port.h"
#include "platform/input_port.h"
#include "platform/system.h"

namespace vk::platform {

namespace {

class SdlPlatform final : public Platform, System, Display, GraphicsPort, AudioPort, InputPort,
                          DialogPort {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() override {
    releaseDevice();
    close();
    destroyWindowNow();
    SDL_Quit();
  }

  const char* name() const override { return "sdl"; }
  System& system() override { return *this; }
  Display& display() override { return *this; }
  GraphicsPort& graphics() override { return *this; }
  AudioPort& audio() override { return *this; }
  InputPort& input() override { return *this; }
  DialogPort& dialogs() override { return *this; }

  // ---- System ---------------------------------------------------------------------------
  std::uint64_t counterFrequency() override { return SDL_GetPerformanceFrequency(); }
  std::uint64_t counter() override { return SDL_GetPerformanceCounter(); }

  bool pinThreadToLowestProcessor() override {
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

  void sleepMilliseconds(unsigned ms) override { SDL_Delay(ms); }

  void* reserveMemory(std::size_t bytes) override {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
  }
  void releaseMemory(void* memory, std::size_t bytes) override {
    if (memory != nullptr) munmap(memory, bytes);
  }

  BoxAnswer showMessageBox(const MessageBoxRequest& request) override {
    Uint32 flags = 0;
    switch (request.icon) {
      case BoxIcon::Error: flags = SDL_MESSAGEBOX_ERROR; break;
      case BoxIcon::Warning: flags = SDL_MESSAGEBOX_WARNING; break;
      default: flags = SDL_MESSAGEBOX_INFORMATION; break;
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    auto add = [&](BoxAnswer answer, const char* text) {
      Uint32 buttonFlags = 0;
      if (answer == request.defaultAnswer) buttonFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      if (answer == BoxAnswer::No || (request.buttons == BoxButtons::Ok))
        buttonFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      buttons.push_back({buttonFlags, static_cast<int>(answer), text});
    };
    if (request.buttons == BoxButtons::YesNo) {
      add(BoxAnswer::Yes, "Yes");
      add(BoxAnswer::No, "No");
    } else {
      add(BoxAnswer::Ok, "OK");
    }
    // The boxes use Windows line breaks in their texts; SDL wants plain ones.
    std::string text;
    for (char c : request.text)
      if (c != '\r') text += c;
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = request.ownedByMainWindow ? window_ : nullptr;
    data.title = request.caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int hit = -1;
    if (SDL_ShowMessageBox(&data, &hit) != 0 || hit < 0) return BoxAnswer::Failed;
    return static_cast<BoxAnswer>(hit);
  }

  // ---- Display --------------------------------------------------------------------------
  bool createWindow(int width, int height) override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    return window_ != nullptr;
  }

  void destroyWindow() override {
    if (window_ == nullptr) return;
    destroyWindowNow();
    queue_.push_back(Event{EventType::Destroyed});
  }

  bool hasWindow() const override { return window_ != nullptr; }

  void setCaption(const std::string& text) override {
    caption_ = text;
    if (window_ != nullptr) SDL_SetWindowTitle(window_, text.c_str());
  }
  std::string caption() const override { return caption_; }

  bool pollEvent(Event& event) override {
    if (!queue_.empty()) {
      event = queue_.front();
      queue_.pop_front();
      return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (translate(e, event)) return true;
    }
    return false;
  }

  bool waitEvent(Event& event) override {
    if (!queue_.empty()) return pollEvent(event);
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
      if (translate(e, event)) return true;
    }
    return false;
  }

  void postEvent(const Event& event) override { queue_.push_back(event); }

  // ---- GraphicsPort ---------------------------------------------------------------------
  DeviceResult createDevice(const DeviceParams& params) override {
    if (window_ == nullptr) return DeviceResult::InvalidCall;
    if (context_ == nullptr) {
      context_ = SDL_GL_CreateContext(window_);
      if (context_ == nullptr) return DeviceResult::NotAvailable;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // vsync is asked for; where the driver refuses (Xvfb), ticks are timed by the counter anyway.
    if (params.vsync) SDL_GL_SetSwapInterval(1);
    applyMode(params);
    params_ = params;
    SDL_ShowWindow(window_);
    return DeviceResult::Ok;
  }

  void releaseDevice() override {
    if (context_ == nullptr) return;
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }

  bool hasDevice() const override { return context_ != nullptr; }

  // An OpenGL context is not lost the way a Direct3D 9 device is.
  DeviceState testDevice() override { return DeviceState::Ready; }

  DeviceResult resetDevice(const DeviceParams& params) override {
    if (context_ == nullptr) return DeviceResult::InvalidCall;
    applyMode(params);
    params_ = params;
    return DeviceResult::Ok;
  }

  void clear(std::uint32_t argb) override {
    if (context_ == nullptr) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f,
                 static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  DeviceResult present() override {
    if (context_ == nullptr) return DeviceResult::InvalidCall;
    SDL_GL_SwapWindow(window_);
    return DeviceResult::Ok;
  }

  // OpenGL 3.3 core samples textures of any size.
  bool needsPowerOfTwoTextures() const override { return false; }
  bool hasPixelShaders() const override { return true; }

  // ---- AudioPort ------------------------------------------------------------------------
  bool open(int sampleRate) override {
    if (audioDevice_ != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void*, Uint8* stream, int len) { SDL_memset(stream, 0, len); };
    SDL_AudioSpec have{};
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audioDevice_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_PauseAudioDevice(audioDevice_, 0);
    audioPaused_ = false;
    return true;
  }
  void close() override {
    if (audioDevice_ == 0) return;
    SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool isOpen() const override { return audioDevice_ != 0; }
  void setPaused(bool paused) override {
    audioPaused_ = paused;
    if (audioDevice_ != 0) SDL_PauseAudioDevice(audioDevice_, paused ? 1 : 0);
  }
  bool paused() const override { return audioPaused_; }

  // ---- InputPort ------------------------------------------------------------------------
  bool start() override { return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0; }
  void stop() override { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }
  bool enumerate(std::vector<InputDeviceInfo>& devices) override {
    devices.clear();
    InputDeviceInfo keyboard;
    keyboard.kind = InputDeviceKind::Keyboard;
    keyboard.name = "Keyboard";
    keyboard.instanceGuid = kKeyboardGuid;
    devices.push_back(keyboard);
    const int count = SDL_NumJoysticks();
    if (count < 0) return false;
    for (int i = 0; i < count; ++i) {
      InputDeviceInfo pad;
      pad.kind = InputDeviceKind::Joystick;
      const char* padName = SDL_JoystickNameForIndex(i);
      pad.name = padName != nullptr ? padName : "Game controller";
      const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
      for (int b = 0; b < 16; ++b) pad.instanceGuid[b] = guid.data[b];
      devices.push_back(pad);
    }
    return true;
  }

  // ---- DialogPort -----------------------------------------------------------------------
  // The settings dialog is not drawn yet: the current choices are taken as confirmed.
  bool runStartupSettings(StartupChoices&) override { return true; }

 private:
  static constexpr DeviceGuid kKeyboardGuid = {0x6F, 0x1D, 0x2A, 0x5E, 0x00, 0x00, 0x00, 0x00,
                                               0x00, 0x00, 0x00, 0x00, 0x4B, 0x45, 0x59, 0x42};

  void destroyWindowNow() {
    if (window_ == nullptr) return;
    releaseDevice();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }

  void applyMode(const DeviceParams& params) {
    SDL_SetWindowFullscreen(window_, params.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (params.windowed) SDL_SetWindowSize(window_, params.backBufferWidth, params.backBufferHeight);
  }

  bool translate(const SDL_Event& e, Event& out) {
    out = Event{};
    switch (e.type) {
      case SDL_QUIT:  // a signal such as Ctrl+C: close without asking
        out.type = EventType::CloseRequest;
        return true;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: out.type = EventType::CloseButton; return true;
          case SDL_WINDOWEVENT_MINIMIZED: out.type = EventType::Minimized; return true;
          case SDL_WINDOWEVENT_MAXIMIZED: out.type = EventType::Maximized; return true;
          case SDL_WINDOWEVENT_RESTORED: out.type = EventType::Restored; return true;
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = EventType::FocusGained; return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.type = EventType::FocusLost; return true;
          case SDL_WINDOWEVENT_EXPOSED: out.type = EventType::Exposed; return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.type = EventType::Resized;
            out.width = e.window.data1;
            out.height = e.window.data2;
            return true;
          default: return false;
        }
      case SDL_KEYDOWN:
        if (e.key.repeat != 0) return false;
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
          out.type = EventType::KeyDown;
          out.code = KEY_ESCAPE;
          return true;
        }
        if ((e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
             e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
            (e.key.keysym.mod & KMOD_ALT) != 0) {
          out.type = EventType::Command;
          out.code = COMMAND_TOGGLE_FULL_SCREEN;
          return true;
        }
        return false;
      default: return false;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SDL_AudioDeviceID audioDevice_ = 0;
  bool audioPaused_ = false;
  DeviceParams params_;
  std::string caption_;
  std::deque<Event> queue_;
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

}  // namespace vk::platform

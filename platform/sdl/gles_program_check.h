// Compiles and links program pairs on a native OpenGL ES 3.0 context (Mesa through SDL's
// off-screen driver, no window system), so that the programs the web build gives WebGL 2 are
// checked by a real GLSL ES compiler on the desktop too. Used by the tests; SDL and GL stay here.
#pragma once

#include <string>

struct SDL_Window;

namespace vk::platform {

class GlesProgramCheck {
 public:
  GlesProgramCheck() = default;
  ~GlesProgramCheck();
  GlesProgramCheck(const GlesProgramCheck&) = delete;
  GlesProgramCheck& operator=(const GlesProgramCheck&) = delete;

  // Creates the context; false, with error set, when there is none to be had.
  bool open(std::string& error);
  // "" when the pair compiles and links; otherwise the compiler's log or "link failed".
  std::string link(const std::string& vertexSource, const std::string& fragmentSource);

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace vk::platform

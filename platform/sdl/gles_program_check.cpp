/*
 * Gives tests a hidden 64x64 window holding an OpenGL ES 3.0 context on SDL's off-screen driver.
 * open() must succeed before link() can do anything; otherwise link() returns "no context". link()
 * compiles both shaders, links them only when both compiled, and returns the combined log. The
 * destructor releases the context, the window and the video subsystem.
 */
#include "platform/sdl/gles_program_check.h"

#include <SDL.h>

#include <cstdlib>

// Makes glcorearb.h declare the GL functions themselves, so they are called and linked directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

namespace vk::platform {

GlesProgramCheck::~GlesProgramCheck() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (window_ != nullptr || context_ != nullptr) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlesProgramCheck::open(std::string& error) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  window_ = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
  // Later windows of the process get the desktop context again.
  SDL_GL_ResetAttributes();
  if (context_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

std::string GlesProgramCheck::link(const std::string& vertexSource,
                                   const std::string& fragmentSource) {
  if (context_ == nullptr) return "no context";
  // Made current on each call, so the GL calls below reach this context whatever was current
  // before.
  SDL_GL_MakeCurrent(window_, context_);
  std::string log;
  const GLuint program = glCreateProgram();
  const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
  const std::string* sources[2] = {&vertexSource, &fragmentSource};
  for (int i = 0; i < 2; ++i) {
    const GLuint shader = glCreateShader(kinds[i]);
    const char* text = sources[i]->c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
      char buffer[1024] = {};
      glGetShaderInfoLog(shader, sizeof(buffer), nullptr, buffer);
      // An empty info log still leaves text in the result, so a failed compile never returns "".
      log += buffer[0] != '\0' ? buffer : "compile failed";
    }
    glAttachShader(program, shader);
    // GL only flags an attached shader for deletion; it lives on until the program is deleted.
    glDeleteShader(shader);
  }
  // The link is skipped once a compile failed, so the log then holds compiler messages only.
  if (log.empty()) {
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) log = "link failed";
  }
  // Only the verdict is kept; the program itself is discarded.
  glDeleteProgram(program);
  return log;
}

}  // namespace vk::platform

// The OpenGL dialect the drawing core is compiled for: desktop OpenGL 3.3 core (the SDL backend)
// or OpenGL ES 3.00 as WebGL 2 offers it (the web backend, built by emscripten).
//
// The core writes one set of calls; where the two differ it asks kGles. Desktop GL needs no loader:
// its prototypes come from glcorearb.h and libGL resolves them.
#pragma once

// VK_GL_ES guards the calls and enums only one dialect declares; kGles chooses everything else.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define VK_GL_ES 1
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#define VK_GL_ES 0
#endif

namespace vk::platform::gl {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kGles = true;
#else
inline constexpr bool kGles = false;
#endif

}  // namespace vk::platform::gl

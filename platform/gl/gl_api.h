// The OpenGL dialect the drawing core is compiled for: desktop OpenGL 3.3 core (the SDL backend)
// or OpenGL ES 3.00 as WebGL 2 offers it (the web backend, built by emscripten; natively with
// VK_GL_ES_BUILD, so that the desktop tests can draw through the web's dialect on Mesa).
//
// The core writes one set of calls; where the two differ it asks kGles. No loader is needed:
// the prototypes come from the headers and libGL (or emscripten) resolves them.
#pragma once

// VK_GL_ES guards the calls and enums only one dialect declares; kGles chooses everything else.
#if defined(__EMSCRIPTEN__) || defined(VK_GL_ES_BUILD)
#include <GLES3/gl3.h>
#define VK_GL_ES 1
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#define VK_GL_ES 0
#endif

namespace vk::platform::gl {

#if VK_GL_ES
inline constexpr bool kGles = true;
#else
inline constexpr bool kGles = false;
#endif

}  // namespace vk::platform::gl

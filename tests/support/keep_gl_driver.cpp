// Under AddressSanitizer: the software OpenGL driver is loaded once at start and never unloaded.
// The driver keeps some allocations for its whole life; once a test has closed its context and the
// driver is gone, the leak check at exit can no longer name it and reports those blocks as ours.
// Kept loaded, they carry the driver's name, which tests/lsan_suppressions.txt names.
#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>

#include <initializer_list>

namespace {

struct KeepGlDriverLoaded {
  KeepGlDriverLoaded() {
    // The vendor libraries SDL's EGL and GLX loading goes through, then the driver itself.
    for (const char* name : {"libEGL_mesa.so.0", "libGLX_mesa.so.0"}) {
      dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/dri/swrast_dri.so"}) {
      if (dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE) != nullptr) return;
    }
  }
};

const KeepGlDriverLoaded keepGlDriverLoaded;

}  // namespace

#endif

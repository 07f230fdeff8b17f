/*
 * Keeps the one current Platform in a file-level pointer that is never owned. current() prints a
 * message and aborts when none is installed, so callers never receive a null reference.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace vk::platform {

namespace {
Platform* g_current = nullptr;
}

void install(Platform* platform) { g_current = platform; }

Platform& current() {
  if (g_current == nullptr) {
    std::fputs("internal error: no platform installed\n", stderr);
    std::abort();
  }
  return *g_current;
}

bool installed() { return g_current != nullptr; }

}  // namespace vk::platform

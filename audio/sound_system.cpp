#include "audio/sound_system.h"

#include "platform/audio_port.h"
#include "platform/platform.h"

namespace vk {

namespace {
bool g_started = false;
}

bool SoundSystem::startSound() {
  if (g_started) return true;
  g_started = platform::current().audio().open(44100);
  return g_started;
}

void SoundSystem::shutdownSound() {
  if (!g_started) return;
  platform::current().audio().close();
  g_started = false;
}

bool SoundSystem::started() { return g_started; }

void SoundSystem::pauseAll() {
  if (g_started) platform::current().audio().setPaused(true);
}

void SoundSystem::resumeAll() {
  if (g_started) platform::current().audio().setPaused(false);
}

}  // namespace vk

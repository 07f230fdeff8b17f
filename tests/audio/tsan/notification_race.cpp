// Built with ThreadSanitizer: a mixing thread pulls the mix as fast as it can while the main
// thread starts, fades, stops and shuts down the music over and over. Short tracks make the
// end-of-track notification fire every few buffers. Any data race ends the run with a report and
// a failing exit code; the run also fails if no notification ever ran.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "audio/sound_system.h"
#include "platform/headless/headless_platform.h"
#include "support/test_sounds.h"

namespace {
std::atomic<int> g_ends{0};
void countEnd(vk::platform::AudioHandle, vk::platform::AudioHandle, std::uintptr_t) { ++g_ends; }
}  // namespace

int main() {
  using namespace vk;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("veskorun-tsan-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  // Track 0 plays once; track 2's loop lies past its end, so it falls back to 0 and runs forever.
  const auto shortTrack = testing_support::makeTrack(2000);
  testing_support::writeFile(SoundSystem::TRACKS[0].file, shortTrack);
  testing_support::writeFile(SoundSystem::TRACKS[2].file, shortTrack);
  for (const char* effect : SoundSystem::EFFECTS) {
    testing_support::writeFile(effect, testing_support::makeEffect(700));
  }

  platform::HeadlessPlatform os;
  os.audioPort.keepMixed = false;
  platform::install(&os);
  long pulls = 0;
  for (int cycle = 0; cycle < 12; ++cycle) {
    if (!SoundSystem::startSound()) return 1;
    os.audioPort.setEndSync(SoundSystem::trackHandle(2), &countEnd, 0);
    std::atomic<bool> running{true};
    std::thread mixer([&] {
      std::vector<std::int16_t> buffer(512 * 2);
      while (running) {
        os.audioPort.pullInto(buffer.data(), 512);
        ++pulls;
      }
    });
    for (int i = 0; i < 150; ++i) {
      SoundSystem::playMusic(i % 3 == 0 ? 0 : 2);
      SoundSystem::playEffect(i % SoundSystem::EFFECT_COUNT);
      if (i % 7 == 0) SoundSystem::fadeOutMusic(5);
      if (i % 11 == 0) SoundSystem::stopMusic();
      if (i % 13 == 0) {
        SoundSystem::pauseAll();
        SoundSystem::resumeAll();
      }
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    SoundSystem::playMusic(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    SoundSystem::shutdownSound();  // the mixing thread is still pulling
    running = false;
    mixer.join();
  }
  platform::install(nullptr);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  std::printf("%ld buffers mixed, %d track ends\n", pulls, g_ends.load());
  return g_ends.load() > 0 ? 0 : 1;
}

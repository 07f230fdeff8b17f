// Sound costs on the game's own tracks and effects (built into the build tree's data/): mixing one
// second of output with one music stream and eight effects against silence and music alone, and
// opening all six music streams as start-up does. One iteration mixes one second of audio, so its
// CPU time divided by one second is the share of one core the mixing thread needs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "platform/headless/headless_audio.h"

namespace {

using vk::SoundSystem;
using vk::platform::AudioHandle;
using vk::platform::HeadlessAudio;

constexpr int kRate = 44100;
constexpr int kBlock = 1024;  // frames per device callback, as the SDL backend asks for

std::string dataFile(const char* relative) {
  // Table names start with "data/".
  return std::string(VESKORUN_DATA_DIR) + "/" + (relative + 5);
}

HeadlessAudio* g_mixer = nullptr;
void rewindAtEnd(AudioHandle, AudioHandle channel, std::uintptr_t) { g_mixer->setPosition(channel, 0); }

// music: 0 none, 1 the main stage theme looping; effects: how many effects play at once, each
// restarting whenever it ends.
void mixSecond(benchmark::State& state, bool music, int effects) {
  HeadlessAudio audio;
  audio.keepMixed = false;
  g_mixer = &audio;
  audio.open(kRate);
  if (music) {
    const AudioHandle track = audio.createStream(dataFile(SoundSystem::TRACKS[1].file).c_str());
    if (track == 0) {
      state.SkipWithError("music missing: build the content first");
      return;
    }
    audio.setEndSync(track, &rewindAtEnd, 0);
    audio.play(track, false);
  }
  for (int i = 0; i < effects; ++i) {
    const AudioHandle sample = audio.loadSample(dataFile(SoundSystem::EFFECTS[i]).c_str(), 1, 0);
    const AudioHandle channel = audio.sampleChannel(sample, false);
    if (channel == 0) {
      state.SkipWithError("effects missing: build the content first");
      return;
    }
    audio.setEndSync(channel, &rewindAtEnd, 0);
    audio.play(channel, false);
  }
  std::vector<std::int16_t> buffer(kBlock * 2);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      audio.pullInto(buffer.data(), std::min(kBlock, kRate - done));
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  // Frames mixed per second of CPU time: 44100 over it is the share of one core.
  state.SetItemsProcessed(state.iterations() * kRate);
}

void BM_MixSecondSilence(benchmark::State& state) { mixSecond(state, false, 0); }
void BM_MixSecondMusic(benchmark::State& state) { mixSecond(state, true, 0); }
void BM_MixSecondMusicAndEightEffects(benchmark::State& state) { mixSecond(state, true, 8); }
BENCHMARK(BM_MixSecondSilence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixSecondMusic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixSecondMusicAndEightEffects)->Unit(benchmark::kMicrosecond);

void BM_OpenSixMusicStreams(benchmark::State& state) {
  HeadlessAudio audio;
  audio.open(kRate);
  std::vector<std::string> files;
  for (const SoundSystem::Track& track : SoundSystem::TRACKS) files.push_back(dataFile(track.file));
  for (auto _ : state) {
    AudioHandle handles[SoundSystem::TRACK_COUNT];
    for (int i = 0; i < SoundSystem::TRACK_COUNT; ++i) {
      handles[i] = audio.createStream(files[static_cast<std::size_t>(i)].c_str());
      if (handles[i] == 0) {
        state.SkipWithError("music missing: build the content first");
        return;
      }
    }
    state.PauseTiming();
    for (AudioHandle handle : handles) audio.freeStream(handle);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenSixMusicStreams)->Unit(benchmark::kMillisecond);

}  // namespace

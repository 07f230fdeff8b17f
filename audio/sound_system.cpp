// The sound system's state and the end-of-track notification.
//
// Locking: the notification runs on the mixing thread, inside the library's mix, while the main
// thread may call playMusic/stopMusic/shutdownSound. It reads only the loop table (pointer and
// count) and moves the channel it was called for. The table is written by startSound before any
// notification exists and freed by shutdownSound only after stopMusic has removed the
// notification; the library runs notifications under its own lock and removeSync takes that lock,
// so removing returns only once a running notification has finished. Those two lock hand-overs
// order every access to the table: no lock of our own is needed, and none may be held while
// calling into the library from the notification's side.
#include "audio/sound_system.h"

#include <memory>

#include "core/data_paths.h"
#include "platform/audio_port.h"
#include "platform/platform.h"

namespace vk {

const SoundSystem::Track SoundSystem::TRACKS[TRACK_COUNT] = {
    {"data/bgm/ts1_1.ogg", -1},      // title
    {"data/bgm/gw1_0.ogg", 967410},  // stages
    {"data/bgm/rk1_0.ogg", 2681042}, // stages
    {"data/bgm/staff.ogg", -1},      // staff roll
    {"data/bgm/super.ogg", 528510},  // transformation
    {"data/bgm/GW_2P.ogg", 650265},  // two-player stages
};

const char* const SoundSystem::EFFECTS[EFFECT_COUNT] = {
    "data/sfx/20.wav",  // 0 jump
    "data/sfx/24.wav",  // 1 skid
    "data/sfx/3E.wav",  // 2 roll
    "data/sfx/60.wav",  // 3 dash charge
    "data/sfx/3C.wav",  // 4 dash release
    "data/sfx/28.wav",  // 5 menu toggle
    "data/sfx/5F.wav",  // 6 transformation
    "data/sfx/4C.wav",  // 7 spring
};

namespace {

constexpr std::uint32_t kLibraryVersion = 0x0203;  // high 16 bits of version()
constexpr int kOutputRate = 44100;
constexpr int kPreBufferMs = 400;

struct SoundState {
  platform::AudioHandle* music = nullptr;
  std::int32_t* loops = nullptr;
  platform::AudioHandle* effects = nullptr;
  int trackCount = 0;
  int effectCount = 0;
  int savedVolume = 0;    // the library's master volume at start, restored at shutdown
  int channelVolume = 0;  // given to every channel when it starts
  bool initialised = false;
  int currentTrack = -1;      // started last by playMusic, -1 after stopMusic
  int fadeMilliseconds = 0;   // the running fade-out's length, 0: none
  bool quiet = false;
  bool windowPaused = false;  // pauseAll until resumeAll
  bool gamePaused = false;    // holdForPause
  SoundSystem::MusicState quietMusic;  // the music's account while quiet
  platform::AudioHandle endSync = 0;
  platform::AudioPort* port = nullptr;
};

SoundState g_sound;

struct {
  SoundSystem::Sink sink = nullptr;
  void* user = nullptr;
} g_divert;

// True when a sink takes the call.
bool diverted(SoundSystem::Call call, int argument) {
  if (g_divert.sink == nullptr) return false;
  g_divert.sink(call, argument, g_divert.user);
  return true;
}

// The last chance to give the device back; after a normal shutdown it does nothing. It only acts
// while the platform whose port the system uses is still installed.
struct ShutdownAtExit {
  ~ShutdownAtExit() {
    if (g_sound.port != nullptr && platform::installed() &&
        g_sound.port == &platform::current().audio()) {
      SoundSystem::shutdownSound();
    }
  }
} g_shutdownAtExit;

// Mixing thread: loop the track at its loop frame, or stop it.
void onTrackEnd(platform::AudioHandle, platform::AudioHandle channel, std::uintptr_t user) {
  platform::AudioPort* port = g_sound.port;
  if (port == nullptr) return;
  const auto index = static_cast<std::size_t>(user);
  std::int32_t loop = -1;
  if (g_sound.loops != nullptr && index < static_cast<std::size_t>(g_sound.trackCount)) {
    loop = g_sound.loops[index];
  }
  if (loop < 0) {
    port->stop(channel);
    return;
  }
  // Loop positions are byte offsets and some are not multiples of a 4-byte frame: seeking inside
  // a frame would swap left and right, so the loop starts at the frame containing the byte.
  const std::uint64_t loopBytes = static_cast<std::uint64_t>(loop) & ~std::uint64_t{3};
  if (!port->setPosition(channel, loopBytes)) port->setPosition(channel, 0);
}

}  // namespace

bool SoundSystem::startSound() {
  if (g_sound.initialised || g_sound.music != nullptr || g_sound.loops != nullptr ||
      g_sound.effects != nullptr) {
    return false;
  }
  platform::AudioPort& port = platform::current().audio();
  if ((port.version() >> 16) != kLibraryVersion) return false;
  if (!port.open(kOutputRate)) return false;
  g_sound.port = &port;
  g_sound.savedVolume = port.masterVolume();
  g_sound.channelVolume = g_sound.savedVolume;

  g_sound.trackCount = TRACK_COUNT;
  g_sound.effectCount = EFFECT_COUNT;
  g_sound.loops = new std::int32_t[TRACK_COUNT];
  g_sound.music = new platform::AudioHandle[TRACK_COUNT];
  for (int i = 0; i < TRACK_COUNT; ++i) {
    g_sound.loops[i] = TRACKS[i].loopPosition;
    // 0 when missing: not an error.
    g_sound.music[i] = port.createStream(dataFile(TRACKS[i].file).c_str());
  }
  g_sound.effects = new platform::AudioHandle[EFFECT_COUNT];
  for (int i = 0; i < EFFECT_COUNT; ++i) {
    g_sound.effects[i] =
        port.loadSample(dataFile(EFFECTS[i]).c_str(), 1, platform::kSampleOverrideLongest);
  }
  g_sound.initialised = true;
  return true;
}

// Bytes of decoded 16-bit stereo audio per tick.
constexpr std::uint64_t kBytesPerTick = 44100 * 4 / 60;

void SoundSystem::playMusic(int index) {
  if (diverted(Call::Music, index)) return;
  if (index < 0 || index >= g_sound.trackCount) return;
  if (g_sound.quiet) {
    g_sound.quietMusic = MusicState{index, true, 0, g_sound.savedVolume, false, 0};
    return;
  }
  g_sound.channelVolume = g_sound.savedVolume;  // undo a fade
  stopMusic();
  g_sound.currentTrack = index;
  platform::AudioPort& port = *g_sound.port;
  const platform::AudioHandle track = g_sound.music[index];
  g_sound.endSync = port.setEndSync(track, &onTrackEnd, static_cast<std::uintptr_t>(index));
  port.setPosition(track, 0);
  port.setVolume(track, g_sound.channelVolume);
  port.preBuffer(track, kPreBufferMs);
  port.play(track, false);
}

void SoundSystem::fadeOutMusic(int milliseconds) {
  if (diverted(Call::FadeOut, milliseconds)) return;
  if (g_sound.quiet) {
    if (g_sound.trackCount == 0) return;
    g_sound.quietMusic.fadingOut = true;
    g_sound.quietMusic.fadeMilliseconds = milliseconds;
    return;
  }
  g_sound.fadeMilliseconds = milliseconds;
  for (int i = 0; i < g_sound.trackCount; ++i) {
    g_sound.port->slideVolume(g_sound.music[i], 0, milliseconds);
  }
}

void SoundSystem::stopMusic() {
  if (diverted(Call::Stop, 0)) return;
  if (g_sound.quiet) {
    g_sound.quietMusic = MusicState{};
    return;
  }
  g_sound.currentTrack = -1;
  g_sound.fadeMilliseconds = 0;
  for (int i = 0; i < g_sound.trackCount; ++i) {
    platform::AudioPort& port = *g_sound.port;
    port.removeSync(g_sound.music[i], g_sound.endSync);
    port.stop(g_sound.music[i]);
    port.slideVolume(g_sound.music[i], g_sound.channelVolume, 0);
  }
}

void SoundSystem::playEffect(int index) {
  if (diverted(Call::Effect, index)) return;
  if (index < 0 || index >= g_sound.effectCount || g_sound.quiet) return;
  platform::AudioPort& port = *g_sound.port;
  const platform::AudioHandle channel = port.sampleChannel(g_sound.effects[index], false);
  port.setVolume(channel, g_sound.channelVolume);
  port.play(channel, false);
}

namespace {

void applyPause() {
  if (g_sound.initialised) g_sound.port->setPaused(g_sound.windowPaused || g_sound.gamePaused);
}

}  // namespace

void SoundSystem::pauseAll() {
  g_sound.windowPaused = true;
  applyPause();
}

void SoundSystem::resumeAll() {
  g_sound.windowPaused = false;
  applyPause();
}

void SoundSystem::holdForPause(bool held) {
  if (held == g_sound.gamePaused) return;
  g_sound.gamePaused = held;
  applyPause();
}

void SoundSystem::shutdownSound() {
  if (g_sound.initialised) stopMusic();
  platform::AudioPort* port = g_sound.port;
  delete[] g_sound.loops;
  g_sound.loops = nullptr;
  if (g_sound.music != nullptr) {
    for (int i = 0; i < g_sound.trackCount; ++i) port->freeStream(g_sound.music[i]);
    delete[] g_sound.music;
    g_sound.music = nullptr;
  }
  if (g_sound.effects != nullptr) {
    for (int i = 0; i < g_sound.effectCount; ++i) port->freeSample(g_sound.effects[i]);
    delete[] g_sound.effects;
    g_sound.effects = nullptr;
  }
  if (g_sound.initialised) {
    port->setMasterVolume(g_sound.savedVolume);
    port->stopAll();
    port->close();
    g_sound.trackCount = 0;
    g_sound.effectCount = 0;
    g_sound.endSync = 0;
    g_sound.currentTrack = -1;
    g_sound.fadeMilliseconds = 0;
    g_sound.windowPaused = g_sound.gamePaused = false;
    g_sound.initialised = false;
    g_sound.port = nullptr;
  }
}

SoundSystem::MusicState SoundSystem::musicState() {
  if (g_sound.quiet) return g_sound.quietMusic;
  MusicState state;
  const int index = g_sound.currentTrack;
  if (!g_sound.initialised || index < 0 || index >= g_sound.trackCount) return state;
  const platform::AudioPort& port = *g_sound.port;
  const platform::AudioHandle track = g_sound.music[index];
  state.track = index;
  state.playing = port.isPlaying(track);
  state.position = port.position(track);
  state.volume = port.volume(track);
  state.fadingOut = g_sound.fadeMilliseconds > 0;
  state.fadeMilliseconds = g_sound.fadeMilliseconds;
  return state;
}

void SoundSystem::restoreMusic(const MusicState& state) {
  if (g_sound.quiet) {
    g_sound.quietMusic = state;
    return;
  }
  if (!g_sound.initialised) return;
  const int index = state.track;
  if (index < 0 || index >= g_sound.trackCount) {
    stopMusic();
    return;
  }
  playMusic(index);
  platform::AudioPort& port = *g_sound.port;
  const platform::AudioHandle track = g_sound.music[index];
  if (!state.playing) {
    port.stop(track);
    return;
  }
  if (!port.setPosition(track, state.position)) port.setPosition(track, 0);
  port.setVolume(track, state.volume);
  if (state.fadingOut && g_sound.channelVolume > 0) {
    const int left = state.fadeMilliseconds * state.volume / g_sound.channelVolume;
    port.slideVolume(track, 0, left);
    g_sound.fadeMilliseconds = state.fadeMilliseconds;
  }
}

void SoundSystem::setQuiet(bool quiet) {
  if (quiet == g_sound.quiet) return;
  if (quiet) {
    g_sound.quietMusic = musicState();
    if (g_sound.initialised) {
      for (int i = 0; i < g_sound.trackCount; ++i) g_sound.port->setVolume(g_sound.music[i], 0);
    }
    g_sound.quiet = true;
  } else {
    g_sound.quiet = false;
    restoreMusic(g_sound.quietMusic);
  }
}

bool SoundSystem::quiet() { return g_sound.quiet; }

void SoundSystem::quietTick() {
  MusicState& m = g_sound.quietMusic;
  if (!g_sound.quiet || !m.playing || m.track < 0 || m.track >= g_sound.trackCount) return;
  m.position += kBytesPerTick;
  const std::uint64_t length = g_sound.port->length(g_sound.music[m.track]);
  if (m.position < length) return;
  const std::int32_t loop = g_sound.loops[m.track];
  if (loop < 0 || length == 0) {
    m.playing = false;
    m.position = 0;
    return;
  }
  const std::uint64_t loopBytes = static_cast<std::uint64_t>(loop) & ~std::uint64_t{3};
  const std::uint64_t span = length > loopBytes ? length - loopBytes : length;
  m.position = loopBytes + (m.position - length) % span;
}

void SoundSystem::setSink(Sink sink, void* user) {
  g_divert.sink = sink;
  g_divert.user = user;
}

void SoundSystem::perform(Call call, int argument) {
  const auto saved = g_divert;
  g_divert.sink = nullptr;
  switch (call) {
    case Call::Effect: playEffect(argument); break;
    case Call::Music: playMusic(argument); break;
    case Call::FadeOut: fadeOutMusic(argument); break;
    case Call::Stop: stopMusic(); break;
  }
  g_divert = saved;
}

bool SoundSystem::started() { return g_sound.initialised; }

std::uint32_t SoundSystem::trackHandle(int index) {
  if (index < 0 || index >= g_sound.trackCount || g_sound.music == nullptr) return 0;
  return g_sound.music[index];
}

std::uint32_t SoundSystem::effectHandle(int index) {
  if (index < 0 || index >= g_sound.effectCount || g_sound.effects == nullptr) return 0;
  return g_sound.effects[index];
}

}  // namespace vk

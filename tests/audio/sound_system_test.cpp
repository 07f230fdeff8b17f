/*
 * Tests the sound system by pulling mixed 16-bit stereo samples from the headless audio port and
 * comparing them with the decoded PCM of generated tracks and effects. Before each test the
 * fixture writes those generated files under the names the sound system loads, and after each test
 * it shuts sound down, so every test begins from a stopped system. Each test calls startSound
 * before playing anything and then checks looping, restarts, fades, pausing, saved positions,
 * quiet ticking and failures.
 */
#include <gtest/gtest.h>

#include "audio/sound_system.h"
#include "support/headless_run.h"
#include "support/test_sounds.h"

namespace vk {
namespace {

using platform::AudioHandle;
using testing_support::decodeTrack;
using testing_support::makeEffect;
using testing_support::makeTrack;
using testing_support::writeFile;

// Small stand-ins for the game's tracks, sized around the fixed loop positions:
// track 1 loops at byte 967410 (a whole frame, 241852), track 4 at 528510 and track 5 at 650265
// (both inside a frame: 132127 and 162566), track 2's loop (frame 670260) lies past its end.
struct TestTracks {
  std::vector<std::uint8_t> ogg[SoundSystem::TRACK_COUNT];
  std::vector<std::int16_t> pcm[SoundSystem::TRACK_COUNT];
};

// Built on first use and kept for the whole run, so each track is encoded and decoded only once.
// The pcm vectors are the reference the mixed output is compared against, two samples per frame.
const TestTracks& tracks() {
  static const TestTracks made = [] {
    TestTracks t;
    // Frame counts for tracks 0 to 5, chosen to place each loop position inside or past its track;
    // track 1's 250000 frames are also the figure the quiet test's byte arithmetic uses.
    const std::size_t frames[SoundSystem::TRACK_COUNT] = {20000, 250000, 30000, 20000, 140000, 170000};
    for (int i = 0; i < SoundSystem::TRACK_COUNT; ++i) {
      t.ogg[i] = makeTrack(frames[i], 300 + 50 * i, 500 + 70 * i);
      t.pcm[i] = decodeTrack(t.ogg[i]);
    }
    return t;
  }();
  return made;
}

class SoundSystemTest : public testing_support::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    for (int i = 0; i < SoundSystem::TRACK_COUNT; ++i) {
      writeFile(SoundSystem::TRACKS[i].file, tracks().ogg[i]);
    }
    for (int i = 0; i < SoundSystem::EFFECT_COUNT; ++i) {
      writeFile(SoundSystem::EFFECTS[i], makeEffect(2000 + 100 * static_cast<std::size_t>(i)));
    }
  }
  void TearDown() override {
    SoundSystem::shutdownSound();
    HeadlessRun::TearDown();
  }

  // Pulls exactly `frames` frames in blocks of at most `block`, shortening the last block: 8000
  // frames in blocks of 1000 take eight pulls, and 700 frames in blocks of 4096 take one. Odd
  // block sizes make track ends and loop points fall inside a block rather than on its edge.
  std::vector<std::int16_t> pull(std::size_t frames, int block = 4096) {
    std::vector<std::int16_t> out;
    while (out.size() < frames * 2) {
      const int n = static_cast<int>(std::min<std::size_t>(block, frames - out.size() / 2));
      const auto got = os.audioPort.pull(n);
      out.insert(out.end(), got.begin(), got.end());
    }
    return out;
  }
  static std::vector<std::int16_t> frames(const std::vector<std::int16_t>& pcm, std::size_t from,
                                          std::size_t count) {
    // Copies `count` frames starting at frame `from` from interleaved stereo data.
    return {pcm.begin() + static_cast<std::ptrdiff_t>(from * 2),
            pcm.begin() + static_cast<std::ptrdiff_t>((from + count) * 2)};
  }
  // Returns the frame index of the first differing sample, or -1 when both are equal. When one
  // vector is a prefix of the other, it returns the shorter length in frames.
  static long firstDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      if (a[i] != b[i]) return static_cast<long>(i / 2);
    }
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()) / 2);
  }
};

TEST_F(SoundSystemTest, LoopingTracksContinueAtTheFrameOfTheirLoopByte) {
  struct Case {
    int track;
    std::size_t loopFrame;
  } cases[] = {{1, 241852}, {4, 132127}, {5, 162566}, {2, 0}};
  ASSERT_TRUE(SoundSystem::startSound());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    const std::vector<std::int16_t>& pcm = tracks().pcm[c.track];
    const std::size_t length = pcm.size() / 2;
    SoundSystem::playMusic(c.track);
    // The last 3000 frames, then the loop twice over a 5000-frame stretch.
    pull(length - 3000);
    std::vector<std::int16_t> expected = frames(pcm, length - 3000, 3000);
    const auto again = frames(pcm, c.loopFrame, 5000);
    expected.insert(expected.end(), again.begin(), again.end());
    // Pulling in 1000-frame blocks makes the 3000-frame tail end exactly on a block edge, so the
    // wrap happens between two pulls.
    EXPECT_EQ(firstDifference(pull(8000, 1000), expected), -1);
  }
}

TEST_F(SoundSystemTest, TrackThatPlaysOnceStopsAtItsEnd) {
  ASSERT_TRUE(SoundSystem::startSound());
  SoundSystem::playMusic(0);
  const std::vector<std::int16_t>& pcm = tracks().pcm[0];
  std::vector<std::int16_t> expected = pcm;
  // After its end, track 0 must give silence: the expected data is the whole track followed by
  // 4000 zero frames.
  expected.resize(pcm.size() + 4000 * 2, 0);
  EXPECT_EQ(firstDifference(pull(pcm.size() / 2 + 4000, 777), expected), -1);
  EXPECT_FALSE(os.audioPort.isPlaying(SoundSystem::trackHandle(0)));
}

TEST_F(SoundSystemTest, PlayingATrackAgainRestartsItWithOneNotification) {
  ASSERT_TRUE(SoundSystem::startSound());
  const AudioHandle title = SoundSystem::trackHandle(0);
  SoundSystem::playMusic(1);
  pull(1000);
  SoundSystem::playMusic(0);
  pull(5000);
  // A second playMusic of the track already playing must restart it from frame 0 and leave a
  // single end notification registered, not one per call.
  SoundSystem::playMusic(0);
  EXPECT_EQ(firstDifference(pull(3000), frames(tracks().pcm[0], 0, 3000)), -1);
  EXPECT_EQ(os.audioPort.syncCount(title), 1);
  EXPECT_EQ(os.audioPort.syncCount(SoundSystem::trackHandle(1)), 0);
  EXPECT_FALSE(os.audioPort.isPlaying(SoundSystem::trackHandle(1)));
  SoundSystem::stopMusic();
  // Stopping removes the notification along with the sound.
  EXPECT_EQ(os.audioPort.syncCount(title), 0);
  EXPECT_FALSE(os.audioPort.isPlaying(title));
}

TEST_F(SoundSystemTest, FadeThenPlayUsesTheSavedMasterVolume) {
  os.audioPort.setMasterVolume(80);
  ASSERT_TRUE(SoundSystem::startSound());
  const AudioHandle stage = SoundSystem::trackHandle(1);
  SoundSystem::playMusic(1);
  EXPECT_EQ(os.audioPort.volume(stage), 80);
  SoundSystem::fadeOutMusic(1000);
  // The test treats 22050 frames as half of the 1000 ms fade, so the volume has fallen from 80 to
  // 40; another half plus 100 frames brings it to 0.
  pull(22050);
  EXPECT_EQ(os.audioPort.volume(stage), 40);
  pull(22050 + 100);
  EXPECT_EQ(os.audioPort.volume(stage), 0);
  EXPECT_TRUE(os.audioPort.isPlaying(stage));  // silent, still playing
  EXPECT_EQ(pull(100), std::vector<std::int16_t>(200, 0));

  // Starting new music after a fade must use the master volume saved at start-up rather than the
  // faded level, and must also put the faded channel's volume back.
  SoundSystem::playMusic(4);
  EXPECT_EQ(os.audioPort.volume(SoundSystem::trackHandle(4)), 80);
  EXPECT_EQ(os.audioPort.volume(stage), 80);  // stopped with its volume restored
  EXPECT_FALSE(os.audioPort.isPlaying(stage));
  const auto out = pull(100);
  const auto ref = frames(tracks().pcm[4], 0, 100);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Channel and master volume both at 80.
    const std::int32_t once = static_cast<std::int32_t>((ref[i] * std::int64_t{52428}) >> 16);
    ASSERT_EQ(out[i], static_cast<std::int16_t>((once * std::int64_t{52428}) >> 16)) << i;
  }

  // Shutdown gives the master volume back as it was found.
  os.audioPort.setMasterVolume(30);
  // setMasterVolume(30) is a change made by something other than the sound system; shutdown still
  // restores the 80 it found at startSound.
  SoundSystem::shutdownSound();
  EXPECT_EQ(os.audioPort.masterVolume(), 80);
}

TEST_F(SoundSystemTest, EffectFiredTwiceRestartsInsteadOfOverlapping) {
  ASSERT_TRUE(SoundSystem::startSound());
  const auto effect = [] {
    const auto bytes = makeEffect(2500);  // effect 5 is 2000 + 500 frames
    std::vector<std::int16_t> stereo;
    // Skips the 44-byte header and reads little-endian 16-bit mono samples, duplicating each one
    // into left and right.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
      const auto v = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
      stereo.push_back(v);
      stereo.push_back(v);
    }
    return stereo;
  }();
  SoundSystem::playEffect(5);
  const auto first = pull(700);
  SoundSystem::playEffect(5);
  const auto second = pull(3000);
  EXPECT_EQ(first, frames(effect, 0, 700));
  std::vector<std::int16_t> expected = effect;
  expected.resize(3000 * 2, 0);
  // Restarting from frame 0 means the second pull holds the whole 2500-frame effect once, unmixed
  // with the first firing's remainder, followed by silence.
  EXPECT_EQ(firstDifference(second, expected), -1);
}

TEST_F(SoundSystemTest, PauseHoldsEverythingInPlace) {
  ASSERT_TRUE(SoundSystem::startSound());
  SoundSystem::playMusic(1);
  pull(1000);
  SoundSystem::pauseAll();
  EXPECT_EQ(pull(500), std::vector<std::int16_t>(1000, 0));
  SoundSystem::resumeAll();
  // Resuming continues at frame 1000 and does not skip the 500 frames that were pulled while
  // paused.
  EXPECT_EQ(pull(500), frames(tracks().pcm[1], 1000, 500));
}

// The game's own pause and the window's are apart: the sound plays again only once neither holds
// it, and then from where it stopped.
TEST_F(SoundSystemTest, TheGamesPauseAndTheWindowsPauseHoldTheSoundTogether) {
  ASSERT_TRUE(SoundSystem::startSound());
  SoundSystem::playMusic(1);
  pull(1000);
  const std::vector<std::int16_t> silence(1000, 0);
  SoundSystem::holdForPause(true);
  EXPECT_EQ(pull(500), silence);
  SoundSystem::pauseAll();
  SoundSystem::resumeAll();
  EXPECT_EQ(pull(500), silence);  // the window is back, the game still paused
  SoundSystem::holdForPause(false);
  EXPECT_EQ(pull(500), frames(tracks().pcm[1], 1000, 500));
  SoundSystem::pauseAll();
  SoundSystem::holdForPause(true);
  SoundSystem::holdForPause(false);
  EXPECT_EQ(pull(500), silence);  // the game goes on, the window is still inactive
  SoundSystem::resumeAll();
  EXPECT_EQ(pull(500), frames(tracks().pcm[1], 1500, 500));
}

TEST_F(SoundSystemTest, RestoredMusicGoesOnFromItsTrackAndPosition) {
  ASSERT_TRUE(SoundSystem::startSound());
  SoundSystem::playMusic(1);
  pull(10000);
  const SoundSystem::MusicState state = SoundSystem::musicState();
  EXPECT_EQ(state.track, 1);
  EXPECT_TRUE(state.playing);
  // Position is counted in bytes, at 4 bytes per stereo frame.
  EXPECT_EQ(state.position, 40000u);  // 10000 frames of 4 bytes
  EXPECT_FALSE(state.fadingOut);
  SoundSystem::playMusic(4);
  pull(3000);
  SoundSystem::restoreMusic(state);
  EXPECT_FALSE(os.audioPort.isPlaying(SoundSystem::trackHandle(4)));
  // Restoring starts track 1 at its saved byte and stops whatever music was playing in its place.
  EXPECT_EQ(pull(500), frames(tracks().pcm[1], 10000, 500));
  // No music at all is restored as silence.
  SoundSystem::restoreMusic(SoundSystem::MusicState{});
  EXPECT_EQ(pull(200), std::vector<std::int16_t>(400, 0));
}

TEST_F(SoundSystemTest, QuietDropsEffectsAndKeepsTheMusicsAccountByTicks) {
  ASSERT_TRUE(SoundSystem::startSound());
  // The loop arithmetic below depends on track 1 being exactly 1000000 bytes.
  ASSERT_EQ(tracks().pcm[1].size() / 2, 250000u);
  SoundSystem::setQuiet(true);
  SoundSystem::playMusic(1);
  // While quiet, effects are dropped outright and music produces no sound, but its position still
  // advances on each quietTick.
  SoundSystem::playEffect(0);
  EXPECT_EQ(pull(1000), std::vector<std::int16_t>(2000, 0));
  // 341 ticks of 2940 bytes reach byte 1002540, 2540 past the end of the 1000000-byte track; it
  // loops from byte 967408 (the frame of 967410), so the account stands at byte 969948, frame
  // 242487.
  for (int i = 0; i < 341; ++i) SoundSystem::quietTick();
  EXPECT_EQ(SoundSystem::musicState().position, 969948u);
  SoundSystem::setQuiet(false);
  EXPECT_EQ(pull(500), frames(tracks().pcm[1], 242487, 500));
}

TEST_F(SoundSystemTest, WithoutADeviceEveryCallIsHarmless) {
  os.audioPort.failOpen = true;
  EXPECT_FALSE(SoundSystem::startSound());
  EXPECT_FALSE(SoundSystem::started());
  // Indices -1 and 8 lie outside the six tracks, so out-of-range numbers are tried along with
  // valid ones while no device is open.
  for (int i = -1; i <= 8; ++i) {
    SoundSystem::playMusic(i);
    SoundSystem::playEffect(i);
    EXPECT_EQ(SoundSystem::trackHandle(i), 0u);
  }
  SoundSystem::fadeOutMusic(1000);
  SoundSystem::stopMusic();
  SoundSystem::pauseAll();
  SoundSystem::resumeAll();
  SoundSystem::shutdownSound();
  // A second shutdown with nothing started must also do nothing.
  SoundSystem::shutdownSound();
  EXPECT_FALSE(os.audioPort.isOpen());
}

TEST_F(SoundSystemTest, MissingOrBrokenFilesLeaveHandlesZeroAndCallsSilent) {
  std::filesystem::remove(SoundSystem::TRACKS[1].file);
  // An Ogg capture pattern followed by garbage, and a RIFF header with an impossible size, must
  // each be rejected at load time and leave handle 0.
  writeFile(SoundSystem::TRACKS[3].file, {'O', 'g', 'g', 'S', 1, 2, 3});
  std::filesystem::remove(SoundSystem::EFFECTS[0]);
  writeFile(SoundSystem::EFFECTS[5], {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E'});
  ASSERT_TRUE(SoundSystem::startSound());
  EXPECT_EQ(SoundSystem::trackHandle(1), 0u);
  EXPECT_EQ(SoundSystem::trackHandle(3), 0u);
  EXPECT_EQ(SoundSystem::effectHandle(0), 0u);
  EXPECT_EQ(SoundSystem::effectHandle(5), 0u);
  EXPECT_NE(SoundSystem::trackHandle(0), 0u);
  EXPECT_NE(SoundSystem::effectHandle(1), 0u);
  SoundSystem::playMusic(1);
  SoundSystem::playMusic(3);
  SoundSystem::playEffect(0);
  SoundSystem::playEffect(5);
  SoundSystem::fadeOutMusic(500);
  // Every call that names a missing or broken sound must produce silence without disturbing the
  // sounds that did load.
  EXPECT_EQ(pull(1000), std::vector<std::int16_t>(2000, 0));
}

TEST_F(SoundSystemTest, ShutdownIsIdempotentAndStartsOnlyOnce) {
  ASSERT_TRUE(SoundSystem::startSound());
  EXPECT_FALSE(SoundSystem::startSound());  // already running
  SoundSystem::playMusic(1);
  SoundSystem::shutdownSound();
  EXPECT_FALSE(SoundSystem::started());
  EXPECT_FALSE(os.audioPort.isOpen());
  // Shutdown releases the loaded sounds, so handles read as 0 again.
  EXPECT_EQ(SoundSystem::trackHandle(1), 0u);
  SoundSystem::shutdownSound();
  // Calls after shutdown must not reopen the device.
  SoundSystem::playMusic(1);
  SoundSystem::playEffect(1);
  EXPECT_FALSE(os.audioPort.isOpen());
}

}  // namespace
}  // namespace vk

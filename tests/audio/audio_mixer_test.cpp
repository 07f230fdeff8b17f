/*
 * Tests the headless audio mixer, and once the SDL backend, covering streams created from Ogg
 * files, samples loaded from WAV files, channel and master volume, volume slides, end
 * notifications and handle lifetimes. Most tests open a HeadlessAudio at 44100 Hz and drive mixing
 * by hand with pull, which returns interleaved 16-bit stereo, so output can be compared sample by
 * sample with decoded reference data. pullFrames, firstDifference and framesOf build and compare
 * these buffers by frame, where one frame is two samples, and positions and lengths are in bytes
 * at four per frame. End notifications are plain function pointers with an integer user value, so
 * they reach the mixer through the global g_loopMixer and their counters through statics, which a
 * test sets before playback starts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/headless/headless_audio.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/wave_file.h"
#include "support/headless_run.h"
#include "support/test_sounds.h"

namespace vk {
namespace {

using platform::AudioHandle;
using platform::HeadlessAudio;
using testing_support::decodeTrack;
using testing_support::makeEffect;
using testing_support::makeTrack;
using testing_support::makeWave;
using testing_support::writeFile;
using tools::WaveLayout;

using AudioMixerTest = testing_support::HeadlessRun;

// Pulls in chunks of at most block frames, never asking for more than is still missing. For frames
// 1000 and block 441 the requests are 441, 441 and 118, so the result holds exactly frames*2
// samples when each pull returns n stereo frames.
std::vector<std::int16_t> pullFrames(HeadlessAudio& audio, std::size_t frames, int block) {
  std::vector<std::int16_t> out;
  while (out.size() < frames * 2) {
    const int n = static_cast<int>(std::min<std::size_t>(block, frames - out.size() / 2));
    const auto got = audio.pull(n);
    out.insert(out.end(), got.begin(), got.end());
  }
  return out;
}

// First frame at which two interleaved stereo buffers differ, or -1.
long firstDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<long>(i / 2);
  }
  // When one buffer is a prefix of the other, the difference is the first frame past the shorter
  // one: sizes 10 and 8 give frame 4.
  return a.size() == b.size() ? -1 : static_cast<long>(n / 2);
}

// Copies count frames starting at frame from; from + count must not pass pcm.size() / 2.
std::vector<std::int16_t> framesOf(const std::vector<std::int16_t>& pcm, std::size_t from,
                                   std::size_t count) {
  return {pcm.begin() + static_cast<std::ptrdiff_t>(from * 2),
          pcm.begin() + static_cast<std::ptrdiff_t>((from + count) * 2)};
}

// Byte position handed to loopAt through the notification's user value, so it must outlive every
// playback that can trigger it.
struct LoopTo {
  std::uint64_t bytes;
};
HeadlessAudio* g_loopMixer = nullptr;  // the mixer the notifications below act on
// user points at the loop position in bytes.
void loopAt(AudioHandle, AudioHandle channel, std::uintptr_t user) {
  // Moving the position from inside the end notification makes the stream carry on from there
  // instead of stopping.
  g_loopMixer->setPosition(channel, reinterpret_cast<const LoopTo*>(user)->bytes);
}

TEST_F(AudioMixerTest, EndNotificationLoopsSampleExactWhateverTheBlockSize) {
  const std::vector<std::uint8_t> ogg = makeTrack(30000);
  const std::vector<std::int16_t> reference = decodeTrack(ogg);
  ASSERT_EQ(reference.size(), 30000u * 2);
  writeFile("track.ogg", ogg);
  const std::size_t loopFrame = 12345;
  // The byte lies inside the frame: the position is rounded down to the frame's start.
  const LoopTo loop{loopFrame * 4 + 3};
  // The track plays in full, then reaches its end twice more from the loop frame, 30000 + 17655 +
  // 2000 = 49655 frames in all, so the second loop is checked too.
  std::vector<std::int16_t> expected = reference;
  const auto again = framesOf(reference, loopFrame, 30000 - loopFrame);
  expected.insert(expected.end(), again.begin(), again.end());
  expected.insert(expected.end(), again.begin(), again.begin() + 2000);

  // A block of 1 ends the track on a single-frame pull, 30001 frames covers the whole track in one
  // pull, and the others put the end part way through a block.
  for (int block : {1, 441, 1024, 30001}) {
    SCOPED_TRACE(block);
    HeadlessAudio audio;
    // Set before play so the notification acts on this iteration's mixer, not a destroyed one.
    g_loopMixer = &audio;
    ASSERT_TRUE(audio.open(44100));
    const AudioHandle track = audio.createStream("track.ogg");
    ASSERT_NE(track, 0u);
    // 30000 frames times 4 bytes = 120000.
    EXPECT_EQ(audio.length(track), 30000u * 4);
    ASSERT_NE(audio.setEndSync(track, &loopAt, reinterpret_cast<std::uintptr_t>(&loop)), 0u);
    audio.preBuffer(track, 400);
    ASSERT_TRUE(audio.play(track, false));
    EXPECT_EQ(firstDifference(pullFrames(audio, expected.size() / 2, block), expected), -1);
    // The channel still plays because the notification moved it rather than letting it end.
    EXPECT_TRUE(audio.isPlaying(track));
  }
}

TEST_F(AudioMixerTest, ChannelsEndOrLoopAsTheirNotificationsSay) {
  const std::vector<std::uint8_t> ogg = makeTrack(5000);
  const std::vector<std::int16_t> reference = decodeTrack(ogg);
  writeFile("track.ogg", ogg);
  HeadlessAudio audio;
  ASSERT_TRUE(audio.open(44100));
  const AudioHandle track = audio.createStream("track.ogg");

  // No notification: the stream plays once and goes quiet.
  audio.play(track, false);
  std::vector<std::int16_t> expected = reference;
  // The 5000-frame track followed by 3000 frames of silence fills the 8000 pulled frames.
  expected.resize(expected.size() + 3000 * 2, 0);
  EXPECT_EQ(firstDifference(pullFrames(audio, 8000, 700), expected), -1);
  EXPECT_FALSE(audio.isPlaying(track));

  // A position at or past the end is refused and leaves the channel where it was.
  EXPECT_TRUE(audio.setPosition(track, 100 * 4));
  // 5000 * 4 is exactly the length, so the first refused position is the end itself.
  EXPECT_FALSE(audio.setPosition(track, 5000 * 4));
  EXPECT_EQ(audio.position(track), 100u * 4);

  // A notification may stop its channel, or free it in the middle of the mix.
  g_loopMixer = &audio;
  // A captureless lambda converts to the function pointer type, so it reaches the mixer through
  // the global rather than a capture.
  const AudioHandle stopper = audio.setEndSync(
      track, [](AudioHandle, AudioHandle ch, std::uintptr_t) { g_loopMixer->stop(ch); }, 0);
  audio.play(track, true);
  // 6000 frames is more than the 5000-frame track, so the end is reached and the notification
  // runs.
  pullFrames(audio, 6000, 4096);
  EXPECT_FALSE(audio.isPlaying(track));
  // Removing the stopper first leaves only the freeing notification to run at the next end.
  audio.removeSync(track, stopper);
  audio.setEndSync(
      track, [](AudioHandle, AudioHandle ch, std::uintptr_t) { g_loopMixer->freeStream(ch); }, 0);
  audio.play(track, true);
  // The output matches the reference from frame 0, so play with true starts the track from the
  // beginning, and after the free the mix is silent.
  EXPECT_EQ(firstDifference(pullFrames(audio, 8000, 8000), expected), -1);
  EXPECT_EQ(audio.length(track), 0u);  // gone
}

TEST_F(AudioMixerTest, RemovedNotificationNoLongerRuns) {
  writeFile("track.ogg", makeTrack(3000));
  HeadlessAudio audio;
  ASSERT_TRUE(audio.open(44100));
  const AudioHandle track = audio.createStream("track.ogg");
  // Static because the captureless notifications cannot capture a local counter.
  static std::atomic<int> calls{0};
  // Reset since the static keeps its value across repeated runs of the test.
  calls = 0;
  const AudioHandle sync =
      audio.setEndSync(track, [](AudioHandle, AudioHandle, std::uintptr_t) { ++calls; }, 0);
  const AudioHandle other =
      audio.setEndSync(track, [](AudioHandle, AudioHandle, std::uintptr_t) { calls += 10; }, 0);
  EXPECT_EQ(audio.syncCount(track), 2);
  audio.removeSync(track, sync);
  audio.removeSync(track, 12345);  // unknown: nothing happens
  EXPECT_EQ(audio.syncCount(track), 1);
  audio.play(track, false);
  // 4000 frames passes the 3000-frame end, so any remaining notification runs once.
  pullFrames(audio, 4000, 1000);
  // Only the +10 notification ran; 11 would mean the removed one still fired.
  EXPECT_EQ(calls.load(), 10);
  EXPECT_NE(other, 0u);
}

TEST_F(AudioMixerTest, VolumesSlidesAndMasterScaleTheMix) {
  // A constant sample makes the gain readable off the output.
  std::vector<int> samples(44100, 20000);
  writeFile("flat.wav", makeWave({}, samples));
  HeadlessAudio audio;
  ASSERT_TRUE(audio.open(44100));
  const AudioHandle sample = audio.loadSample("flat.wav", 1, 0);
  const AudioHandle channel = audio.sampleChannel(sample, false);
  ASSERT_NE(channel, 0u);
  audio.setVolume(channel, 50);
  audio.play(channel, false);
  // Gains are integer 16.16 fixed point: volume 50 gives 32768, and 20000 * 32768 / 65536 = 10000.
  EXPECT_EQ(audio.pull(1)[0], 20000 * (50 * 65536 / 100) / 65536);

  // A slide to 0 over 100 ms: linear, reaching 0 exactly at 4410 frames, then staying there.
  audio.setVolume(channel, 100);
  // 100 ms at 44100 Hz is 4410 frames; output index 2 * k is the left sample of frame k.
  audio.slideVolume(channel, 0, 100);
  const auto slid = audio.pull(4410 + 10);
  // Frame 2204 is about half way through the slide, so about half of 20000.
  EXPECT_NEAR(slid[2 * 2204], 10000, 10);
  EXPECT_EQ(slid[2 * 4409], 0);
  EXPECT_EQ(slid[2 * 4419], 0);
  EXPECT_EQ(audio.volume(channel), 0);
  // Sliding to 0 leaves the channel playing, only silent.
  EXPECT_TRUE(audio.isPlaying(channel));

  audio.setVolume(channel, 100);
  audio.setMasterVolume(25);
  // Master 25 gives a gain of 16384, so 20000 becomes 5000.
  EXPECT_EQ(audio.pull(1)[0], 20000 * (25 * 65536 / 100) / 65536);
  audio.setMasterVolume(100);
  // Index 1 is the right sample, checking the gain returns to unity on both sides.
  EXPECT_EQ(audio.pull(1)[1], 20000);

  // Paused output: nothing comes out and nothing moves.
  const std::uint64_t before = audio.position(channel);
  audio.setPaused(true);
  // 100 frames are 200 interleaved zeros.
  EXPECT_EQ(audio.pull(100), std::vector<std::int16_t>(200, 0));
  EXPECT_EQ(audio.position(channel), before);
  audio.setPaused(false);
  EXPECT_EQ(audio.pull(1)[0], 20000);
}

TEST_F(AudioMixerTest, SampleWithOnePlaybackRestartsInsteadOfOverlapping) {
  writeFile("blip.wav", makeEffect(3000));
  HeadlessAudio audio;
  ASSERT_TRUE(audio.open(44100));
  const AudioHandle sample = audio.loadSample("blip.wav", 1, platform::kSampleOverrideLongest);
  const AudioHandle first = audio.sampleChannel(sample, false);
  audio.play(first, false);
  const auto start = audio.pull(1000);
  const AudioHandle second = audio.sampleChannel(sample, false);
  // With one playback allowed and the override flag, the busy channel is handed back instead of a
  // new one.
  EXPECT_EQ(second, first);
  audio.play(second, false);
  EXPECT_EQ(audio.pull(1000), start);  // from the beginning again, not summed with the first

  // Without the override flag a busy sample gives no channel; with onlyNew neither.
  const AudioHandle strict = audio.loadSample("blip.wav", 1, 0);
  // Occupies the single playback, so the next two requests have nothing to return.
  audio.play(audio.sampleChannel(strict, false), false);
  EXPECT_EQ(audio.sampleChannel(strict, false), 0u);
  EXPECT_EQ(audio.sampleChannel(strict, true), 0u);
  // Two playbacks allowed: a second channel, and a finished channel is reused.
  const AudioHandle two = audio.loadSample("blip.wav", 2, 0);
  const AudioHandle a = audio.sampleChannel(two, false);
  audio.play(a, false);
  const AudioHandle b = audio.sampleChannel(two, false);
  EXPECT_NE(a, b);
  audio.stop(a);
  // After stopping a, asking again reuses that channel rather than giving a third.
  EXPECT_EQ(audio.sampleChannel(two, false), a);

  audio.freeSample(sample);
  // Freeing the sample also ends the channels made from it, so play on first is refused.
  EXPECT_FALSE(audio.play(first, false));
}

TEST_F(AudioMixerTest, WaveFilesOfEveryLayoutBecomeStereoAtTheOutputRate) {
  // The layout fields are channels, rate and bits per sample.
  struct Case {
    const char* name;
    WaveLayout layout;
    std::vector<int> samples;
    std::vector<std::int16_t> stereo;  // first frames expected
  } cases[] = {
      {"16-bit mono", {1, 44100, 16}, {1000, -2000, 3000}, {1000, 1000, -2000, -2000, 3000, 3000}},
      {"16-bit stereo", {2, 44100, 16}, {1, 2, -3, -4}, {1, 2, -3, -4}},
      {"8-bit mono", {1, 44100, 8}, {128, 255, 0}, {0, 0, 127 * 256, 127 * 256, -32768, -32768}},
      {"8-bit stereo", {2, 44100, 8}, {0, 255}, {-32768, 127 * 256}},
      // Half the rate: every second output frame lies half way between two input frames.
      {"22050 Hz", {1, 22050, 16}, {0, 1000, 2000}, {0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000}},
  };
  // The whole decoded vector must equal the case's stereo, so 3 input frames at 22050 Hz give
  // exactly 5 output frames, and 8-bit input maps as (v - 128) * 256.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = makeWave(c.layout, c.samples);
    std::vector<std::int16_t> stereo;
    platform::WaveFormat format;
    std::string error;
    ASSERT_TRUE(platform::decodeWave(bytes.data(), bytes.size(), 44100, stereo, format, error)) << error;
    EXPECT_EQ(stereo, c.stereo);
    EXPECT_EQ(format.channels, c.layout.channels);
    // The reported format is the file's own, not the output layout.
    EXPECT_EQ(format.sampleRate, c.layout.rate);
  }
}

TEST_F(AudioMixerTest, MalformedWaveFilesAreRefused) {
  const std::vector<std::uint8_t> good = makeWave({}, {1, 2, 3, 4});
  // Overwrites bytes at a fixed offset of the good file; the offsets assume the canonical 44-byte
  // header with the fmt chunk at 12 and the data chunk header at 36.
  auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> b = good;
    for (std::size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
    return b;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}},
      {"header only", {good.begin(), good.begin() + 12}},
      {"truncated data", {good.begin(), good.end() - 3}},
      {"data size huge", patched(40, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"fmt size huge", patched(16, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"not PCM", patched(20, {3, 0})},
      {"three channels", patched(22, {3, 0})},
      {"24 bits", patched(34, {24, 0})},
      {"rate 0", patched(24, {0, 0, 0, 0})},
      {"bad alignment", patched(32, {3, 0})},
      {"no data chunk", patched(36, {'j', 'u', 'n', 'k'})},
      {"fmt too short", patched(16, {8, 0, 0, 0})},
      // One minute at 192000 Hz is the limit for the converted sample too: 1044899 frames at
      // 4000 Hz (a 1 MB file) would become 11520001 frames at 44100 Hz.
      {"too long once converted", makeWave({1, 4000, 8}, std::vector<int>(1044899, 200))},
  };
  HeadlessAudio audio;
  ASSERT_TRUE(audio.open(44100));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int16_t> stereo;
    platform::WaveFormat format;
    std::string error;
    EXPECT_FALSE(platform::decodeWave(c.bytes.data(), c.bytes.size(), 44100, stereo, format, error));
    // Every refusal must also set a message.
    EXPECT_FALSE(error.empty());
    writeFile("bad.wav", c.bytes);
    // The mixer's sample loader refuses the same bytes and returns no handle.
    EXPECT_EQ(audio.loadSample("bad.wav", 1, 0), 0u);
  }
  writeFile("good.wav", good);
  EXPECT_NE(audio.loadSample("good.wav", 1, 0), 0u);
  // One frame fewer than the refused long file converts to 11519990 frames: within the limit.
  const auto longest = makeWave({1, 4000, 8}, std::vector<int>(1044898, 200));
  std::vector<std::int16_t> stereo;
  platform::WaveFormat format;
  std::string error;
  ASSERT_TRUE(platform::decodeWave(longest.data(), longest.size(), 44100, stereo, format, error))
      << error;
  // Converted output is 11519990 stereo frames, just under the 60 * 192000 = 11520000 frame limit.
  EXPECT_EQ(stereo.size(), 2u * 11519990u);
}

TEST_F(AudioMixerTest, BrokenOrMissingStreamsGiveNoHandle) {
  const std::vector<std::uint8_t> ogg = makeTrack(20000);
  HeadlessAudio audio;
  ASSERT_TRUE(audio.open(44100));
  EXPECT_EQ(audio.createStream("missing.ogg"), 0u);
  // A null path is refused like a missing file.
  EXPECT_EQ(audio.createStream(nullptr), 0u);
  writeFile("garbage.ogg", std::vector<std::uint8_t>(5000, 0x4F));
  EXPECT_EQ(audio.createStream("garbage.ogg"), 0u);
  writeFile("headers.ogg", {ogg.begin(), ogg.begin() + 200});
  EXPECT_EQ(audio.createStream("headers.ogg"), 0u);
  writeFile("wave.ogg", makeEffect(100));
  // A WAV file under an .ogg name is still not a stream.
  EXPECT_EQ(audio.createStream("wave.ogg"), 0u);
  writeFile("mono22k.ogg", [] {
    std::vector<std::uint8_t> out;
    std::string error;
    tools::encodeOggVorbis(std::vector<float>(4000, 0.f), 22050, 0.1f, 1, "", out, error);
    return out;
  }());
  EXPECT_EQ(audio.createStream("mono22k.ogg"), 0u);  // not at the output rate

  // Cut in the middle of the audio: what is there plays, then the stream ends.
  writeFile("half.ogg", {ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 2)});
  const AudioHandle half = audio.createStream("half.ogg");
  // The cut file may be refused when it is opened, so its playback is checked only when a handle
  // comes back.
  if (half != 0) {
    EXPECT_LT(audio.length(half), 20000u * 4);
    audio.play(half, false);
    // 25000 frames is more than the full track, so the cut stream must have ended.
    pullFrames(audio, 25000, 4096);
    EXPECT_FALSE(audio.isPlaying(half));
  }

  // Handles that are 0 or freed: every call does nothing.
  writeFile("ok.ogg", ogg);
  const AudioHandle ok = audio.createStream("ok.ogg");
  audio.freeStream(ok);
  // A freed handle behaves like 0: calls that report a result fail, and the others only have to
  // return.
  for (AudioHandle h : {AudioHandle{0}, ok}) {
    EXPECT_FALSE(audio.play(h, true));
    EXPECT_FALSE(audio.stop(h));
    EXPECT_FALSE(audio.setPosition(h, 0));
    EXPECT_EQ(audio.setEndSync(h, &loopAt, 0), 0u);
    audio.setVolume(h, 10);
    audio.slideVolume(h, 0, 100);
    audio.preBuffer(h, 400);
    audio.removeSync(h, 1);
    audio.freeStream(h);
    audio.freeSample(h);
    EXPECT_EQ(audio.sampleChannel(h, false), 0u);
  }
}

TEST_F(AudioMixerTest, ClosedOrFailedOutputRefusesEverything) {
  writeFile("track.ogg", makeTrack(1000));
  HeadlessAudio audio;
  // Before open there is no output, so no stream is made.
  EXPECT_EQ(audio.createStream("track.ogg"), 0u);
  audio.failOpen = true;
  EXPECT_FALSE(audio.open(44100));
  EXPECT_FALSE(audio.isOpen());
  audio.failOpen = false;
  ASSERT_TRUE(audio.open(44100));
  const AudioHandle track = audio.createStream("track.ogg");
  ASSERT_NE(track, 0u);
  audio.play(track, false);
  audio.close();
  // A second close is allowed after the first.
  audio.close();
  EXPECT_FALSE(audio.isPlaying(track));
  // After close, pull still returns silence: 10 frames as 20 zeros.
  EXPECT_EQ(audio.pull(10), std::vector<std::int16_t>(20, 0));
}

// The SDL backend on SDL's dummy driver: a real audio thread calls the mixer, and an end
// notification runs on that thread, not on the caller's.
TEST_F(AudioMixerTest, SdlNotificationRunsOnTheMixingThread) {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  // Skipped unless SDL uses its dummy driver.
  if (driver == nullptr || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
  // 441 frames is 10 ms at 44100 Hz, so the end comes soon after play.
  writeFile("blip.wav", makeEffect(441));
  platform::SdlAudio audio;
  ASSERT_TRUE(audio.open(44100));
  const AudioHandle sample = audio.loadSample("blip.wav", 1, 0);
  const AudioHandle channel = audio.sampleChannel(sample, false);
  static std::atomic<bool> ran{false};
  static std::thread::id where;
  ran = false;
  // where is written before ran is set, so once the atomic reads true the thread id is already
  // stored.
  audio.setEndSync(channel, [](AudioHandle, AudioHandle, std::uintptr_t) {
    where = std::this_thread::get_id();
    ran = true;
  }, 0);
  audio.play(channel, false);
  // Polls for up to 200 * 10 ms = 2 s for the audio thread to reach the end.
  for (int i = 0; i < 200 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(ran.load());
  EXPECT_NE(where, std::this_thread::get_id());
  EXPECT_FALSE(audio.isPlaying(channel));
  audio.setPaused(true);
  EXPECT_TRUE(audio.paused());
  audio.close();
}

}  // namespace
}  // namespace vk

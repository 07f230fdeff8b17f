// What the scenes and the characters ask of the sound system, heard on the headless audio port:
// which track plays, whether it is fading, whether an effect sounds, and whether sound is still
// running. The tracks are silent, so anything audible in the mix is an effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "characters/character_events.h"
#include "lab_session.h"
#include "scenes/licence_scene.h"
#include "scenes/scene_fixture.h"
#include "scenes/staff_roll_scene.h"
#include "scenes/title_scene.h"
#include "support/test_sounds.h"
#include "vorbis_writer.h"

namespace vk {
namespace {

using testing_support::writeFile;

// What one listen finds.
struct Heard {
  int track = -1;        // the track playing, -1 none
  bool fading = false;   // its volume is sliding down
  bool effect = false;   // the mix is not silent
  bool soundOn = true;   // the sound system is running and the output open
};

bool operator==(const Heard& a, const Heard& b) {
  return a.track == b.track && a.fading == b.fading && a.effect == b.effect &&
         a.soundOn == b.soundOn;
}

std::ostream& operator<<(std::ostream& out, const Heard& h) {
  return out << "{track " << h.track << (h.fading ? ", fading" : "") << (h.effect ? ", effect" : "")
             << (h.soundOn ? "" : ", sound off") << "}";
}

const std::vector<std::uint8_t>& silentTrack() {
  static const std::vector<std::uint8_t> ogg = [] {
    std::vector<std::uint8_t> out;
    std::string error;
    tools::encodeOggVorbis(std::vector<float>(2 * 20000, 0.0f), 44100, 0.1f, 99, "silence", out,
                           error);
    return out;
  }();
  return ogg;
}

// The files every test of this file plays: six silent tracks and eight audible effects.
void writeSoundFiles() {
  for (const SoundSystem::Track& track : SoundSystem::TRACKS) writeFile(track.file, silentTrack());
  for (const char* effect : SoundSystem::EFFECTS) writeFile(effect, testing_support::makeEffect(2000));
}

// Mixes 50 ms and reports what was heard.
Heard listen(platform::HeadlessAudio& port) {
  Heard h;
  h.soundOn = SoundSystem::started() && port.isOpen();
  if (!h.soundOn) return h;
  for (int i = 0; i < SoundSystem::TRACK_COUNT; ++i) {
    if (port.isPlaying(SoundSystem::trackHandle(i))) h.track = i;
  }
  const platform::AudioHandle track = SoundSystem::trackHandle(h.track);
  const int before = port.volume(track);
  const std::vector<std::int16_t> mixed = port.pull(2205);
  h.fading = h.track >= 0 && port.volume(track) < before;
  h.effect = std::any_of(mixed.begin(), mixed.end(), [](std::int16_t v) { return v != 0; });
  return h;
}

class SceneSoundTest;

struct SoundCase {
  const char* name;
  std::function<void(SceneSoundTest&)> drive;
  Heard expected;
};

void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

class SceneSoundTest : public testing_support::SceneFixture,
                       public testing::WithParamInterface<SoundCase> {
 public:
  void SetUp() override {
    SceneFixture::SetUp();
    provideArchives({"vkx_font.kpa", "vkx_license.kpa", "vkx_title.kpa", "vkx_pselect.kpa"});
    loadProgramFont();
    writeSoundFiles();
    ASSERT_TRUE(SoundSystem::startSound());
    ASSERT_EQ(listen(os.audioPort), Heard{});  // silent tracks and nothing playing
  }
  void TearDown() override {
    SoundSystem::shutdownSound();
    SceneFixture::TearDown();
  }

  void run(SceneUpdate scene, SceneDraw draw, int ticks) {
    enter(scene, draw);
    for (int i = 0; i < ticks; ++i) tick();
  }
  // Ticks until the current scene reaches the phase (at most limit ticks).
  void untilPhase(int phase, int limit = 2000) {
    for (int i = 0; i < limit && manager().phase != phase; ++i) tick();
    ASSERT_EQ(manager().phase, phase);
  }
  void press(Buttons player1Presses) { tick(player1Presses); }
  void playFirst(int track) { SoundSystem::playMusic(track); }
  void startNoArchives() { std::filesystem::remove_all("data/kpa"); }
  using SceneFixture::manager;
  using SceneFixture::ticksUntilLeaving;
};

TEST_P(SceneSoundTest, ScenesAskForTheirSounds) {
  GetParam().drive(*this);
  EXPECT_EQ(listen(os.audioPort), GetParam().expected);
}

constexpr int kTitleMusic = 0;
constexpr int kStaffMusic = 3;

const SoundCase kCases[] = {
    {"TitleEntryStopsTheMusic",
     [](SceneSoundTest& t) {
       t.playFirst(kStaffMusic);
       t.run(&TitleScene, &drawBlack, 1);
     },
     {}},
    {"TitleMusicStartsAfterTheTextCard",
     [](SceneSoundTest& t) {
       t.run(&TitleScene, &drawBlack, 0);
       t.untilPhase(5);
     },
     {kTitleMusic, false, false, true}},
    {"StartOnTheTextCardStartsTheTitleMusic",
     [](SceneSoundTest& t) {
       t.run(&TitleScene, &drawBlack, 30);
       t.press(button::START);
     },
     {kTitleMusic, false, false, true}},
    {"EffectFiveOnACharacterChange",
     [](SceneSoundTest& t) {
       t.run(&TitleScene, &drawBlack, 1);
       t.press(button::START);
       t.press(button::UP);
     },
     {kTitleMusic, false, true, true}},
    {"StartInPlayerSelectFadesTheTitleMusic",
     [](SceneSoundTest& t) {
       t.run(&TitleScene, &drawBlack, 1);
       t.press(button::START);
       t.press(button::START);
     },
     {kTitleMusic, true, false, true}},
    {"PlayerSelectRunningOutFadesTheTitleMusic",
     [](SceneSoundTest& t) {
       t.run(&TitleScene, &drawBlack, 1);
       t.press(button::START);
       t.untilPhase(10);
     },
     {kTitleMusic, true, false, true}},
    {"TitleEndStopsTheMusic",
     [](SceneSoundTest& t) {
       t.run(&TitleScene, &drawBlack, 1);
       t.press(button::START);
       t.press(button::START);
       ASSERT_NE(t.ticksUntilLeaving(&TitleScene, 200), -1);
     },
     {}},
    {"StaffRollPlaysTheStaffMusic",
     [](SceneSoundTest& t) { t.run(&StaffRollScene, &drawStaffRoll, 1); },
     {kStaffMusic, false, false, true}},
    {"StaffRollEndFadesTheStaffMusic",
     [](SceneSoundTest& t) {
       t.run(&StaffRollScene, &drawStaffRoll, 100);
       t.press(button::START);
       t.untilPhase(4);
     },
     {kStaffMusic, true, false, true}},
    {"LicenceStopsTheMusic",
     [](SceneSoundTest& t) {
       t.playFirst(kStaffMusic);
       t.run(&LicenceScene, &drawLicence, 1);
     },
     {}},
    {"FallbackShutsSoundDown",
     [](SceneSoundTest& t) {
       t.playFirst(kTitleMusic);
       t.startNoArchives();
       t.run(&LicenceScene, &drawLicence, 2);
       ASSERT_EQ(t.manager().current, &FallbackScene);
     },
     {-1, false, false, false}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, SceneSoundTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SoundCase>& info) {
                           return std::string(info.param.name);
                         });

// The characters' requests go to the sound system: a jump plays effect 0, and the music request
// of the super form plays its track.
class CharacterSoundTest : public testing_support::HeadlessRun {
 protected:
  void TearDown() override {
    platform::install(&os);  // the lab session uninstalls its own platform when it ends
    SoundSystem::shutdownSound();
    HeadlessRun::TearDown();
  }
};

TEST_F(CharacterSoundTest, RequestsReachTheSoundSystem) {
  writeSoundFiles();
  ASSERT_TRUE(SoundSystem::startSound());
  lab::LabSession session(lab::parseTerrain("p 0 800 F\np 1280 800 E\n"),
                          lab::CharacterChoice::Vesko, RealVec(400, 760));
  session.tick(0);
  session.tick(0);
  EXPECT_EQ(listen(os.audioPort), (Heard{}));
  session.tick(button::A);
  EXPECT_EQ(listen(os.audioPort), (Heard{-1, false, true, true}));
  playCharacterMusic(session.character(), SUPER_FORM_TRACK);
  EXPECT_EQ(listen(os.audioPort).track, SUPER_FORM_TRACK);
}

}  // namespace
}  // namespace vk

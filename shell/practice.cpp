#include "shell/practice.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "audio/sound_system.h"
#include "core/build_info.h"
#include "core/data_paths.h"
#include "core/engine_hooks.h"
#include "input/input_system.h"
#include "input/replay_controller.h"
#include "platform/platform.h"
#include "platform/regular_file.h"
#include "platform/system.h"
#include "render/draw_command.h"
#include "render/draw_system.h"
#include "scenes/rewind_buffer.h"
#include "scenes/save_state.h"
#include "scenes/scene_manager.h"
#include "scenes/scene_text.h"

namespace vk {

namespace {

namespace fs = std::filesystem;

constexpr int kMessageTicks = 150;
constexpr int kHintTicks = 600;
constexpr int kFace = 3;
constexpr int kLayer = 0;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kYellow = 0xFFFFE040u;
constexpr std::size_t kLineLength = 96;

struct PracticeState {
  bool enabled = true;
  bool hintShown = false;
  std::FILE* log = nullptr;
  // The played stage: its start and every tick since, for saving, and where the keyboard
  // recordings stood before its set-up tick polled.
  bool logging = false;
  StageStart start;
  TickInput beforeStart;
  std::vector<TickButtons> ticks;
  RewindBuffer rewind{KEYFRAME_INTERVAL, REWIND_TICKS};
  bool rewinding = false;
  bool paused = false;
  int slow = 1;
  int slowPhase = 0;
  bool inputDisplay = false;
  int slot = 1;
  std::string message;
  int messageTicks = 0;
  int hintTicks = 0;
  // What the overlay queued on top of the scene's commands, taken back before queuing again.
  int sceneCommands = -1;
  std::u16string lines[6];
};

PracticeState& state() {
  static PracticeState s;
  return s;
}

// The stage's ticks since its set-up, as the log counts them.
std::size_t stageTick() { return state().ticks.size(); }

// A line in the log only.
void note(const char* text) {
  if (state().log == nullptr) return;
  std::fprintf(state().log, "tick %zu %s\n", stageTick(), text);
  std::fflush(state().log);
}

// A message on screen, and in the log.
void say(const std::string& text) {
  state().message = text;
  state().messageTicks = kMessageTicks;
  note(text.c_str());
}

// The log's line for the tick now shown.
void logShownTick() {
  if (state().log == nullptr || !state().logging) return;
  std::fprintf(state().log, "tick %zu state %016llx\n", stageTick(),
               static_cast<unsigned long long>(stateFingerprint()));
  std::fflush(state().log);
}

// Rewinding and pausing keep everything quiet (the music's account moves on with any tick run
// meanwhile); a pause also holds what is playing, to go on from where it was.
void updateSound() {
  const PracticeState& s = state();
  SoundSystem::setQuiet(s.rewinding || s.paused);
  SoundSystem::holdForPause(s.paused);
}

std::u16string wide(const std::string& text) {
  std::u16string out;
  for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

std::string buttonsText(Buttons held) {
  static const char* const kNames[12] = {"A",  "B",    "C",    "START", "X",    "Y",
                                         "Z",  "MODE", "UP",   "DOWN",  "LEFT", "RIGHT"};
  std::string text;
  for (int b = 0; b < 12; ++b) {
    if ((held & (1u << b)) == 0) continue;
    text += ' ';
    text += kNames[b];
  }
  return text;
}

// The overlay over the scene's own sprites: the status, the message, the input display and the
// hint. Queued after every pass, the previous pass's taken back first when the scene did not tick.
void queueOverlay(bool sceneTicked) {
  PracticeState& s = state();
  if (!sceneTicked && s.sceneCommands >= 0) DrawSystem::dropQueuedAfter(kLayer, s.sceneCommands);
  s.sceneCommands = DrawSystem::queuedCount(kLayer);
  DeviceResource* font = programFont();
  if (font == nullptr) return;
  std::string status;
  if (s.rewinding) {
    status = "REWIND";
  } else if (s.paused) {
    status = "PAUSED";
  }
  if (s.slow == 2) status += status.empty() ? "HALF SPEED" : "  HALF SPEED";
  if (s.slow == 4) status += status.empty() ? "QUARTER SPEED" : "  QUARTER SPEED";
  int line = 0;
  float y = 880.0f;
  const auto put = [&](const std::string& text, std::uint32_t argb) {
    if (text.empty() || line >= 6) return;
    s.lines[line] = wide(text.substr(0, kLineLength));
    queueText(font, Vec2{40.0f, y}, s.lines[line].c_str(), kFace, argb, TINT_NONE, kLayer);
    ++line;
    y -= 40.0f;
  };
  put(status, kYellow);
  if (s.messageTicks > 0) put(s.message, kWhite);
  if (s.inputDisplay) {
    for (int i = 1; i >= 0; --i) {
      if (const Controller* c = InputSystem::player(i)) {
        put("PLAYER " + std::to_string(i + 1) + buttonsText(c->held()), kWhite);
      }
    }
  }
  if (s.hintTicks > 0) {
    put("F3 SAVE STATE   F4 LOAD STATE   F6 NEXT SLOT", kYellow);
    put("F9 SLOW MOTION   F10 BUTTONS", kYellow);
    put("F1 HOLD TO REWIND   F7 PAUSE   F8 STEP", kYellow);
  }
}

StateOrigin origin() {
  return StateOrigin{BUILD.programName, BUILD.buildNumber,
                     static_cast<std::int32_t>(SceneManager::instance().scratch->stageIndex)};
}

std::string slotName(int slot) { return "STATE " + std::to_string(slot); }

bool writeAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), error);
  fs::path temporary = path;
  temporary += ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (written && closed) {
    fs::rename(temporary, path, error);
    if (!error) return true;
  }
  fs::remove(temporary, error);
  return false;
}

// The file's bytes, at most what the longest state takes (and one byte more, so that a longer
// file shows as too long). False when there is no such regular file: a FIFO or a directory in a
// slot's place is an empty slot, never a wait.
bool readStateFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  platform::RegularFile file(path);
  if (!file.open()) return false;
  const std::size_t limit = STATE_HEADER_SIZE + 4 * MAX_STATE_TICKS + STATE_CHECKSUM_SIZE + 1;
  bytes.resize(limit);
  const std::size_t got = std::fread(bytes.data(), 1, limit, file.get());
  bytes.resize(got);
  return true;
}

void saveState() {
  PracticeState& s = state();
  SaveState saved{s.start, s.ticks, stateFingerprint()};
  const int stage = origin().stage;
  if (writeAtomically(stateFilePath(stage, s.slot), encodeSaveState(saved, origin()))) {
    platform::current().system().keepWrittenFiles();
    say(slotName(s.slot) + " SAVED");
  } else {
    say(slotName(s.slot) + " COULD NOT BE WRITTEN");
  }
}

// Loads the chosen slot, or says why not. True when the stage was run again (loaded, or put back
// after a state that did not play back): the scene then holds its last tick's sprites.
bool loadState() {
  PracticeState& s = state();
  std::vector<std::uint8_t> bytes;
  SaveState loaded;
  StateRefusal refusal = StateRefusal::Missing;
  if (readStateFile(stateFilePath(origin().stage, s.slot), bytes)) {
    refusal = decodeSaveState(bytes.data(), bytes.size(), origin(), loaded);
  }
  if (refusal == StateRefusal::None) {
    runStageFrom(loaded.start, loaded.ticks);
    if (stateFingerprint() != loaded.fingerprint || !stageInPlay()) {
      // Back to where the player was, by the same road.
      runStageFrom(s.start, s.ticks);
      refusal = StateRefusal::NoPlayback;
    }
  }
  if (refusal != StateRefusal::None) {
    say(slotName(s.slot) + " REFUSED. " + refusalText(refusal));
    return refusal == StateRefusal::NoPlayback;
  }
  s.start = loaded.start;
  s.ticks = std::move(loaded.ticks);
  // The recording becomes what leads to the loaded state, so that it replays to what is shown.
  rewriteRecordings(s.beforeStart.marks, s.ticks);
  s.rewind.start();
  s.sceneCommands = -1;
  say(slotName(s.slot) + " LOADED");
  logShownTick();
  return true;
}

TickButtons heldNow() {
  TickButtons t;
  for (int i = 0; i < 2; ++i) {
    if (const Controller* c = InputSystem::player(i)) t.held[i] = static_cast<std::uint16_t>(c->held());
  }
  return t;
}

// One tick of the scene from live input, logged for saving and rewinding.
void liveTick() {
  PracticeState& s = state();
  const bool setUp = stageSetUpComesNext();
  if (setUp) {
    s.start = captureStageStart();
    s.beforeStart = currentTickInput();
    s.ticks.clear();
    s.logging = true;
    s.rewind.clear();
  }
  InputSystem::pollPlayers();
  if (engineHooks().update) engineHooks().update();
  if (SoundSystem::quiet()) SoundSystem::quietTick();  // a tick advanced while paused
  if (!s.logging) return;
  s.ticks.push_back(heldNow());
  if (setUp) {
    s.rewind.start();
    if (!s.hintShown) {
      s.hintShown = true;
      s.hintTicks = kHintTicks;
    }
  } else {
    s.rewind.record(currentTickInput());
  }
  logShownTick();
  if (s.ticks.size() > MAX_STATE_TICKS) s.logging = false;  // too long to save: saving refuses
}

}  // namespace

const char* practiceKeysText() {
  return "  F1  hold to rewind (70 s back)           F7  pause and go on\n"
         "  F3  save a state in the chosen slot      F8  advance one tick (pauses)\n"
         "  F4  load the state of the chosen slot    F9  speed: 1x, 1/2x, 1/4x\n"
         "  F6  choose the next slot (1-4)           F10 show the buttons each player holds\n";
}

void enablePractice(bool enabled) { state().enabled = enabled; }
bool practiceEnabled() { return state().enabled; }

std::string stateFilePath(int stage, int slot) {
  const fs::path folder = dataPaths().stateFolder;
  const std::string name = std::string(BUILD.programName) + " stage " + std::to_string(stage) +
                           " slot " + std::to_string(slot) + ".vks";
  return (folder / name).string();
}

void setPracticeLog(std::FILE* out) { state().log = out; }

void resetPractice() {
  PracticeState& s = state();
  s.rewind.clear();
  SoundSystem::setQuiet(false);
  SoundSystem::holdForPause(false);
  s.ticks.clear();
  s.logging = s.rewinding = s.paused = s.inputDisplay = s.hintShown = false;
  s.slow = 1;
  s.slowPhase = 0;
  s.slot = 1;
  s.message.clear();
  s.messageTicks = s.hintTicks = 0;
  s.sceneCommands = -1;
  s.enabled = true;
  s.log = nullptr;
}

void practiceTick(const PracticeKeys& keys) {
  PracticeState& s = state();
  const auto pressedKey = [&](int code) { return keys.wasPressed(code); };
  if (!stageInPlay()) {
    if (s.rewinding || s.paused) {
      s.rewinding = s.paused = false;
      updateSound();
    }
    s.sceneCommands = -1;
    if (!stageSetUpComesNext()) {
      s.logging = false;
      s.rewind.clear();
    }
    liveTick();
    if (stageInPlay()) queueOverlay(true);
    return;
  }

  if (s.messageTicks > 0) --s.messageTicks;
  if (s.hintTicks > 0) --s.hintTicks;
  // A replayed recording goes on from its own position, which a state does not hold.
  const bool replaying = dynamic_cast<const ReplayController*>(InputSystem::player(0)) != nullptr;
  if (pressedKey(practice_key::NEXT_SLOT)) {
    s.slot = s.slot % STATE_SLOTS + 1;
    say("SLOT " + std::to_string(s.slot));
  }
  if (replaying && (pressedKey(practice_key::SAVE) || pressedKey(practice_key::LOAD))) {
    say("NO STATES WHILE A RECORDING REPLAYS");
  } else if (pressedKey(practice_key::SAVE)) {
    if (s.logging) {
      saveState();
    } else {
      say(slotName(s.slot) + " NOT SAVED. THE STAGE HAS RUN TOO LONG");
    }
  }
  bool ticked = false;
  // A load (refused or not) takes the pass: the next tick runs on the next pass.
  const bool loading = !replaying && pressedKey(practice_key::LOAD);
  if (loading) ticked = loadState();
  const bool wasPaused = s.paused;
  if (pressedKey(practice_key::PAUSE)) s.paused = !s.paused;
  if (pressedKey(practice_key::SLOW)) {
    s.slow = s.slow == 1 ? 2 : (s.slow == 2 ? 4 : 1);
    s.slowPhase = 0;
    note(s.slow == 1 ? "FULL SPEED" : (s.slow == 2 ? "HALF SPEED" : "QUARTER SPEED"));
  }
  if (pressedKey(practice_key::INPUT_DISPLAY)) s.inputDisplay = !s.inputDisplay;
  const bool advance = pressedKey(practice_key::ADVANCE);
  if (advance) s.paused = true;
  if (s.paused != wasPaused) note(s.paused ? "PAUSED" : "GOING ON");

  const bool rewindHeld = keys.isHeld(practice_key::REWIND);
  if (rewindHeld && (s.rewinding || s.rewind.ticksBack() > 0)) {
    if (!s.rewinding) note("REWIND");
    s.rewinding = true;
    updateSound();
    // At the oldest tick kept the stage waits there until the key is let go.
    const bool stepped = s.rewind.stepBack();
    if (stepped && !s.ticks.empty()) s.ticks.pop_back();
    if (stepped) logShownTick();
    queueOverlay(stepped);
    return;
  }
  if (s.rewinding) note("REWIND LET GO");
  s.rewinding = false;
  // Before the tick: an advanced tick runs quiet, and the music goes on from the rewound tick.
  updateSound();

  bool run = !loading;
  if (s.paused) {
    run = run && advance;
  } else if (s.slow > 1) {
    run = run && s.slowPhase == 0;
    s.slowPhase = (s.slowPhase + 1) % s.slow;
  }
  if (run) {
    liveTick();
    ticked = true;
  }
  if (stageInPlay() || ticked) queueOverlay(ticked);
}

std::string practiceMessage() { return state().messageTicks > 0 ? state().message : std::string(); }
int practiceSlot() { return state().slot; }
bool practicePaused() { return state().paused; }
int practiceSlowFactor() { return state().slow; }
int practiceRewindTicks() { return state().rewind.ticksBack(); }

}  // namespace vk

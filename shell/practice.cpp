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
#include "platform/regular_file.h"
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
  std::uint8_t keysBefore[256] = {};
  // The played stage: its start and every tick since, for saving.
  bool logging = false;
  StageStart start;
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

void say(const std::string& text) {
  state().message = text;
  state().messageTicks = kMessageTicks;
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
  s.rewind.start();
  s.sceneCommands = -1;
  say(slotName(s.slot) + " LOADED");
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
    s.ticks.clear();
    s.logging = true;
    s.rewind.clear();
  }
  InputSystem::pollPlayers();
  if (engineHooks().update) engineHooks().update();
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
  if (s.ticks.size() > MAX_STATE_TICKS) s.logging = false;  // too long to save: saving refuses
}

bool pressedKey(const std::uint8_t* keys, int code) {
  return keys != nullptr && (keys[code] & 0x80) != 0 && (state().keysBefore[code] & 0x80) == 0;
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

void resetPractice() {
  PracticeState& s = state();
  s.rewind.clear();
  SoundSystem::setQuiet(false);
  s.ticks.clear();
  s.logging = s.rewinding = s.paused = s.inputDisplay = s.hintShown = false;
  s.slow = 1;
  s.slowPhase = 0;
  s.slot = 1;
  s.message.clear();
  s.messageTicks = s.hintTicks = 0;
  s.sceneCommands = -1;
  s.enabled = true;
  for (auto& k : s.keysBefore) k = 0;
}

void practiceTick(const std::uint8_t* keys) {
  PracticeState& s = state();
  const auto remember = [&] {
    for (int i = 0; i < 256; ++i) s.keysBefore[i] = keys != nullptr ? keys[i] : 0;
  };
  if (!stageInPlay()) {
    if (s.rewinding) SoundSystem::setQuiet(false);
    s.rewinding = s.paused = false;
    s.sceneCommands = -1;
    if (!stageSetUpComesNext()) {
      s.logging = false;
      s.rewind.clear();
    }
    liveTick();
    if (stageInPlay()) queueOverlay(true);
    remember();
    return;
  }

  if (s.messageTicks > 0) --s.messageTicks;
  if (s.hintTicks > 0) --s.hintTicks;
  // A replayed recording goes on from its own position, which a state does not hold.
  const bool replaying = dynamic_cast<const ReplayController*>(InputSystem::player(0)) != nullptr;
  if (pressedKey(keys, practice_key::NEXT_SLOT)) {
    s.slot = s.slot % STATE_SLOTS + 1;
    say("SLOT " + std::to_string(s.slot));
  }
  if (replaying && (pressedKey(keys, practice_key::SAVE) || pressedKey(keys, practice_key::LOAD))) {
    say("NO STATES WHILE A RECORDING REPLAYS");
  } else if (pressedKey(keys, practice_key::SAVE)) {
    if (s.logging) {
      saveState();
    } else {
      say(slotName(s.slot) + " NOT SAVED. THE STAGE HAS RUN TOO LONG");
    }
  }
  bool ticked = false;
  // A load (refused or not) takes the pass: the next tick runs on the next pass.
  const bool loading = !replaying && pressedKey(keys, practice_key::LOAD);
  if (loading) ticked = loadState();
  if (pressedKey(keys, practice_key::PAUSE)) s.paused = !s.paused;
  if (pressedKey(keys, practice_key::SLOW)) {
    s.slow = s.slow == 1 ? 2 : (s.slow == 2 ? 4 : 1);
    s.slowPhase = 0;
  }
  if (pressedKey(keys, practice_key::INPUT_DISPLAY)) s.inputDisplay = !s.inputDisplay;
  const bool advance = pressedKey(keys, practice_key::ADVANCE);
  if (advance) s.paused = true;

  const bool rewindHeld = keys != nullptr && (keys[practice_key::REWIND] & 0x80) != 0;
  if (rewindHeld && (s.rewinding || s.rewind.ticksBack() > 0)) {
    if (!s.rewinding) SoundSystem::setQuiet(true);  // the music is muted while rewinding
    s.rewinding = true;
    // At the oldest tick kept the stage waits there until the key is let go.
    const bool stepped = s.rewind.stepBack();
    if (stepped && !s.ticks.empty()) s.ticks.pop_back();
    queueOverlay(stepped);
    remember();
    return;
  }
  if (s.rewinding) {
    s.rewinding = false;
    SoundSystem::setQuiet(false);  // the music carries on from the rewound tick
  }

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
  remember();
}

std::string practiceMessage() { return state().messageTicks > 0 ? state().message : std::string(); }
int practiceSlot() { return state().slot; }
bool practicePaused() { return state().paused; }
int practiceSlowFactor() { return state().slow; }
int practiceRewindTicks() { return state().rewind.ticksBack(); }

}  // namespace vk

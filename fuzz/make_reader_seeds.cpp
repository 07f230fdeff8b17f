// Writes the seed corpus of one reader's fuzzer with the project's own writers:
//   make_reader_seeds wave|config|recording|state OUTPUT_DIR
// wave: PCM files of every layout and rate edge; config: device and player files; recording:
// short recordings with gaps, the extreme frame numbers and every button; state: save states with
// no ticks, a few ticks and every button, and one of another stage.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/wave_bytes.h"
#include "input/buttons.h"
#include "input/config_layout.h"
#include "input/recording.h"
#include "fuzz/state_origin.h"
#include "scenes/save_state_file.h"

namespace {

std::string outDir;

void save(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = outDir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
      std::fclose(f) != 0) {
    std::fprintf(stderr, "make_reader_seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

std::vector<std::int16_t> tone(std::size_t frames) {
  std::vector<std::int16_t> s(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    s[2 * i] = static_cast<std::int16_t>((static_cast<int>(i % 16) - 8) * 4096);
    s[2 * i + 1] = static_cast<std::int16_t>(-s[2 * i] / 2 * 2);
  }
  return s;
}

void waveSeeds() {
  using vk::fuzzing::WaveLayout;
  using vk::fuzzing::waveBytes;
  save("mono16.wav", waveBytes({1, 44100, 16}, tone(24)));
  save("stereo16.wav", waveBytes({2, 44100, 16}, tone(24)));
  save("mono8_odd.wav", waveBytes({1, 22050, 8}, tone(7)));
  save("stereo8.wav", waveBytes({2, 11025, 8}, tone(10)));
  save("lowest_rate.wav", waveBytes({1, 4000, 16}, tone(5)));
  save("highest_rate.wav", waveBytes({2, 192000, 16}, tone(9)));
  save("empty_data.wav", waveBytes({1, 44100, 16}, {}));
  save("extensible.wav", waveBytes({2, 48000, 16, true}, tone(12)));
  save("list_chunk.wav", waveBytes({1, 44100, 16, false, true}, tone(6)));
  save("riff_too_long.wav", waveBytes({1, 44100, 8, false, false, 1000}, tone(6)));
}

void configSeeds() {
  std::array<vk::Binding, vk::BINDING_SLOTS> bindings{};
  for (int slot = 0; slot < vk::BINDING_SLOTS; ++slot) bindings[static_cast<std::size_t>(slot)] = 0x10 + slot;
  bindings[8] = 0x01 | vk::qualifier::AXIS_NEGATIVE;
  bindings[9] = 0x01 | vk::qualifier::AXIS_POSITIVE;
  bindings[12] = 0x07 | vk::qualifier::HAT_UP;
  bindings[15] = 0x07 | vk::qualifier::HAT_RIGHT;
  const auto keyboard = vk::encodeDeviceFile(vk::platform::KEYBOARD_GUID, bindings);
  save("keyboard.cfg", {keyboard.begin(), keyboard.end()});
  std::vector<std::uint8_t> longer(keyboard.begin(), keyboard.end());
  longer.insert(longer.end(), {'j', 'u', 'n', 'k'});
  save("longer.cfg", longer);
  const auto unbound = vk::encodeDeviceFile({0x42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {});
  save("unbound_pad.cfg", {unbound.begin(), unbound.end()});
  save("short.cfg", {keyboard.begin(), keyboard.end() - 1});
  save("player.dev", {vk::platform::MOUSE_GUID.begin(), vk::platform::MOUSE_GUID.end()});
}

void recordingSeeds() {
  struct Record {
    std::uint32_t frame;
    vk::Buttons mask;
  };
  auto write = [](const std::string& name, const std::vector<Record>& records) {
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* file = open_memstream(&buffer, &length);
    for (const Record& r : records) {
      if (file == nullptr || !vk::writeRecord(file, r.frame, r.mask)) std::exit(1);
    }
    std::fclose(file);
    save(name, std::vector<std::uint8_t>(buffer, buffer + length));
    std::free(buffer);
  };
  using namespace vk::button;
  write("one.vkr", {{0, A}});
  write("walk.vkr", {{1, RIGHT}, {3, RIGHT | C}, {4, RIGHT}, {40, 0}, {41, LEFT | UP}, {90, 0}});
  write("every_button.vkr", {{0, 0x3FFF}, {1, START}, {2, EXTRA1 | EXTRA2 | MODE}});
  write("far_frames.vkr", {{0, B}, {0x7FFFFFFF, 0}, {0xFFFFFFFF, X | Y | Z}});
  write("late_start.vkr", {{100, DOWN}, {101, 0}});
}

void stateSeeds() {
  vk::SaveState state;
  state.start.scratch.stageIndex = 1;
  state.start.tint = vk::Color{1.0f, 1.0f, 1.0f, 1.0f};
  state.start.players[0].held = vk::button::RIGHT;
  state.fingerprint = 0x0123456789ABCDEFull;
  save("state_empty.vks", vk::encodeSaveState(state, vk::fuzzing::STATE_ORIGIN));
  for (std::uint16_t i = 0; i < 40; ++i) {
    vk::TickButtons t;
    t.held[0] = static_cast<std::uint16_t>(1u << (i % 14));
    t.held[1] = static_cast<std::uint16_t>(i * 37u & 0x3FFFu);
    state.ticks.push_back(t);
  }
  save("state_ticks.vks", vk::encodeSaveState(state, vk::fuzzing::STATE_ORIGIN));
  vk::StateOrigin other = vk::fuzzing::STATE_ORIGIN;
  other.stage = 0;
  save("state_other_stage.vks", vk::encodeSaveState(state, other));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_reader_seeds wave|config|recording|state OUTPUT_DIR\n");
    return 2;
  }
  const std::string kind = argv[1];
  outDir = argv[2];
  if (kind == "wave") {
    waveSeeds();
  } else if (kind == "config") {
    configSeeds();
  } else if (kind == "recording") {
    recordingSeeds();
  } else if (kind == "state") {
    stateSeeds();
  } else {
    std::fprintf(stderr, "make_reader_seeds: unknown kind %s\n", kind.c_str());
    return 2;
  }
  return 0;
}

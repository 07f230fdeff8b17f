// Writes the seed corpus of one reader's fuzzer with the project's own writers:
//   make_reader_seeds wave|config|recording|state|files|ogg_io|online OUTPUT_DIR
// wave: PCM files of every layout and rate edge; config: device and player files; recording:
// short recordings with gaps, the extreme frame numbers and every button; state: save states with
// no ticks, a few ticks and every button, and one of another stage; files: all of these but states
// behind the file fuzzer's selector byte, a small archive with collision chains, and each reader
// given a FIFO, a directory and nothing; ogg_io: call sequences over files of a few lengths;
// online: one packet of every type, inputs of one and of the most ticks, every refusal.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/wave_bytes.h"
#include "input/buttons.h"
#include "input/config_layout.h"
#include "input/recording.h"
#include "fuzz/state_origin.h"
#include "scenes/online_packet.h"
#include "scenes/save_state_file.h"

namespace {

std::string outDir;
std::string namePrefix;                // files: the reader's name before each seed's
std::vector<std::uint8_t> bytePrefix;  // files: the selector byte

void save(const std::string& name, const std::vector<std::uint8_t>& content) {
  const std::string path = outDir + "/" + namePrefix + name;
  std::vector<std::uint8_t> bytes = bytePrefix;
  bytes.insert(bytes.end(), content.begin(), content.end());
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

// A plain (unsealed) archive: no sequences, one frame without image whose collision list is two
// chains, (0,0)-(64,0)-(96,-32) and (120,-40)-(120,-100).
std::vector<std::uint8_t> chainedArchive() {
  std::vector<std::uint8_t> a = {'K', 'P', 'A', 0};
  const auto u32 = [&a](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) a.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto f32 = [&u32](float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    u32(bits);
  };
  u32(0);                  // checksum: the fuzzer seals it
  u32(0);
  u32(0);                  // the unused double
  u32(0x00010000);         // version
  u32(3);                  // identifier
  a.push_back(0);          // not single-position
  u32(0);                  // reserved
  u32(0);                  // sequences
  u32(1);                  // frames
  a.push_back(0);          // no image
  f32(0);
  f32(0);                  // origin
  const float points[][3] = {{0, 0, 2}, {64, 0, 2}, {96, -32, 0x82}, {120, -40, 8}, {120, -100, 0x88}};
  u32(5);
  for (const auto& p : points) {
    f32(p[0]);
    f32(p[1]);
    a.push_back(static_cast<std::uint8_t>(p[2]));
  }
  return a;
}

void fileSeeds() {
  // Selector: reader in bits 0-1 (archive, effect, recording, settings), place in bits 2-3.
  const auto as = [](int reader, const char* name) {
    bytePrefix = {static_cast<std::uint8_t>(reader)};
    namePrefix = name;
  };
  as(0, "archive_");
  save("chains.kpa", chainedArchive());
  as(1, "effect_");
  waveSeeds();
  as(2, "recording_");
  recordingSeeds();
  as(3, "settings_");
  configSeeds();
  namePrefix.clear();
  for (int reader = 0; reader < 4; ++reader) {
    for (int place = 1; place < 4; ++place) {
      bytePrefix = {static_cast<std::uint8_t>(reader | place << 2)};
      save("reader" + std::to_string(reader) + "_place" + std::to_string(place), {1, 2, 3, 4});
    }
  }
}

void oggIoSeeds() {
  // File length (2 bytes), then operations: 0 read (item size, 2-byte count), 1 seek (whence,
  // 8-byte offset), 2 tell.
  save("read_all", {0x40, 0x00, 0, 1, 0x40, 0x00, 2, 0, 4, 0x20, 0x00, 2});
  save("seek_around", {0x00, 0x01, 1, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 0xF0, 0xFF, 0xFF, 0xFF,
                       0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 8, 3, 0, 2});
  save("seek_far", {0x10, 0x00, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 2, 1, 1, 0, 0,
                    0, 0, 0, 0, 0, 0x80, 2});
  save("empty_file", {0x00, 0x00, 0, 1, 1, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 2});
}

void onlineSeeds() {
  using vk::Packet;
  using vk::PacketType;
  const auto greeting = [](PacketType type, std::uint8_t stage, std::uint8_t delay) {
    Packet p;
    p.type = type;
    p.greeting.program = "showcase2x";
    p.greeting.build = 5943;
    p.greeting.stage = stage;
    p.greeting.inputDelay = delay;
    return p;
  };
  save("hello", vk::encodePacket(greeting(PacketType::Hello, 0, 0)));
  save("welcome", vk::encodePacket(greeting(PacketType::Welcome, 1, 2)));
  for (int r = 1; r <= 4; ++r) {
    Packet p = greeting(PacketType::Refuse, 3, 0);
    p.greeting.refusal = static_cast<vk::Refusal>(r);
    save("refuse" + std::to_string(r), vk::encodePacket(p));
  }
  Packet one;
  one.type = PacketType::Inputs;
  one.firstTick = 0;
  one.ack = 0;
  one.masks = {vk::button::RIGHT | vk::button::A};
  save("inputs_one", vk::encodePacket(one));
  Packet most = one;
  most.firstTick = 70000;
  most.ack = 69990;
  most.masks.clear();
  for (int i = 0; i < vk::MAX_PACKET_INPUTS; ++i) {
    most.masks.push_back(static_cast<std::uint16_t>((i * 0x0101) & vk::BUTTON_BITS));
  }
  save("inputs_most", vk::encodePacket(most));
  Packet hash;
  hash.type = PacketType::Hash;
  hash.tick = 600;
  hash.hash = 0x0123456789ABCDEFull;
  save("hash", vk::encodePacket(hash));
  Packet ping;
  ping.type = PacketType::Ping;
  ping.millis = 123456;
  save("ping", vk::encodePacket(ping));
  ping.type = PacketType::Pong;
  save("pong", vk::encodePacket(ping));
  Packet leave;
  leave.type = PacketType::Leave;
  save("leave", vk::encodePacket(leave));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_reader_seeds wave|config|recording|state|files|ogg_io|online OUTPUT_DIR\n");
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
  } else if (kind == "files") {
    fileSeeds();
  } else if (kind == "ogg_io") {
    oggIoSeeds();
  } else if (kind == "online") {
    onlineSeeds();
  } else {
    std::fprintf(stderr, "make_reader_seeds: unknown kind %s\n", kind.c_str());
    return 2;
  }
  return 0;
}

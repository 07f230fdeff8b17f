#include "shell/online_play.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "core/build_info.h"
#include "core/data_paths.h"
#include "input/input_system.h"
#include "input/keyboard_controller.h"
#include "input/recording.h"
#include "platform/net_link.h"
#include "render/draw_system.h"
#include "scenes/online_handshake.h"
#include "scenes/rollback_session.h"
#include "scenes/scene_text.h"

namespace vk {

namespace {

constexpr int kConnectMs = 5000;
constexpr int kFace = 3;
constexpr int kLayer = 0;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kYellow = 0xFFFFE040u;

std::uint32_t millisNow() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// One recording per player, written as ticks are confirmed (the masks the session ran with).
struct PlayerRecording {
  std::FILE* file = nullptr;
  std::string path;
  std::uint16_t last = 0;
};

struct Online {
  std::unique_ptr<platform::NetLink> link;
  std::unique_ptr<EngineSimulation> simulation;
  std::unique_ptr<RollbackSession> session;
  int localPlayer = 0;
  int inputDelay = DEFAULT_INPUT_DELAY;
  bool active = false;
  bool display = false;
  PlayerRecording recordings[2];
  std::size_t recorded = 0;  // confirmed ticks written
  // Rollbacks per second: the count a second ago and the rate shown.
  std::uint32_t secondStartMs = 0;
  std::uint32_t rollbacksAtSecond = 0;
  std::uint32_t rollbacksPerSecond = 0;
  int sceneCommands = -1;
  std::u16string lines[3];
  // The recording that plays the local player, when one does: its bytes and the next record.
  std::vector<std::uint8_t> script;
  std::size_t scriptNext = 0;
  std::uint16_t scriptMask = 0;
  std::FILE* log = nullptr;
  bool ranLast = true;              // the last frame ran a tick
  std::uint32_t lastFrameMs = 0;
  SessionState reported = SessionState::Running;
  std::string note;  // under the session's message: where a state was written
};

Online& online() {
  static Online o;
  return o;
}

void sendPacket(platform::NetLink& link, const Packet& p, bool reliable) {
  const std::vector<std::uint8_t> bytes = encodePacket(p);
  link.send(bytes.data(), bytes.size(), reliable);
}

// The next valid packet within the time, skipping what is not one. Nothing when the time ran out
// or the peer left.
std::optional<Packet> awaitPacket(platform::NetLink& link, int waitMs, bool& left) {
  const std::uint32_t until = millisNow() + static_cast<std::uint32_t>(waitMs);
  platform::NetEvent e;
  while (static_cast<std::int32_t>(until - millisNow()) > 0) {
    if (!link.poll(e, 50)) continue;
    if (e.type == platform::NetEventType::Disconnected) {
      left = true;
      return std::nullopt;
    }
    if (e.type != platform::NetEventType::Received) continue;
    Packet p;
    if (decodePacket(e.data.data(), e.data.size(), p) == PacketError::None) return p;
  }
  return std::nullopt;
}

bool hostHandshake(OnlineRequest& r, std::string& error) {
  Online& o = online();
  const std::uint16_t port = r.port != 0 ? r.port : platform::DEFAULT_ONLINE_PORT;
  o.link = platform::openHostLink(port, error);
  if (!o.link) return false;
  std::fprintf(stderr, "Waiting for the other player on port %u ...\n", static_cast<unsigned>(port));
  const OnlineIdentity self = thisProgram();
  platform::NetEvent e;
  // A peer that is turned away (another program, build or stage, or one that never says who it
  // is) is let go and the host waits on for the right one; the link takes one peer at a time.
  const auto waitOn = [&](const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "%s\n", why.c_str());
    o.link->close();
    std::fprintf(stderr, "Still waiting for the other player on port %u ...\n",
                 static_cast<unsigned>(port));
  };
  for (;;) {
    if (!o.link->poll(e, 200) || e.type != platform::NetEventType::Connected) continue;
    bool left = false;
    std::optional<Packet> hello = awaitPacket(*o.link, kConnectMs, left);
    if (!hello || hello->type != PacketType::Hello) {  // not a program of ours
      waitOn("");
      continue;
    }
    const Packet answer = answerHello(self, hello->greeting, r.stage, r.inputDelay, false);
    sendPacket(*o.link, answer, true);
    if (answer.type == PacketType::Refuse) {
      waitOn(refusalText(answer.greeting.refusal, self, hello->greeting));
      continue;
    }
    // The joiner checks the welcome in turn: its first inputs say it plays, a refusal that not.
    std::optional<Packet> reply = awaitPacket(*o.link, kConnectMs, left);
    if (reply && reply->type == PacketType::Refuse) {
      waitOn(refusalText(reply->greeting.refusal, self, reply->greeting));
      continue;
    }
    if (!reply || reply->type != PacketType::Inputs) {
      waitOn("The other player did not answer.");
      continue;
    }
    o.localPlayer = 0;
    o.inputDelay = r.inputDelay;
    return true;
  }
}

bool joinHandshake(OnlineRequest& r, std::string& error) {
  Online& o = online();
  const std::uint16_t port = r.port != 0 ? r.port : platform::DEFAULT_ONLINE_PORT;
  o.link = platform::openJoinLink(r.address, port, error);
  if (!o.link) return false;
  const std::string where = r.address + ":" + std::to_string(port);
  platform::NetEvent e;
  const std::uint32_t until = millisNow() + kConnectMs;
  bool connected = false;
  while (!connected && static_cast<std::int32_t>(until - millisNow()) > 0) {
    connected = o.link->poll(e, 100) && e.type == platform::NetEventType::Connected;
  }
  if (!connected) {
    error = "No program answers at " + where + ".";
    return false;
  }
  const OnlineIdentity self = thisProgram();
  sendPacket(*o.link, helloPacket(self), true);
  bool left = false;
  std::optional<Packet> answer = awaitPacket(*o.link, kConnectMs, left);
  if (!answer) {
    error = "The program at " + where + " did not answer.";
    return false;
  }
  if (answer->type == PacketType::Refuse) {
    error = refusalText(answer->greeting.refusal, self, answer->greeting);
    return false;
  }
  if (answer->type != PacketType::Welcome) {
    error = "The program at " + where + " answered out of turn.";
    return false;
  }
  if (std::optional<Packet> refuse = checkWelcome(self, answer->greeting)) {
    sendPacket(*o.link, *refuse, true);
    o.link->close();
    error = refusalText(refuse->greeting.refusal, self, answer->greeting);
    return false;
  }
  // The first inputs (the delay's empty ticks) tell the host this side plays.
  Packet first;
  first.type = PacketType::Inputs;
  first.masks.assign(static_cast<std::size_t>(std::max<int>(answer->greeting.inputDelay, 1)), 0);
  sendPacket(*o.link, first, true);
  o.link->flush();
  r.stage = answer->greeting.stage;
  r.inputDelay = answer->greeting.inputDelay;
  o.localPlayer = 1;
  o.inputDelay = r.inputDelay;
  return true;
}

void openRecordings() {
  Online& o = online();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::filesystem::path folder = dataPaths().recordingFolder;
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  for (PlayerRecording& r : o.recordings) r.file = createRecordingFile(folder, local, r.path);
  for (int i = 0; i < 2; ++i) {
    if (o.recordings[i].file != nullptr) {
      std::fprintf(stderr, "Player %d's recording: %s\n", i + 1, o.recordings[i].path.c_str());
    }
  }
  // The local keyboard's own recording would hold its polls, which are not the ticks' masks.
  if (auto* keyboard = dynamic_cast<DebugKeyboardController*>(InputSystem::player(0))) {
    const std::string path = keyboard->recordingPath();
    if (keyboard->recording()) {
      keyboard->stopRecording();
      std::filesystem::remove(path, ignored);
    }
  }
}

void writeConfirmed() {
  Online& o = online();
  for (int i = 0; i < 2; ++i) {
    PlayerRecording& r = o.recordings[i];
    const std::vector<std::uint16_t>& masks = o.session->confirmedMasks(i);
    for (std::size_t t = o.recorded; t < masks.size(); ++t) {
      if (r.file == nullptr || masks[t] == r.last) continue;
      writeRecord(r.file, static_cast<std::uint32_t>(t), masks[t]);
      r.last = masks[t];
    }
  }
  o.recorded = o.session->confirmedMasks(0).size();
  for (const ConfirmedHash& h : o.session->takeConfirmedHashes()) {
    if (o.log == nullptr) continue;
    std::fprintf(o.log, "tick %u state %016llx\n", static_cast<unsigned>(h.tick + 1),
                 static_cast<unsigned long long>(h.hash));
  }
  if (o.log != nullptr) std::fflush(o.log);
}

// The script's mask for a tick (ticks asked in increasing order): the last record's at or before it.
std::uint16_t scriptMaskFor(std::uint32_t tick) {
  Online& o = online();
  const auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(o.script[at]) | static_cast<std::uint32_t>(o.script[at + 1]) << 8 |
           static_cast<std::uint32_t>(o.script[at + 2]) << 16 | static_cast<std::uint32_t>(o.script[at + 3]) << 24;
  };
  while (o.scriptNext + RECORD_SIZE <= o.script.size() && word(o.scriptNext) <= tick) {
    o.scriptMask = static_cast<std::uint16_t>(word(o.scriptNext + 4) & BUTTON_BITS);
    o.scriptNext += RECORD_SIZE;
  }
  return o.scriptMask;
}

// The local state at a mismatch (debug builds keep it), as a file beside the save states; where
// it went is said on standard error and on screen. The other side writes its own.
void writeDesyncState() {
  Online& o = online();
  if (o.session->desyncState().empty()) return;
  const std::filesystem::path folder = dataPaths().stateFolder;
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  const std::string name = std::string(BUILD.programName) + " player " + std::to_string(o.localPlayer + 1) +
                           " after tick " + std::to_string(o.session->desyncStateTick()) + ".txt";
  const std::filesystem::path path = folder / name;
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  const std::string& text = o.session->desyncState();
  bool written = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f != nullptr) written = std::fclose(f) == 0 && written;
  if (!written) {
    std::fprintf(stderr, "The state after tick %u could not be written to %s\n",
                 static_cast<unsigned>(o.session->desyncStateTick()), path.string().c_str());
    return;
  }
  std::fprintf(stderr, "The state after tick %u is written to %s\n",
               static_cast<unsigned>(o.session->desyncStateTick()), path.string().c_str());
  o.note = "The state is written beside the save states";
}

// A change of the session's state, on standard error too: a scripted run has no screen to show it.
void reportState(std::uint32_t now) {
  Online& o = online();
  const SessionState state = o.session->state();
  if (state == o.reported) return;
  o.reported = state;
  // A wait is shown on screen only: it comes and goes many times in a session.
  if (o.session->message().empty() || state == SessionState::Stalled) return;
  std::fprintf(stderr, "%s (tick %u", o.session->message().c_str(), static_cast<unsigned>(o.session->tick()));
  if (state == SessionState::Alone) {
    // When the leaving was noticed: nothing heard for so long now, and at the frame before.
    // (A goodbye that came this frame has no frame before it to speak of.)
    const std::uint32_t heard = o.session->lastHeardMs();
    std::fprintf(stderr, "; nothing heard for %u ms", static_cast<unsigned>(now - heard));
    if (static_cast<std::int32_t>(o.lastFrameMs - heard) >= 0) {
      std::fprintf(stderr, ", %u ms at the frame before", static_cast<unsigned>(o.lastFrameMs - heard));
    }
  }
  std::fprintf(stderr, ")\n");
  if (state == SessionState::Desynced) writeDesyncState();
}

// The local player's mask now, read without changing what the ticks see of the controller.
std::uint16_t localMask() {
  Online& o = online();
  if (!o.script.empty()) return scriptMaskFor(o.session->tick() + static_cast<std::uint32_t>(o.inputDelay));
  Controller* c = InputSystem::player(0);
  if (c == nullptr) return 0;
  const Controller::InputState before = c->inputState();
  c->poll();
  const Buttons held = c->held();
  c->restoreInputState(before);
  return static_cast<std::uint16_t>(held & BUTTON_BITS);
}

std::u16string wide(const std::string& text) {
  std::u16string out;
  for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void queueDisplay(bool ticked) {
  Online& o = online();
  if (!ticked && o.sceneCommands >= 0) DrawSystem::dropQueuedAfter(kLayer, o.sceneCommands);
  o.sceneCommands = DrawSystem::queuedCount(kLayer);
  DeviceResource* font = programFont();
  if (font == nullptr) return;
  int line = 0;
  float y = 880.0f;
  const auto put = [&](const std::string& text, std::uint32_t argb) {
    if (text.empty() || line >= 3) return;
    o.lines[line] = wide(upper(text));
    queueText(font, Vec2{40.0f, y}, o.lines[line].c_str(), kFace, argb, TINT_NONE, kLayer);
    ++line;
    y -= 40.0f;
  };
  put(o.session->message(), kYellow);
  put(o.note, kYellow);
  if (o.display) put(onlineStatusText(), kWhite);
}

}  // namespace

bool connectOnline(OnlineRequest& request, std::string& error) {
  const bool ok = request.host ? hostHandshake(request, error) : joinHandshake(request, error);
  if (!ok) {
    online().link.reset();
    return false;
  }
  online().active = true;
  return true;
}

bool onlineActive() { return online().active; }

void useOnlineScript(std::vector<std::uint8_t> recording) {
  Online& o = online();
  o.script = std::move(recording);
  o.scriptNext = 0;
  o.scriptMask = 0;
}

void setOnlineLog(std::FILE* out) { online().log = out; }

int onlineTick(const PracticeKeys& keys) {
  Online& o = online();
  std::uint32_t now = millisNow();
  if (!o.session) {
    o.simulation = std::make_unique<EngineSimulation>();
    SessionOptions options;
    options.localPlayer = o.localPlayer;
    options.inputDelay = o.inputDelay;
#ifndef NDEBUG
    options.describeDesync = true;
#endif
    o.session = std::make_unique<RollbackSession>(*o.simulation, options, now);
    o.secondStartMs = now;
    o.lastFrameMs = now;
    openRecordings();
    std::fprintf(stderr, "Playing stage online as player %d (input delay %d)\n", o.localPlayer + 1,
                 o.inputDelay);
  }
  if (keys.wasPressed(online_key::NETWORK_DISPLAY)) o.display = !o.display;

  platform::NetEvent e;
  // A side that waits gives the other program (maybe on the same processor) a moment to send.
  int waitMs = o.ranLast ? 0 : 1;
  while (o.link && o.link->poll(e, waitMs)) {
    waitMs = 0;
    if (e.type == platform::NetEventType::Received) {
      o.session->receive(e.data.data(), e.data.size(), now);
    } else if (e.type == platform::NetEventType::Disconnected) {
      o.session->farGone();
    }
  }
  if (!o.ranLast) now = millisNow();
  const int ticked = o.session->frame(localMask(), now);
  if (o.link) {
    for (const auto& bytes : o.session->takeOutgoing()) o.link->send(bytes.data(), bytes.size(), false);
    o.link->flush();
  }
  writeConfirmed();
  if (now - o.secondStartMs >= 1000) {
    o.rollbacksPerSecond = o.session->rollbacks() - o.rollbacksAtSecond;
    o.rollbacksAtSecond = o.session->rollbacks();
    o.secondStartMs = now;
  }
  queueDisplay(ticked != 0);
  reportState(now);
  o.ranLast = ticked != 0;
  o.lastFrameMs = now;
  return ticked;
}

void stopOnline() {
  Online& o = online();
  if (!o.active) return;
  if (o.session && o.link) {
    o.session->leave();
    for (const auto& bytes : o.session->takeOutgoing()) o.link->send(bytes.data(), bytes.size(), true);
  }
  if (o.link) o.link->close();
  o.link.reset();
  if (o.session) {
    writeConfirmed();
    std::fprintf(stderr, "Online: %u ticks run, %u confirmed, %u rollbacks (%u ticks run again)\n",
                 static_cast<unsigned>(o.session->tick()), static_cast<unsigned>(o.session->confirmedTicks()),
                 static_cast<unsigned>(o.session->rollbacks()),
                 static_cast<unsigned>(o.session->resimulatedTicks()));
  }
  for (PlayerRecording& r : o.recordings) {
    if (r.file != nullptr) std::fclose(r.file);
    r.file = nullptr;
  }
  o.active = false;
}

std::string onlineStatusText() {
  const Online& o = online();
  if (!o.session) return "";
  const int rtt = o.session->rttMs();
  std::string text = "RTT " + (rtt < 0 ? std::string("-") : std::to_string(rtt) + " MS");
  text += "   ROLLBACKS " + std::to_string(o.rollbacksPerSecond) + " PER SECOND";
  return text;
}

}  // namespace vk

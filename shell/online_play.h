// Online play in the programs (native builds): `--host [PORT] --stage N` waits for one other
// program, `--join HOST[:PORT]` connects to one; after the handshake (scenes/online_handshake.h)
// both play the stage with two players, the host as player 1, each with their own player 1
// controller. The main loop then runs onlineTick in place of its poll and update: the rollback
// session (scenes/rollback_session.h) over the network link (platform/net_link.h).
//
// While online the practice keys are off; F5 shows or hides the round-trip time and the
// rollbacks per second. Both players' masks are written as two recordings, player 1's and
// player 2's, which `--replay FILE --replay2 FILE2 --stage N --players 2` plays back offline.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/practice_keys.h"

namespace vk {

namespace online_key {
inline constexpr int NETWORK_DISPLAY = 0x3F;  // F5: neither a default binding nor a practice key
}

struct OnlineRequest {
  bool host = false;
  bool join = false;
  std::uint16_t port = 0;    // 0: the default port
  std::string address;       // join: the host's name or address
  int stage = -1;            // host: the stage to play; join: set from the host's welcome
  int inputDelay = 2;
};

// The handshake, before start-up opens the window: the host waits for a program to join, the
// joiner connects (giving up after 5 s). False, with the text for the player, when no session
// came of it (a refusal, no answer, a port that cannot be opened).
bool connectOnline(OnlineRequest& request, std::string& error);

// True from the main loop's first tick while a session has been connected.
bool onlineActive();

// A recording (".VKR" bytes, checked) that plays the local player in place of its controller:
// tick T of the stage gets the recording's mask of frame T (the first ticks, which the input
// delay leaves empty, excepted). For scripted sessions, with or without a window.
void useOnlineScript(std::vector<std::uint8_t> recording);

// Where each confirmed tick's state hash goes ("tick N state HASH", numbered as the practice log
// numbers a stage's ticks: the set-up tick is 1); nullptr for nowhere.
void setOnlineLog(std::FILE* out);

// The main loop's tick while online, in place of polling the players and updating: the local
// player's mask goes to the session, the session runs the ticks, the network display is queued.
// `keys` are the window's key presses since the tick before (set-1 scan codes). Returns how many
// ticks of the stage ran for the present: 0 while waiting for the other player.
int onlineTick(const PracticeKeys& keys);

// Ends the session from this side (the other player is told) and closes the link and the
// recordings. Calls after the first do nothing.
void stopOnline();

// For tests and the by-hand look: what the network display and the message show.
std::string onlineStatusText();

}  // namespace vk

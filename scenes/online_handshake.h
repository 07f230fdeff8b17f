// The handshake of online play: the joiner greets (Hello), the host answers with the stage and
// the input delay (Welcome) or refuses; the joiner checks the answer in turn and refuses a host it
// cannot play with. Both sides need the same program and build, and the stage must be one the
// joiner's program has; a refusal names the difference to the player on each side.
#pragma once

#include <optional>
#include <string>

#include "scenes/online_packet.h"

namespace vk {

// Who this program is, and what it can play.
struct OnlineIdentity {
  std::string program;
  std::uint32_t build = 0;
  int stageCount = 0;
};

// The identity of the running program (BUILD and BUILD_STAGES).
OnlineIdentity thisProgram();

Packet helloPacket(const OnlineIdentity& self);

// The host's answer to a greeting: Welcome, or Refuse with the reason.
Packet answerHello(const OnlineIdentity& host, const Greeting& hello, int stage, int inputDelay,
                   bool busy);

// The joiner's check of the host's Welcome: nothing when it can play, else its refusal (to send
// back to the host).
std::optional<Packet> checkWelcome(const OnlineIdentity& joiner, const Greeting& welcome);

// What the player is told about a refusal, whichever side gave it: the difference between this
// program and the other side's.
std::string refusalText(Refusal why, const OnlineIdentity& self, const Greeting& other);

}  // namespace vk

/*
 * Builds and checks the greeting packets of an online session: the joiner sends a hello with its
 * program name and build, the host answers with a refusal or a welcome carrying the stage and
 * input delay, and the joiner checks that welcome, refusing it or accepting by returning nothing.
 * refusalText turns a refusal into a message for the player.
 */
#include "scenes/online_handshake.h"

#include "core/build_info.h"
#include "stages/stage_info.h"

namespace vk {

namespace {

Packet greeting(PacketType type, const OnlineIdentity& self) {
  Packet p;
  p.type = type;
  p.greeting.program = self.program.substr(0, MAX_PROGRAM_NAME);
  p.greeting.build = self.build;
  return p;
}

Packet refuse(const OnlineIdentity& self, Refusal why, int stage) {
  Packet p = greeting(PacketType::Refuse, self);
  p.greeting.refusal = why;
  p.greeting.stage = static_cast<std::uint8_t>(stage);
  return p;
}

// The difference between two programs that rules a session out, if any.
std::optional<Refusal> mismatch(const OnlineIdentity& self, const Greeting& other) {
  // The program is compared before the build, so two different programs report OtherProgram
  // whatever their builds.
  if (other.program != self.program) return Refusal::OtherProgram;
  if (other.build != self.build) return Refusal::OtherBuild;
  return std::nullopt;
}

}  // namespace

OnlineIdentity thisProgram() {
  // The stage count comes from the build's stage table and bounds the stage a welcome may name.
  return OnlineIdentity{BUILD.programName, static_cast<std::uint32_t>(BUILD.buildNumber),
                        BUILD_STAGES.stageCount};
}

Packet helloPacket(const OnlineIdentity& self) { return greeting(PacketType::Hello, self); }

Packet answerHello(const OnlineIdentity& host, const Greeting& hello, int stage, int inputDelay,
                   bool busy) {
  // A busy host refuses before any identity check.
  if (busy) return refuse(host, Refusal::Busy, stage);
  if (const auto why = mismatch(host, hello)) return refuse(host, *why, stage);
  Packet p = greeting(PacketType::Welcome, host);
  p.greeting.stage = static_cast<std::uint8_t>(stage);
  p.greeting.inputDelay = static_cast<std::uint8_t>(inputDelay);
  return p;
}

std::optional<Packet> checkWelcome(const OnlineIdentity& joiner, const Greeting& welcome) {
  if (const auto why = mismatch(joiner, welcome)) return refuse(joiner, *why, welcome.stage);
  // Stages are numbered from 0: with 12 stages, stage 12 and above are refused.
  if (welcome.stage >= joiner.stageCount) return refuse(joiner, Refusal::OtherStage, welcome.stage);
  return std::nullopt;
}

std::string refusalText(Refusal why, const OnlineIdentity& self, const Greeting& other) {
  switch (why) {
    case Refusal::OtherProgram:
      return "The other player runs " + other.program + "; this is " + self.program + ".";
    case Refusal::OtherBuild:
      return "The other player runs build " + std::to_string(other.build) + "; this is build " +
             std::to_string(self.build) + ".";
    case Refusal::OtherStage:
      return "The host's stage " + std::to_string(other.stage) + " is not one of " + self.program +
             "'s stages.";
    case Refusal::Busy:
      return "The host already plays with someone.";
  }
  // Reached only for a value outside the four named refusals.
  return "The other player refused.";
}

}  // namespace vk

/*
 * Turns a comma-separated fault schedule into HeadlessFault records and installs them on a
 * headless platform. parseHeadlessFaults splits the text and gives each item to parseItem, which
 * matches its name against a table saying whether it takes a tick and a duration.
 * scheduleHeadlessFaults turns ticks into clock seconds, counted from the moment it runs, and
 * registers timed actions on the video port; the sound fault instead sets the audio port's switch
 * at once.
 */
#include "platform/headless/headless_faults.h"

#include <charconv>
#include <cstring>

namespace vk::platform {

namespace {

constexpr double kTickSeconds = 1.0 / 60.0;
constexpr double kResetDelaySeconds = 1.0;

struct KindName {
  const char* name;
  HeadlessFault::Kind kind;
  bool timed;     // takes @T
  bool lasting;   // takes +N
};

// The timed and lasting flags decide which suffixes parseItem demands for each name.
constexpr KindName kKinds[] = {
    {"lose-device", HeadlessFault::Kind::LoseDevice, true, false},
    {"fail-reset", HeadlessFault::Kind::FailReset, true, false},
    {"lose-pad", HeadlessFault::Kind::LosePad, true, true},
    {"lose-keyboard", HeadlessFault::Kind::LoseKeyboard, true, true},
    {"fail-sound", HeadlessFault::Kind::FailSound, false, false},
};

// Accepts only all-digit text: "12" gives 12, while "", "12x", "-1" or a value beyond 32 bits
// fail.
bool readCount(const std::string& text, std::uint32_t& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

bool parseItem(const std::string& item, HeadlessFault& fault) {
  const std::size_t at = item.find('@');
  const std::string name = item.substr(0, at);
  for (const KindName& k : kKinds) {
    if (name != k.name) continue;
    fault.kind = k.kind;
    // An untimed kind must carry no '@' at all, so "fail-sound@3" is rejected.
    if (!k.timed) return at == std::string::npos;
    if (at == std::string::npos) return false;
    const std::string when = item.substr(at + 1);
    const std::size_t plus = when.find('+');
    // "lose-pad@5" fails for lacking "+N" and "lose-device@5+2" for having one; N must also be
    // above zero.
    if (k.lasting != (plus != std::string::npos)) return false;
    if (!readCount(when.substr(0, plus), fault.tick)) return false;
    return !k.lasting || (readCount(when.substr(plus + 1), fault.ticks) && fault.ticks > 0);
  }
  return false;
}

void setInputLost(HeadlessInput& input, const DeviceGuid& guid, bool lost) {
  if (HeadlessDevice* d = input.find(guid)) d->lost = lost;
}

}  // namespace

bool parseHeadlessFaults(const std::string& text, std::vector<HeadlessFault>& faults,
                         std::string& error) {
  faults.clear();
  std::size_t start = 0;
  // The <= makes an empty text, or a trailing or doubled comma, produce an empty item, which
  // parseItem rejects, so the whole schedule fails.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(start, comma - start);
    HeadlessFault fault;
    if (!parseItem(item, fault)) {
      error = "unknown headless fault '" + item +
              "' (lose-device@T, fail-reset@T, lose-pad@T+N, lose-keyboard@T+N, fail-sound)";
      // On any bad item the list is emptied, so a failed parse installs nothing.
      faults.clear();
      return false;
    }
    faults.push_back(fault);
    start = comma + 1;
  }
  return true;
}

void scheduleHeadlessFaults(HeadlessPlatform& os, const std::vector<HeadlessFault>& faults) {
  const double origin = os.systemPort.seconds();
  HeadlessVideo& video = os.videoPort;
  HeadlessInput& input = os.inputPort;
  for (const HeadlessFault& f : faults) {
    // At 1/60 s per tick, tick 120 lands two seconds after origin, and its reset becomes ready at
    // three seconds.
    const double at = origin + f.tick * kTickSeconds;
    switch (f.kind) {
      case HeadlessFault::Kind::LoseDevice:
      case HeadlessFault::Kind::FailReset: {
        const bool failReset = f.kind == HeadlessFault::Kind::FailReset;
        // The actions capture the ports by reference, so the platform must outlive every scheduled
        // action.
        video.scheduleAction(at, [&video, failReset] {
          video.losePresent();
          if (failReset) video.setResetResult(DeviceResult::DeviceLost);
        });
        video.scheduleAction(at + kResetDelaySeconds,
                             [&video] { video.setDeviceState(DeviceState::ResetReady); });
        break;
      }
      case HeadlessFault::Kind::LosePad:
      case HeadlessFault::Kind::LoseKeyboard: {
        DeviceGuid guid = KEYBOARD_GUID;
        if (f.kind == HeadlessFault::Kind::LosePad) {
          guid = HEADLESS_PAD_GUID;
          // The pad is attached only if absent, so several lose-pad items share one device.
          if (input.find(guid) == nullptr) input.addJoystick("Headless Pad", guid, {});
        }
        // lose-pad@60+30 marks the pad lost at one second and restores it half a second later.
        const double until = at + f.ticks * kTickSeconds;
        video.scheduleAction(at, [&input, guid] { setInputLost(input, guid, true); });
        video.scheduleAction(until, [&input, guid] { setInputLost(input, guid, false); });
        break;
      }
      case HeadlessFault::Kind::FailSound: os.audioPort.failOpen = true; break;
    }
  }
}

}  // namespace vk::platform

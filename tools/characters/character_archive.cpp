// Script and table checks, and the archive made from a rig.
#include "tools/characters/character_archive.h"

#include "tools/characters/rig_painter.h"

namespace vk::tools {

namespace {

class Problems {
 public:
  explicit Problems(const std::string& path) : path_(path) {}
  void add(int line, const std::string& reason) {
    list.push_back(path_ + ":" + std::to_string(line) + ": " + reason);
  }
  std::vector<std::string> list;

 private:
  std::string path_;
};

bool hasFrame(const CharacterRig& rig, int n) { return rig.frames.count(n) != 0; }

// Walks one animation's values. Position 0 is the delay and entries start at position 1. Frame
// entries are non-negative and commands are negative. The -2 and -5 commands consume the next
// value as their argument, so that value is never read as a frame.
void checkScript(const CharacterRig& rig, const RigAnimation& a, Problems& out) {
  const std::vector<std::int16_t>& v = a.values;
  const std::string name = "anim " + std::to_string(a.number) + ": ";
  // Reports a position that is past the end or holds a command, or a frame number with no
  // definition.
  const auto frameAt = [&](std::size_t pos, const std::string& why) {
    if (pos >= v.size() || v[pos] < 0) {
      out.add(a.line, name + why + " is not a frame");
    } else if (!hasFrame(rig, v[pos])) {
      out.add(a.line, name + "frame " + std::to_string(v[pos]) + " is not defined");
    }
  };
  frameAt(1, "the first entry");
  for (std::size_t p = 1; p < v.size(); ++p) {
    const int e = v[p];
    if (e >= 0) {
      if (!hasFrame(rig, e))
        out.add(a.line, name + "frame " + std::to_string(e) + " is not defined");
      // A frame as the last value has no command after it to stop or loop the script, hence the
      // report.
      if (p + 1 == v.size())
        out.add(a.line, name + "ends on a frame: the script would run past its end");
      continue;
    }
    if (e == -1 || e == -3 || e == -4) continue;
    if (e == -2 || e == -5) {
      if (p + 1 >= v.size()) {
        out.add(a.line, name + "command " + std::to_string(e) + " lacks its argument");
        // Stops the walk, since there is no value left to read.
        break;
      }
      const int n = v[++p];
      if (e == -2) {
        // Entries count from position 0 right after the delay value.
        const long target = static_cast<long>(p - 2) - n;
        // A jump of less than one entry, or to before the first entry, is refused.
        if (n < 1 || target < 0) {
          out.add(a.line, name + "-2 " + std::to_string(n) + " jumps outside the script");
        } else {
          frameAt(static_cast<std::size_t>(target + 1),
                  "the entry -2 " + std::to_string(n) + " lands on");
        }
      } else {
        const auto next = rig.animations.find(n);
        if (next == rig.animations.end()) {
          out.add(a.line,
                  name + "-5 names animation " + std::to_string(n) + ", which is not defined");
        }
      }
      continue;
    }
    out.add(a.line, name + "unknown command " + std::to_string(e));
  }
}

// Checks one numbers-table line against the rig. Problems found here carry the table's path and
// line in a parenthesised suffix, with the line's trailing words when it has any.
void checkRequirement(const CharacterRig& rig, const RigRequirement& q,
                      const std::string& tablePath, Problems& out) {
  const auto where = [&] {
    return " (" + tablePath + ":" + std::to_string(q.line) + (q.what.empty() ? "" : ", " + q.what) +
           ")";
  };
  // Reports a missing animation on each lookup, so a Pair line naming two absent animations gives
  // two reports.
  const auto script = [&](int n) -> const RigAnimation* {
    const auto it = rig.animations.find(n);
    if (it == rig.animations.end()) {
      out.add(0, "animation " + std::to_string(n) + " is missing" + where());
      return nullptr;
    }
    return &it->second;
  };
  switch (q.kind) {
    case RigRequirement::Kind::Animation:
      script(q.first);
      break;
    case RigRequirement::Kind::Frames:
      for (int f = q.first; f <= q.second; ++f) {
        if (!hasFrame(rig, f)) out.add(0, "frame " + std::to_string(f) + " is missing" + where());
      }
      break;
    case RigRequirement::Kind::Pair: {
      const RigAnimation* a = script(q.first);
      const RigAnimation* b = script(q.second);
      // Lengths compare the whole values, delay included. When either animation is missing, only
      // the missing reports are given.
      if (a != nullptr && b != nullptr && a->values.size() != b->values.size()) {
        out.add(a->line, "animations " + std::to_string(q.first) + " and " +
                             std::to_string(q.second) + " differ in length" + where());
      }
      break;
    }
    case RigRequirement::Kind::StartAt: {
      const RigAnimation* a = script(q.first);
      // Script positions count from 0 after the delay, so position 0 is values[1].
      const std::size_t pos = static_cast<std::size_t>(q.second) + 1;
      if (a != nullptr && (pos >= a->values.size() || a->values[pos] < 0)) {
        out.add(a->line, "animation " + std::to_string(q.first) +
                             " has no frame at script position " + std::to_string(q.second) +
                             where());
      }
      break;
    }
    case RigRequirement::Kind::Twins: {
      const RigAnimation* a = script(q.first);
      if (a == nullptr) break;
      // Same walk as checkScript: the arguments of -2 and -5 are skipped so they are not taken for
      // frames.
      for (std::size_t p = 1; p < a->values.size(); ++p) {
        const int e = a->values[p];
        if (e < 0) {
          if (e == -2 || e == -5) ++p;
          continue;
        }
        // A frame passes only when it is below the second number and adding COLOR_TWIN_OFFSET
        // reaches at least the second number. Its twin, the frame COLOR_TWIN_OFFSET higher, must
        // then be defined.
        if (e >= q.second || e + COLOR_TWIN_OFFSET < q.second) {
          out.add(a->line, "frame " + std::to_string(e) + " of animation " +
                               std::to_string(q.first) + " cannot alternate with its twin" +
                               where());
        } else if (!hasFrame(rig, e + COLOR_TWIN_OFFSET)) {
          out.add(a->line,
                  "twin frame " + std::to_string(e + COLOR_TWIN_OFFSET) + " is missing" + where());
        }
      }
      break;
    }
  }
}

}  // namespace

// Rigs keyed vesko and rokko must name the identifier and file the game expects; a rig with any
// other key skips that check. Scripts are then checked in animation-number order, followed by each
// table line whose appliesTo accepts the rig's key.
std::vector<std::string> checkRig(const CharacterRig& rig,
                                  const std::vector<RigRequirement>& table) {
  Problems out(rig.path);
  // The archive each character looks for, as the game names it.
  struct Known {
    const char* who;
    std::int32_t identifier;
    const char* file;
  };
  for (const Known& k :
       {Known{"vesko", character::VESKO_ARCHIVE_ID, character::VESKO_ARCHIVE_FILE},
        Known{"rokko", character::ROKKO_ARCHIVE_ID, character::ROKKO_ARCHIVE_FILE}}) {
    if (rig.who != k.who) continue;
    if (rig.identifier != static_cast<std::uint32_t>(k.identifier) ||
        "data/kpa/" + rig.output != k.file) {
      out.add(0,
              "archive must be " + std::to_string(k.identifier) + " " + k.file + " for " + k.who);
    }
  }
  for (const auto& [n, a] : rig.animations) checkScript(rig, a, out);
  for (const RigRequirement& q : table) {
    if (q.appliesTo(rig.who)) checkRequirement(rig, q, "numbers table", out);
  }
  return out.list;
}

WriterArchive buildCharacterArchive(const CharacterRig& rig,
                                    const std::vector<RigRequirement>& table) {
  const std::vector<std::string> problems = checkRig(rig, table);
  if (!problems.empty()) {
    std::string all;
    // Joins every problem, one per line, into a single RigError so the whole list shows at once.
    for (const std::string& p : problems) all += (all.empty() ? "" : "\n") + p;
    throw RigError(all);
  }
  // Required before rbegin below, which has no element to point at when there are no animations.
  if (rig.animations.empty()) throw RigError(rig.path + ": no animations");
  WriterArchive a;
  a.identifier = rig.identifier;
  const int lastAnimation = rig.animations.rbegin()->first;
  // Example: animations 0, 2 and 5 give six sequences, with 1, 3 and 4 left empty, so an
  // animation's number is its index in the archive.
  a.sequences.resize(static_cast<std::size_t>(lastAnimation) + 1);
  for (const auto& [n, anim] : rig.animations)
    a.sequences[static_cast<std::size_t>(n)] = anim.values;
  // A rig from parseCharacterRig always has a frame, since that function refuses a rig without
  // one. Numbers without a definition keep a default-constructed frame record.
  const int lastFrame = rig.frames.rbegin()->first;
  a.frames.resize(static_cast<std::size_t>(lastFrame) + 1);
  for (const auto& [n, def] : rig.frames)
    a.frames[static_cast<std::size_t>(n)] = renderRigFrame(rig, def);
  return a;
}

}  // namespace vk::tools

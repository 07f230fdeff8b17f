// The stage editor's document: lines, their structure, and the edits.
#include "tools/editor/stage_document.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/common/source_text.h"

namespace vk::editor {

namespace {

constexpr double PI = 3.14159265358979323846;

// stod reads the leading number of the word and throws std::invalid_argument when there is none.
double toNumber(const std::string& word) { return std::stod(word); }

// Base 0 lets the word pick its base: "0x1F" and "31" both give 31, and a leading 0 means octal,
// so "017" gives 15. The cast keeps only the low 32 bits.
std::uint32_t toParam(const std::string& word) {
  return static_cast<std::uint32_t>(std::stoull(word, nullptr, 0));
}

std::string join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) {
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

std::string indentOf(const std::string& line) {
  return line.substr(0, line.find_first_not_of(" \t") == std::string::npos
                            ? line.size()
                            : line.find_first_not_of(" \t"));
}

// A parameter in the form its line already uses: hexadecimal with as many digits, or decimal.
std::string formatParam(std::uint32_t value, const std::string& previous) {
  char text[24];
  // The digit count of a hexadecimal parameter is kept as a minimum width, so with "0x00FF", 300
  // becomes "0x012C". A bare "0x" falls to decimal, and an empty previous, as for a new object,
  // gives eight digits.
  if (previous.size() > 2 && previous[0] == '0' && (previous[1] == 'x' || previous[1] == 'X')) {
    std::snprintf(text, sizeof text, "0x%0*X", static_cast<int>(previous.size() - 2), value);
  } else if (previous.empty()) {
    std::snprintf(text, sizeof text, "0x%08X", value);
  } else {
    std::snprintf(text, sizeof text, "%u", value);
  }
  return text;
}

// How many points an arc from `from` around (cx, cy) by `sweep` degrees adds: the stage
// compiler's flattening (about 30 pixels a segment, a multiple of 8 to the full turn).
int arcSteps(const tools::StagePoint& from, double cx, double cy, double sweep) {
  const double sx = from.x - cx;
  const double sy = from.y - cy;
  const double r = std::sqrt(sx * sx + sy * sy);
  // Example: a start 60 pixels from the centre gives a circumference near 377, and 377 / 30 / 8 ≈
  // 1.57 rounds up to 2, times 8 makes 16 steps to the full turn. A 90-degree sweep then adds 4
  // points.
  const double fullTurn = std::ceil(2.0 * PI * r / 30.0 / 8.0) * 8.0;
  // The result is at least one point, even for a zero sweep or a zero radius.
  return std::max(1, static_cast<int>(std::lround(fullTurn * std::fabs(sweep) / 360.0)));
}

std::uint32_t nameIdentifier(const std::string& name) {
  // Each byte is folded in by xor and then a multiply that wraps at 32 bits, so a name always
  // gives the same identifier.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

std::string formatNumber(double value) {
  char text[32];
  // Whole values under 1e9 in size print as integers, so 12.0 gives "12". Others lose trailing
  // zeros and a bare point, so 2.5 gives "2.500" and then "2.5", and 1.0004 gives "1".
  if (value == std::floor(value) && std::fabs(value) < 1e9) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
  }
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

std::string rewriteLine(const std::string& line, const std::vector<std::string>& words) {
  const std::string indent = indentOf(line);
  const std::string code = indent + join(words);
  const std::size_t hash = line.find('#');
  if (hash == std::string::npos) return code;
  // The comment stays at its column when the new words leave room, else one blank after them.
  const std::size_t gap = hash > code.size() ? hash - code.size() : 1;
  // The first '#' on the line starts the comment. With it at column 20, new code of 12 characters
  // gets 8 blanks, while code of 25 characters gets one.
  return code + std::string(gap, ' ') + line.substr(hash);
}

StageDocument StageDocument::parse(const std::string& text, const std::string& source) {
  StageDocument doc;
  doc.source_ = source;
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Lines are split on '\n' only. "a\nb" gives two lines with finalNewline_ false, "a\n" gives one
  // line with it left true, and empty text gives none.
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      doc.finalNewline_ = false;
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  doc.adopt(std::move(lines));
  return doc;
}

StageDocument StageDocument::blank(const std::string& name, int scale, const std::string& source) {
  char stage[96];
  std::snprintf(stage, sizeof stage, "stage %s 0x%08X", name.c_str(), nameIdentifier(name));
  const int standing = 20 * scale;  // centre to feet of a standing runner
  // The start is the runner's centre standing on y 640, so at scale 2 standing is 40 and the start
  // goes at (128, 600).
  std::ostringstream text;
  text << "# " << name << ": a stage made in the stage editor.\n"
       << stage << "\nscale " << scale << "\n\nstart 128 " << 640 - standing << '\n';
  return parse(text.str(), source);
}

std::string StageDocument::text() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i];
    // The last newline is left off only when the parsed text had none, so text() gives back
    // exactly what parse read.
    if (i + 1 < lines_.size() || finalNewline_) out += '\n';
  }
  return out;
}

void StageDocument::adopt(std::vector<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + '\n';
  tools::StageDescription compiled;
  try {
    compiled = tools::parseStageDescription(text, source_);
  } catch (const std::runtime_error& e) {
    // No member has been assigned yet, and members change only at the end of adopt, so a refused
    // edit leaves the document as it was.
    throw EditError(e.what());
  }
  std::vector<ChainEntry> chains;
  std::vector<PlacementEntry> objects;
  std::vector<PlacementEntry> starts;
  bool inChain = false;
  // Chains are numbered in the order of their `chain` lines, the same index used into
  // compiled.chains below. A line inside a chain whose first word is not at, to, arc, close or end
  // gets no command.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> w = tools::sourceWords(lines[i]);
    if (w.empty()) continue;
    const int line = static_cast<int>(i);
    if (inChain) {
      ChainEntry& c = chains.back();
      if (w[0] == "end") {
        c.endLine = line;
        inChain = false;
        continue;
      }
      ChainCommand cmd;
      cmd.line = line;
      if (w[0] == "at" || w[0] == "to") {
        cmd.kind = w[0] == "at" ? CommandKind::At : CommandKind::To;
        cmd.x = toNumber(w[1]);
        cmd.y = toNumber(w[2]);
      } else if (w[0] == "arc") {
        cmd.kind = CommandKind::Arc;
        cmd.x = toNumber(w[1]);
        cmd.y = toNumber(w[2]);
        cmd.sweep = toNumber(w[3]);
      } else if (w[0] == "close") {
        cmd.kind = CommandKind::Close;
      } else {
        continue;
      }
      c.commands.push_back(cmd);
    } else if (w[0] == "chain") {
      ChainEntry c;
      c.line = line;
      for (std::size_t k = 1; k < w.size(); ++k) {
        const std::size_t eq = w[k].find('=');
        c.options.emplace_back(w[k].substr(0, eq), w[k].substr(eq + 1));
      }
      chains.push_back(std::move(c));
      inChain = true;
    } else if (w[0] == "object") {
      // This is an `object CLASS X Y PARAM` line, and its coordinates are cut to int.
      objects.push_back({line, w[1], static_cast<int>(toNumber(w[2])),
                         static_cast<int>(toNumber(w[3])), toParam(w[4])});
    } else if (w[0] == "start") {
      starts.push_back(
          {line, "start", static_cast<int>(toNumber(w[1])), static_cast<int>(toNumber(w[2])), 0});
    }
  }
  // Which flattened points each command makes, from the compiled points.
  for (std::size_t c = 0; c < chains.size(); ++c) {
    // Each command makes one point and an arc one per step. For at, to, then a 90-degree arc 60
    // pixels out, the at is point 0, the to point 1, the arc points 2 to 5, and the next command
    // starts at 6.
    const std::vector<tools::StagePoint>& pts = compiled.chains[c].points;
    int next = 0;
    for (ChainCommand& cmd : chains[c].commands) {
      cmd.firstPoint = next;
      cmd.pointCount = 1;
      if (cmd.kind == CommandKind::Arc && next > 0) {
        // The radius is measured from the last point of the command before; an arc with nothing
        // before it counts as one point.
        cmd.pointCount = arcSteps(pts[static_cast<std::size_t>(next - 1)], cmd.x, cmd.y, cmd.sweep);
      }
      next += cmd.pointCount;
    }
  }
  lines_ = std::move(lines);
  compiled_ = std::move(compiled);
  chains_ = std::move(chains);
  objects_ = std::move(objects);
  starts_ = std::move(starts);
}

const ChainEntry& StageDocument::chain(int index) const {
  if (index < 0 || index >= static_cast<int>(chains_.size())) {
    throw EditError("no chain " + std::to_string(index));
  }
  return chains_[static_cast<std::size_t>(index)];
}

const ChainCommand& StageDocument::command(int chainIndex, int vertex) const {
  const ChainEntry& c = chain(chainIndex);
  if (vertex < 0 || vertex >= static_cast<int>(c.commands.size())) {
    throw EditError("chain " + std::to_string(chainIndex) + " has no point " +
                    std::to_string(vertex));
  }
  return c.commands[static_cast<std::size_t>(vertex)];
}

const PlacementEntry& StageDocument::object(int index) const {
  if (index < 0 || index >= static_cast<int>(objects_.size())) {
    throw EditError("no object " + std::to_string(index));
  }
  return objects_[static_cast<std::size_t>(index)];
}

int StageDocument::insertionLine(const std::vector<PlacementEntry>& entries) const {
  if (!entries.empty()) return entries.back().line + 1;
  if (!starts_.empty()) return starts_.back().line + 1;
  if (!chains_.empty()) return chains_.front().line;
  return static_cast<int>(lines_.size());
}

void StageDocument::changeWords(int line,
                                const std::function<void(std::vector<std::string>&)>& change) {
  // The edit works on a copy, so when adopt refuses it, lines_ and every entry stay as they were.
  std::vector<std::string> lines = lines_;
  std::string& text = lines[static_cast<std::size_t>(line)];
  std::vector<std::string> words = tools::sourceWords(text);
  change(words);
  text = rewriteLine(text, words);
  adopt(std::move(lines));
}

void StageDocument::insertPoint(int chainIndex, int after, int x, int y) {
  const ChainCommand& cmd = command(chainIndex, after);
  std::vector<std::string> lines = lines_;
  const std::string line = indentOf(lines[static_cast<std::size_t>(cmd.line)]) + "to " +
                           formatNumber(x) + ' ' + formatNumber(y);
  lines.insert(lines.begin() + cmd.line + 1, line);
  adopt(std::move(lines));
}

void StageDocument::insertArc(int chainIndex, int after, double cx, double cy, double sweep) {
  const ChainCommand& cmd = command(chainIndex, after);
  std::vector<std::string> lines = lines_;
  const std::string line = indentOf(lines[static_cast<std::size_t>(cmd.line)]) + "arc " +
                           formatNumber(cx) + ' ' + formatNumber(cy) + ' ' + formatNumber(sweep);
  lines.insert(lines.begin() + cmd.line + 1, line);
  adopt(std::move(lines));
}

void StageDocument::movePoint(int chainIndex, int vertex, double x, double y) {
  const ChainCommand& cmd = command(chainIndex, vertex);
  if (cmd.kind == CommandKind::Close) throw EditError("'close' has no point of its own");
  // Arc centres keep their fractions, while at and to points are rounded to whole pixels, so 10.6
  // becomes 11.
  if (cmd.kind != CommandKind::Arc) x = std::round(x), y = std::round(y);
  changeWords(cmd.line, [&](std::vector<std::string>& words) {
    words[1] = formatNumber(x);
    words[2] = formatNumber(y);
  });
}

void StageDocument::deletePoint(int chainIndex, int vertex) {
  const ChainCommand& cmd = command(chainIndex, vertex);
  const ChainEntry& c = chain(chainIndex);
  std::vector<std::string> lines = lines_;
  if (cmd.kind == CommandKind::At) {
    // Only a to can take the at's place, so a lone at, or an at followed by an arc or a close, is
    // refused.
    if (c.commands.size() < 2 || c.commands[1].kind != CommandKind::To) {
      throw EditError("the chain's first point can go only when a 'to' follows it");
    }
    std::string& next = lines[static_cast<std::size_t>(c.commands[1].line)];
    const std::vector<std::string> words = tools::sourceWords(next);
    // The following to becomes an at on the same coordinates and keeps its comment, so "at 0 0"
    // then "to 10 5" leaves "at 10 5".
    next = rewriteLine(next, {"at", words[1], words[2]});
  }
  lines.erase(lines.begin() + cmd.line);
  adopt(std::move(lines));
}

void StageDocument::setSweep(int chainIndex, int vertex, double sweep) {
  const ChainCommand& cmd = command(chainIndex, vertex);
  if (cmd.kind != CommandKind::Arc)
    throw EditError("point " + std::to_string(vertex) + " is not an arc");
  changeWords(cmd.line, [&](std::vector<std::string>& words) { words[3] = formatNumber(sweep); });
}

void StageDocument::setChainOption(int chainIndex, const std::string& key,
                                   const std::string& value) {
  const ChainEntry& c = chain(chainIndex);
  changeWords(c.line, [&](std::vector<std::string>& words) {
    const std::string option = key + '=' + value;
    // The search skips the `chain` word and matches "key=" as a prefix, so key "w" leaves
    // "width=3" alone; a new key goes last.
    const auto found = std::find_if(words.begin() + 1, words.end(), [&](const std::string& w) {
      return w.compare(0, key.size() + 1, key + '=') == 0;
    });
    if (found != words.end())
      *found = option;
    else
      words.push_back(option);
  });
}

void StageDocument::addChain(int x0, int y0, int x1, int y1,
                             const std::vector<std::pair<std::string, std::string>>& options) {
  std::vector<std::string> lines = lines_;
  // A blank line separates the new chain from the text above unless the last line is already
  // blank.
  if (!lines.empty() && !tools::sourceWords(lines.back()).empty()) lines.emplace_back();
  std::string head = "chain";
  for (const auto& [key, value] : options) head += ' ' + key + '=' + value;
  lines.push_back(head);
  lines.push_back("  at " + formatNumber(x0) + ' ' + formatNumber(y0));
  lines.push_back("  to " + formatNumber(x1) + ' ' + formatNumber(y1));
  lines.emplace_back("end");
  adopt(std::move(lines));
}

void StageDocument::deleteChain(int chainIndex) {
  const ChainEntry& c = chain(chainIndex);
  std::vector<std::string> lines = lines_;
  // Everything from the chain line to its end line goes, comment lines between them included.
  lines.erase(lines.begin() + c.line, lines.begin() + c.endLine + 1);
  adopt(std::move(lines));
}

void StageDocument::addObject(const std::string& kind, int x, int y, std::uint32_t param) {
  std::vector<std::string> lines = lines_;
  const int at = insertionLine(objects_);
  const std::string line = "object " + kind + ' ' + formatNumber(x) + ' ' + formatNumber(y) + ' ' +
                           formatParam(param, "");
  lines.insert(lines.begin() + at, line);
  // The first object line starts a paragraph of its own after the starts.
  if (objects_.empty() && at > 0 &&
      !tools::sourceWords(lines[static_cast<std::size_t>(at - 1)]).empty()) {
    lines.insert(lines.begin() + at, std::string());
  }
  adopt(std::move(lines));
}

void StageDocument::moveObject(int index, int x, int y) {
  const PlacementEntry& o = object(index);
  changeWords(o.line, [&](std::vector<std::string>& words) {
    words[2] = formatNumber(x);
    words[3] = formatNumber(y);
  });
}

void StageDocument::setObjectParam(int index, std::uint32_t param) {
  const PlacementEntry& o = object(index);
  // The parameter keeps its form, so "0x0010" set to 255 becomes "0x00FF", and "16" becomes "255".
  changeWords(o.line,
              [&](std::vector<std::string>& words) { words[4] = formatParam(param, words[4]); });
}

void StageDocument::deleteObject(int index) {
  const PlacementEntry& o = object(index);
  std::vector<std::string> lines = lines_;
  lines.erase(lines.begin() + o.line);
  adopt(std::move(lines));
}

void StageDocument::moveStart(int player, int x, int y) {
  // player may equal the number of starts to add one: with one start, player 1 adds player 2's
  // line, and with none, only player 0 is accepted.
  if (player < 0 || player > 1 || player > static_cast<int>(starts_.size())) {
    throw EditError("no start for player " + std::to_string(player + 1));
  }
  std::vector<std::string> lines = lines_;
  if (player == static_cast<int>(starts_.size())) {
    lines.insert(lines.begin() + insertionLine(starts_),
                 "start " + formatNumber(x) + ' ' + formatNumber(y));
  } else {
    std::string& line =
        lines[static_cast<std::size_t>(starts_[static_cast<std::size_t>(player)].line)];
    // The whole start line becomes three words, while its indentation and comment stay.
    line = rewriteLine(line, {"start", formatNumber(x), formatNumber(y)});
  }
  adopt(std::move(lines));
}

}  // namespace vk::editor

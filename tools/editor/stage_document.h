// The stage editor's document: a stage description held as its lines, in order, with structured
// access to what the editor changes (chains and their point commands and options, objects,
// starts). Lines the editor does not touch stay exactly as they were read, comments and spacing
// included; a changed line keeps its indentation, its other words and its comment. Every edit
// checks the whole description with the stage compiler's parser and is refused, leaving the
// document as it was, when the result would not compile. No drawing and no window: the editor's
// window and its tests drive the same document.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/stages/stage_description.h"

namespace vk::editor {

// An edit the description refuses; the message is the compiler's "FILE:LINE: what" or the
// editor's own reason.
class EditError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class CommandKind { At, To, Arc, Close };

// One point command of a chain. For `at` and `to`, (x, y) is the point; for `arc`, the centre.
struct ChainCommand {
  int line = 0;  // index into the document's lines
  CommandKind kind = CommandKind::At;
  double x = 0;
  double y = 0;
  double sweep = 0;    // arc only: degrees clockwise on screen
  int firstPoint = 0;  // the first of the chain's flattened points this command makes
  int pointCount = 0;  // how many it makes (an arc: one per step)
};

struct ChainEntry {
  int line = 0;                                              // the `chain` line
  int endLine = 0;                                           // its `end` line
  std::vector<std::pair<std::string, std::string>> options;  // as written, in order
  std::vector<ChainCommand> commands;
};

struct PlacementEntry {
  int line = 0;
  std::string kind;  // the object class; "start" for a start
  int x = 0;
  int y = 0;
  std::uint32_t param = 0;
};

class StageDocument {
 public:
  // Throws EditError with "source:line: what" when the text is not a valid description.
  static StageDocument parse(const std::string& text, const std::string& source);
  // A new description holding only its name, identifier, scale and player 1's start.
  static StageDocument blank(const std::string& name, int scale, const std::string& source);

  std::string text() const;
  const std::string& source() const { return source_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // The description as the compiler reads it: flattened points with their flags.
  const tools::StageDescription& compiled() const { return compiled_; }
  const std::vector<ChainEntry>& chains() const { return chains_; }
  const std::vector<PlacementEntry>& objects() const { return objects_; }
  const std::vector<PlacementEntry>& starts() const { return starts_; }

  // Chains and their points. `vertex` counts a chain's point commands from 0 (its `at`).
  // Inserts `to X Y` after the command `after`.
  void insertPoint(int chain, int after, int x, int y);
  // Inserts `arc CX CY SWEEP` after the command `after`.
  void insertArc(int chain, int after, double cx, double cy, double sweep);
  // Moves an `at` or `to` point, or an arc's centre.
  void movePoint(int chain, int vertex, double x, double y);
  // Removes a `to`, `arc` or `close`; removing the `at` makes the `to` after it the chain's start.
  void deletePoint(int chain, int vertex);
  void setSweep(int chain, int vertex, double sweep);
  // Sets (or adds) the chain option KEY=VALUE on the `chain` line.
  void setChainOption(int chain, const std::string& key, const std::string& value);
  // A new chain at the end: `chain OPTIONS`, `at`, `to`, `end`.
  void addChain(int x0, int y0, int x1, int y1,
                const std::vector<std::pair<std::string, std::string>>& options);
  void deleteChain(int chain);

  // Objects, in creation order: a new one goes after the last object line.
  void addObject(const std::string& kind, int x, int y, std::uint32_t param);
  void moveObject(int object, int x, int y);
  void setObjectParam(int object, std::uint32_t param);
  void deleteObject(int object);

  // Moves player `player`'s start (0 player 1, 1 player 2); player 2's is added when missing.
  void moveStart(int player, int x, int y);

 private:
  StageDocument() = default;
  // Takes the lines when they compile; throws EditError and keeps the old ones otherwise.
  void adopt(std::vector<std::string> lines);
  // Rewrites the words of one line (rewriteLine) and adopts the result.
  void changeWords(int line, const std::function<void(std::vector<std::string>&)>& change);
  const ChainEntry& chain(int index) const;
  const ChainCommand& command(int chain, int vertex) const;
  const PlacementEntry& object(int index) const;
  // Where a new object or start line goes: after the last one of its kind, or after `after`.
  int insertionLine(const std::vector<PlacementEntry>& entries) const;

  std::string source_;
  std::vector<std::string> lines_;
  bool finalNewline_ = true;
  tools::StageDescription compiled_;
  std::vector<ChainEntry> chains_;
  std::vector<PlacementEntry> objects_;
  std::vector<PlacementEntry> starts_;
};

// Writes the words of a line again, keeping its indentation and its comment (at the same column
// where the new words leave room). Words are as sourceWords() splits them.
std::string rewriteLine(const std::string& line, const std::vector<std::string>& words);
// A coordinate or angle as the description writes it: whole numbers without a point, others with
// up to three decimals.
std::string formatNumber(double value);

}  // namespace vk::editor

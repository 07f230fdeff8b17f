// Editing sessions: undo, redo, saving and the command language.
#include "tools/editor/edit_session.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/common/source_text.h"
#include "tools/editor/object_kinds.h"

namespace vk::editor {

namespace {

using Words = std::vector<std::string>;

// The whole word must be consumed and the value must be finite. So "12x" (2 of 3 characters used),
// "inf" and "1e400" are refused; for "1e400", stod throws and that becomes used = 0.
double number(const Words& w, std::size_t i) {
  if (i >= w.size()) throw EditError("'" + w[0] + "' needs more values");
  std::size_t used = 0;
  double v = 0;
  try {
    v = std::stod(w[i], &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != w[i].size() || !std::isfinite(v)) throw EditError("bad number '" + w[i] + "'");
  return v;
}

// Only values with no fractional part pass: "3" and "3.0" give 3, "3.5" is refused.
int whole(const Words& w, std::size_t i) {
  const double v = number(w, i);
  if (v != std::floor(v)) throw EditError("'" + w[i] + "' must be a whole number");
  return static_cast<int>(v);
}

// Base 0 lets a parameter be decimal, 0x hexadecimal or 0-prefixed octal. A leading '-' is refused
// because stoull would wrap it round, and anything above 32 bits is refused.
std::uint32_t param(const Words& w, std::size_t i) {
  if (i >= w.size()) throw EditError("'" + w[0] + "' needs a parameter");
  std::size_t used = 0;
  unsigned long long v = 0;
  try {
    v = std::stoull(w[i], &used, 0);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != w[i].size() || w[i][0] == '-' || v > 0xFFFFFFFFull) {
    throw EditError("bad parameter '" + w[i] + "'");
  }
  return static_cast<std::uint32_t>(v);
}

// count includes the command word, so expectCount(w, 5) for insert-point reports "takes 4 values".
void expectCount(const Words& w, std::size_t count) {
  if (w.size() != count) {
    throw EditError("'" + w[0] + "' takes " + std::to_string(count - 1) + " values");
  }
}

}  // namespace

// document_ is declared before savedText_, so it is already in place when its text is copied; a
// session opened from disk starts unmodified.
EditSession::EditSession(StageDocument document, std::string path)
    : document_(std::move(document)), path_(std::move(path)), savedText_(document_.text()) {}

EditSession EditSession::open(const std::string& path, int newScale) {
  std::ifstream file(path);
  if (!file) {
    // A file that exists but cannot be opened is an error. Only a missing file starts a blank
    // description, named after the file's stem ("stages/cave.stage" gives "cave").
    if (std::filesystem::exists(path)) throw EditError(path + ": cannot read");
    EditSession session(
        StageDocument::blank(std::filesystem::path(path).stem().string(), newScale, path), path);
    session.savedText_.clear();  // nothing on disk yet
    return session;
  }
  std::stringstream text;
  text << file.rdbuf();
  return EditSession(StageDocument::parse(text.str(), path), path);
}

void EditSession::edit(const std::function<void(StageDocument&)>& change) {
  // During a gesture, edits go straight to the document, and endGesture makes the undo step.
  if (gesture_) return gestureEdit(change);
  // The change works on a copy, so an EditError thrown inside it leaves document_ and both stacks
  // untouched. A change that leaves the text the same records no undo step.
  StageDocument next = document_;
  change(next);
  if (next.text() == document_.text()) return;
  undo_.push_back(document_.text());
  redo_.clear();
  document_ = std::move(next);
}

void EditSession::beginGesture() {
  gesture_ = true;
  gestureStart_ = document_.text();
}

void EditSession::gestureEdit(const std::function<void(StageDocument&)>& change) {
  StageDocument next = document_;
  change(next);
  document_ = std::move(next);
}

void EditSession::endGesture() {
  if (!gesture_) return;
  gesture_ = false;
  // The whole gesture becomes one undo step holding the text from beginGesture; a drag that ends
  // where it began records nothing.
  if (document_.text() == gestureStart_) return;
  undo_.push_back(gestureStart_);
  redo_.clear();
}

void EditSession::restore(const std::string& text) {
  // The stacks hold texts, not documents, so a step is rebuilt by parsing under the same source
  // name.
  document_ = StageDocument::parse(text, document_.source());
}

void EditSession::undo() {
  if (undo_.empty()) throw EditError("nothing to undo");
  // The current text goes onto the opposite stack first, so undo followed by redo comes back to
  // the same text.
  redo_.push_back(document_.text());
  restore(undo_.back());
  undo_.pop_back();
}

void EditSession::redo() {
  if (redo_.empty()) throw EditError("nothing to redo");
  undo_.push_back(document_.text());
  restore(redo_.back());
  redo_.pop_back();
}

void EditSession::save(const std::string& path) {
  // An empty path means the session's own file.
  const std::string target = path.empty() ? path_ : path;
  const std::string text = document_.text();
  {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) throw EditError(target + ": cannot write");
  }
  path_ = target;
  savedText_ = text;
}

void EditSession::run(const std::string& commandLine) {
  const Words w = tools::sourceWords(commandLine);
  // A line with no words does nothing.
  if (w.empty()) return;
  const std::string& c = w[0];
  if (c == "undo" || c == "redo") {
    expectCount(w, 1);
    return c == "undo" ? undo() : redo();
  }
  if (c == "save") {
    if (w.size() > 2) throw EditError("'save' takes at most a file name");
    return save(w.size() == 2 ? w[1] : std::string());
  }
  std::function<void(StageDocument&)> change;
  // Each lambda captures w by reference and parses its values only when edit runs it, before run
  // returns. A bad value therefore throws from inside the change, and the document stays as it
  // was.
  if (c == "insert-point") {
    expectCount(w, 5);
    change = [&](StageDocument& d) {
      d.insertPoint(whole(w, 1), whole(w, 2), whole(w, 3), whole(w, 4));
    };
  } else if (c == "insert-arc") {
    expectCount(w, 6);
    change = [&](StageDocument& d) {
      d.insertArc(whole(w, 1), whole(w, 2), number(w, 3), number(w, 4), number(w, 5));
    };
  } else if (c == "move-point") {
    expectCount(w, 5);
    change = [&](StageDocument& d) {
      d.movePoint(whole(w, 1), whole(w, 2), number(w, 3), number(w, 4));
    };
  } else if (c == "delete-point") {
    expectCount(w, 3);
    change = [&](StageDocument& d) { d.deletePoint(whole(w, 1), whole(w, 2)); };
  } else if (c == "set-sweep") {
    expectCount(w, 4);
    change = [&](StageDocument& d) { d.setSweep(whole(w, 1), whole(w, 2), number(w, 3)); };
  } else if (c == "add-chain") {
    // Words from index 5 on are options, split at their first '=': "layer=1" gives ("layer", "1"),
    // and "a=b=c" gives ("a", "b=c").
    if (w.size() < 5) throw EditError("'add-chain' takes X0 Y0 X1 Y1 and options");
    change = [&](StageDocument& d) {
      std::vector<std::pair<std::string, std::string>> options;
      for (std::size_t i = 5; i < w.size(); ++i) {
        const std::size_t eq = w[i].find('=');
        if (eq == std::string::npos) throw EditError("chain option '" + w[i] + "' needs '='");
        options.emplace_back(w[i].substr(0, eq), w[i].substr(eq + 1));
      }
      d.addChain(whole(w, 1), whole(w, 2), whole(w, 3), whole(w, 4), options);
    };
  } else if (c == "delete-chain") {
    expectCount(w, 2);
    change = [&](StageDocument& d) { d.deleteChain(whole(w, 1)); };
  } else if (c == "set-chain") {
    expectCount(w, 4);
    change = [&](StageDocument& d) { d.setChainOption(whole(w, 1), w[2], w[3]); };
  } else if (c == "add-object") {
    expectCount(w, 5);
    // The class is checked before the edit, so an unknown class is refused without building a
    // change.
    if (findObjectKind(w[1]) == nullptr) throw EditError("no object class '" + w[1] + "'");
    change = [&](StageDocument& d) { d.addObject(w[1], whole(w, 2), whole(w, 3), param(w, 4)); };
  } else if (c == "move-object") {
    expectCount(w, 4);
    change = [&](StageDocument& d) { d.moveObject(whole(w, 1), whole(w, 2), whole(w, 3)); };
  } else if (c == "set-param") {
    expectCount(w, 3);
    change = [&](StageDocument& d) { d.setObjectParam(whole(w, 1), param(w, 2)); };
  } else if (c == "delete-object") {
    expectCount(w, 2);
    change = [&](StageDocument& d) { d.deleteObject(whole(w, 1)); };
  } else if (c == "move-start") {
    expectCount(w, 4);
    // Players are written 1 and 2, but the document counts starts from 0.
    change = [&](StageDocument& d) { d.moveStart(whole(w, 1) - 1, whole(w, 2), whole(w, 3)); };
  } else {
    throw EditError("unknown command '" + c + "'");
  }
  edit(change);
}

void EditSession::runScript(const std::string& text, const std::string& source) {
  std::istringstream in(text);
  std::string line;
  // Lines count from 1. The first failing line stops the script, and edits from earlier lines stay
  // applied; the error reads like "edits.txt:3: bad number 'x'".
  for (int number = 1; std::getline(in, line); ++number) {
    try {
      run(line);
    } catch (const EditError& e) {
      throw EditError(source + ":" + std::to_string(number) + ": " + e.what());
    }
  }
}

}  // namespace vk::editor

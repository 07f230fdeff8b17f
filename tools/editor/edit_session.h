// An editing session over one stage description file: the document, undo and redo, saving, and
// the editor's command language, in which every edit the window makes can also be written as a
// line of text (`--script FILE` runs such lines; the tests drive sessions with them):
//
//   insert-point CHAIN AFTER X Y      insert-arc CHAIN AFTER CX CY SWEEP
//   move-point CHAIN POINT X Y        delete-point CHAIN POINT        set-sweep CHAIN POINT DEGREES
//   add-chain X0 Y0 X1 Y1 [KEY=VALUE ...]    delete-chain CHAIN       set-chain CHAIN KEY VALUE
//   add-object CLASS X Y PARAM        move-object OBJECT X Y          set-param OBJECT PARAM
//   delete-object OBJECT              move-start PLAYER X Y
//   undo      redo      save [FILE]
//
// Chains, points and objects count from 0 in the order the description lists them; players are
// 1 and 2. '#' starts a comment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/editor/stage_document.h"

namespace vk::editor {

class EditSession {
 public:
  EditSession(StageDocument document, std::string path);
  // Opens the file, or starts a new description named after it (at `newScale`) when it does not
  // exist. Throws EditError with "FILE:LINE: what" when it cannot be read or does not compile.
  static EditSession open(const std::string& path, int newScale);

  const StageDocument& document() const { return document_; }
  const std::string& path() const { return path_; }
  // The text differs from what was last read or saved.
  bool modified() const { return document_.text() != savedText_; }

  // One edit, one undo step. Throws EditError (and changes nothing) when it is refused.
  void edit(const std::function<void(StageDocument&)>& change);
  // A gesture (a drag): the edits between begin and end make one undo step.
  void beginGesture();
  void gestureEdit(const std::function<void(StageDocument&)>& change);
  void endGesture();
  bool inGesture() const { return gesture_; }

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  void undo();
  void redo();

  // Writes the text to the session's file (or to `path`, which then becomes the session's).
  void save(const std::string& path = {});

  // Runs one line of the command language; throws EditError with the reason.
  void run(const std::string& commandLine);
  // Runs every line; a failure throws EditError "source:line: what".
  void runScript(const std::string& text, const std::string& source);

 private:
  void restore(const std::string& text);

  StageDocument document_;
  std::string path_;
  std::string savedText_;
  std::vector<std::string> undo_;  // texts before each step
  std::vector<std::string> redo_;
  bool gesture_ = false;
  std::string gestureStart_;
};

}  // namespace vk::editor

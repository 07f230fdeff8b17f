// The stage editor's window (SDL, OpenGL 3.3 and Dear ImGui).
#include "tools/editor/editor_window.h"

#include <SDL.h>
#include <GL/gl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cairo.h>
#include <imgui.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_display_open.h"
#include "tools/editor/object_kinds.h"
#include "tools/editor/play_command.h"
#include "tools/editor/play_launcher.h"
#include "tools/editor/stage_view.h"

namespace vk::editor {

namespace {

// Width of the fixed panel on the window's right. The canvas is everything left of it, so fitView
// and the mouse handling both subtract it from the window width.
constexpr float PANEL_WIDTH = 420.0f;
// Kept in screen pixels rather than stage units, so picking feels the same at every zoom.
constexpr float PICK_RADIUS = 7.0f;  // screen pixels
// Line colours: LAYER0 and LAYER1 for chains on those layers (LAYER1 drawn 2 pixels down-right),
// PICTURE_ONLY for chains on neither, SELECTED for whatever is picked.
constexpr ImU32 LAYER0 = IM_COL32(255, 255, 255, 255);
constexpr ImU32 LAYER1 = IM_COL32(255, 140, 26, 255);
constexpr ImU32 PICTURE_ONLY = IM_COL32(150, 150, 170, 200);
constexpr ImU32 SELECTED = IM_COL32(26, 230, 255, 255);
constexpr ImU32 OBJECT = IM_COL32(77, 255, 255, 255);
constexpr ImU32 ERROR_TEXT = IM_COL32(255, 110, 90, 255);

// What a click hit; pickAt tests them in the order Start, Object, Point, Chain.
enum class Pick { None, Point, Chain, Object, Start };

// Which fields count depends on what: chain and vertex for Point and Chain, index for Object and
// Start. Unused fields stay -1.
struct Selection {
  Pick what = Pick::None;
  int chain = -1;
  int vertex = -1;  // Point: the command; Chain: the command whose segment was picked
  int index = -1;   // Object or Start
};

// Returns the first value the chain sets for key, or fallback when it sets none, so the panel can
// show a default without writing it.
std::string optionOf(const ChainEntry& chain, const std::string& key, const char* fallback) {
  for (const auto& [k, v] : chain.options) {
    if (k == key) return v;
  }
  return fallback;
}

// Resolves /proc/self/exe to the running program's directory, where play looks for the game
// programs. When the link cannot be read it falls back to the current directory.
std::string programDirectory() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

// Projects p onto the line through a and b and clamps t to [0, 1], so past either end the distance
// is to that end point; a zero-length segment gives t = 0. Example: a (0,0), b (10,0), p (15,3)
// gives t = 1.5, clamped to 1, so the distance is sqrt(25 + 9) ≈ 5.83.
float distanceToSegment(ImVec2 p, ImVec2 a, ImVec2 b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// A combo over fixed choices; true when another was chosen.
bool choiceCombo(const char* label, const std::vector<const char*>& items,
                 const std::string& current, std::string& chosen) {
  bool changed = false;
  if (ImGui::BeginCombo(label, current.c_str())) {
    for (const char* item : items) {
      // Picking the item that is already current does not count as a change.
      if (ImGui::Selectable(item, current == item) && current != item) {
        chosen = item;
        changed = true;
      }
    }
    ImGui::EndCombo();
  }
  return changed;
}

// Holds the SDL window, the GL context and the ImGui state while run lasts. Every document change
// goes through session_; the view, the selection and any running game are then brought up to date
// from it.
class Editor {
 public:
  Editor(EditSession& session, const tools::Palette& palette, const WindowOptions& options)
      : session_(session), palette_(palette), options_(options) {}

  // Sets up SDL, an OpenGL 3.3 core context and ImGui, runs the loop with a StageView, then tears
  // down in reverse. Returns 1 when no display, window or context can be had, otherwise what loop
  // returns.
  int run() {
    // A termination signal ends the editor as it ends any program; only the window's close button
    // asks about unsaved changes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // No window nobody can see: without a display the editor says so and ends.
    std::string noDisplay;
    // SDL_Init(0) starts no subsystem. openSdlDisplay checks the display and may leave a message;
    // SDL's own error is shown only when it leaves none.
    if (SDL_Init(0) != 0 || !platform::openSdlDisplay(noDisplay)) {
      std::fprintf(stderr, "veskorun-editor: %s\n", noDisplay.empty() ? SDL_GetError() : noDisplay.c_str());
      SDL_Quit();
      return 1;
    }
    // These attributes must be set before the window and context are created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ =
        SDL_CreateWindow("Veskorun stage editor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options_.width, options_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
      std::fprintf(stderr, "veskorun-editor: %s\n", SDL_GetError());
      SDL_Quit();
      return 1;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (gl_ == nullptr) {
      std::fprintf(stderr, "veskorun-editor: %s\n", SDL_GetError());
      SDL_DestroyWindow(window_);
      SDL_Quit();
      return 1;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    // Swap interval 1 ties buffer swaps to the display refresh, which paces the loop while it
    // polls.
    SDL_GL_SetSwapInterval(1);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // A null IniFilename keeps ImGui from reading or writing its layout file.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    // The GLSL version matches the 3.3 core context requested above.
    ImGui_ImplOpenGL3_Init("#version 330 core");
    int code = 0;
    {
      // The view lives in this block so it is destroyed before the ImGui and GL teardown below,
      // while the context still exists; view_ points at it only for that time.
      StageView view(palette_);
      view_ = &view;
      applyStartSelection();
      code = loop();
      view_ = nullptr;
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(gl_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
    return code;
  }

 private:
  const StageDocument& doc() const { return session_.document(); }
  int scale() const { return doc().compiled().scale; }

  // Stage to screen is origin_ + stage × zoom_. With zoom_ 0.5 and origin_ (20, 10), stage (100,
  // 40) lands on (70, 30); toStage is the inverse.
  ImVec2 toScreen(double x, double y) const {
    return ImVec2(origin_.x + static_cast<float>(x) * zoom_,
                  origin_.y + static_cast<float>(y) * zoom_);
  }
  ImVec2 toStage(ImVec2 p) const {
    return ImVec2((p.x - origin_.x) / zoom_, (p.y - origin_.y) / zoom_);
  }
  // Rounds to the nearest multiple of grid_: with grid 8, 13.9 gives 16, 11.9 gives 8 and -5 gives
  // -8.
  int snap(float v) const { return static_cast<int>(std::lround(v / grid_)) * grid_; }

  // Fits the 1280 × 960 stage into the canvas at 96% and centres it. Example: a 1700 × 1000 window
  // leaves a 1280-wide canvas, so zoom is min(1, 1.04) × 0.96 = 0.96 and origin is (25.6, 39.2).
  void fitView(int w, int h) {
    const float cw = static_cast<float>(w) - PANEL_WIDTH;
    zoom_ = std::min(cw / 1280.0f, static_cast<float>(h) / 960.0f) * 0.96f;
    origin_ =
        ImVec2((cw - 1280.0f * zoom_) / 2.0f, (static_cast<float>(h) - 960.0f * zoom_) / 2.0f);
  }

  // Turns --select WHAT N into a selection. start counts players from 1, so N - 1 is stored; point
  // selects command 0 of chain N. An unknown word or unreadable text changes nothing, and
  // validateSelection drops an index out of range.
  void applyStartSelection() {
    if (options_.select.empty()) return;
    char what[16] = {};
    int index = 0;
    if (std::sscanf(options_.select.c_str(), "%15s %d", what, &index) != 2) return;
    if (std::string(what) == "chain") selection_ = {Pick::Chain, index, -1, -1};
    if (std::string(what) == "object") selection_ = {Pick::Object, -1, -1, index};
    if (std::string(what) == "start") selection_ = {Pick::Start, -1, -1, index - 1};
    if (std::string(what) == "point") selection_ = {Pick::Point, index, 0, -1};
    validateSelection();
  }

  // An edit from the panel or the keyboard: one undo step, or the reason it was refused.
  bool apply(const std::function<void(StageDocument&)>& change) {
    try {
      session_.edit(change);
    } catch (const EditError& e) {
      setStatus(e.what(), true);
      return false;
    }
    edited();
    return true;
  }

  // Every change of the document ends here. The picture is marked for repaint, the selection is
  // checked against the new document, and a running game gets the new text. A failure to pass the
  // text on is shown in the status line, not thrown.
  void edited() {
    needsRepaint_ = true;
    validateSelection();
    if (launcher_.running()) {
      try {
        launcher_.update(doc().text());
      } catch (const std::exception& e) {
        setStatus(e.what(), true);
      }
    }
  }

  void setStatus(const std::string& text, bool error) {
    status_ = text;
    statusIsError_ = error;
  }

  // Edits, undo and redo can remove what was selected. A chain or item index out of range clears
  // the selection, and a vertex past the chain's last command is pulled back to the last.
  void validateSelection() {
    const int chains = static_cast<int>(doc().chains().size());
    switch (selection_.what) {
      case Pick::Point:
      case Pick::Chain:
        if (selection_.chain < 0 || selection_.chain >= chains) {
          selection_ = {};
        } else {
          const int n = static_cast<int>(
              doc().chains()[static_cast<std::size_t>(selection_.chain)].commands.size());
          if (selection_.vertex >= n) selection_.vertex = n - 1;
        }
        break;
      case Pick::Object:
        if (selection_.index < 0 || selection_.index >= static_cast<int>(doc().objects().size()))
          selection_ = {};
        break;
      case Pick::Start:
        if (selection_.index < 0 || selection_.index >= static_cast<int>(doc().starts().size()))
          selection_ = {};
        break;
      case Pick::None:
        break;
    }
  }

  // ---- picking and dragging ----

  Selection pickAt(ImVec2 mouse) const {
    auto near = [&](double x, double y) {
      const ImVec2 s = toScreen(x, y);
      return std::hypot(s.x - mouse.x, s.y - mouse.y) <= PICK_RADIUS;
    };
    for (std::size_t i = 0; i < doc().starts().size(); ++i) {
      const PlacementEntry& s = doc().starts()[i];
      if (near(s.x, s.y)) return {Pick::Start, -1, -1, static_cast<int>(i)};
    }
    for (std::size_t i = 0; i < doc().objects().size(); ++i) {
      const PlacementEntry& o = doc().objects()[i];
      if (near(o.x, o.y)) return {Pick::Object, -1, -1, static_cast<int>(i)};
    }
    // Handles: the selected chain's first, so that stacked points are reachable.
    std::vector<int> order;
    if (selection_.chain >= 0) order.push_back(selection_.chain);
    for (int c = 0; c < static_cast<int>(doc().chains().size()); ++c) {
      if (c != selection_.chain) order.push_back(c);
    }
    for (int c : order) {
      const auto& cmds = doc().chains()[static_cast<std::size_t>(c)].commands;
      for (std::size_t v = 0; v < cmds.size(); ++v) {
        // A Close command has no position of its own, so it gets no handle.
        if (cmds[v].kind != CommandKind::Close && near(cmds[v].x, cmds[v].y)) {
          return {Pick::Point, c, static_cast<int>(v), -1};
        }
      }
    }
    for (int c : order) {
      // Segments come from the compiled chain, whose points include those an arc expands to;
      // compiled chains are indexed like the document's chains.
      const auto& points = doc().compiled().chains[static_cast<std::size_t>(c)].points;
      const auto& cmds = doc().chains()[static_cast<std::size_t>(c)].commands;
      for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (distanceToSegment(mouse, toScreen(points[i].x, points[i].y),
                              toScreen(points[i + 1].x, points[i + 1].y)) > PICK_RADIUS) {
          continue;
        }
        int owner = 0;  // the command that makes the segment's first point
        // The owner is the last command whose first point is at or before i. With first points 0,
        // 1 and 5, segment 3 belongs to command 1.
        for (std::size_t v = 0; v < cmds.size(); ++v) {
          if (cmds[v].firstPoint <= static_cast<int>(i)) owner = static_cast<int>(v);
        }
        return {Pick::Chain, c, owner, -1};
      }
    }
    return {};
  }

  void pressCanvas(ImVec2 mouse, bool doubleClick) {
    const ImVec2 at = toStage(mouse);
    // While a palette kind is chosen, each click places one at the snapped position with the
    // kind's default parameter and selects it as the last object. Placing stays on until Escape or
    // the entry is clicked again.
    if (placeKind_ >= 0) {
      const ObjectKind& kind = objectKinds()[static_cast<std::size_t>(placeKind_)];
      if (apply([&](StageDocument& d) {
            d.addObject(kind.className, snap(at.x), snap(at.y), kind.defaultParam);
          })) {
        selection_ = {Pick::Object, -1, -1, static_cast<int>(doc().objects().size()) - 1};
        setStatus(std::string("Placed a ") + kind.className, false);
      }
      return;
    }
    selection_ = pickAt(mouse);
    // A double-click on a segment inserts a point after the segment's owner command and selects
    // the new point.
    if (doubleClick && selection_.what == Pick::Chain) {
      const int chain = selection_.chain, after = selection_.vertex;
      if (apply([&](StageDocument& d) { d.insertPoint(chain, after, snap(at.x), snap(at.y)); })) {
        selection_ = {Pick::Point, chain, after + 1, -1};
      }
      return;
    }
    // Only things with a position start a drag, and the gesture makes every move until release one
    // undo step. The press position and the item's position are kept so the item follows the
    // mouse's offset instead of jumping to the cursor.
    if (selection_.what == Pick::Point || selection_.what == Pick::Object ||
        selection_.what == Pick::Start) {
      dragging_ = true;
      dragMouse_ = mouse;
      dragFrom_ = at;
      dragOrigin_ = selectedPosition();
      session_.beginGesture();
    }
  }

  // Expects a selection that validateSelection has kept in range.
  ImVec2 selectedPosition() const {
    switch (selection_.what) {
      case Pick::Point: {
        const ChainCommand& c = doc()
                                    .chains()[static_cast<std::size_t>(selection_.chain)]
                                    .commands[static_cast<std::size_t>(selection_.vertex)];
        return ImVec2(static_cast<float>(c.x), static_cast<float>(c.y));
      }
      case Pick::Object: {
        const PlacementEntry& o = doc().objects()[static_cast<std::size_t>(selection_.index)];
        return ImVec2(static_cast<float>(o.x), static_cast<float>(o.y));
      }
      case Pick::Start: {
        const PlacementEntry& s = doc().starts()[static_cast<std::size_t>(selection_.index)];
        return ImVec2(static_cast<float>(s.x), static_cast<float>(s.y));
      }
      default:
        return ImVec2(0, 0);
    }
  }

  void dragTo(ImVec2 mouse) {
    const ImVec2 at = toStage(mouse);
    // New position is the starting position plus how far the mouse has moved in stage units,
    // snapped. Example: an object at (100, 200) grabbed at (104, 198), with the mouse now at (130,
    // 198) and grid 8, goes to snap(126) = 128, 200.
    const int x = snap(dragOrigin_.x + at.x - dragFrom_.x);
    const int y = snap(dragOrigin_.y + at.y - dragFrom_.y);
    const Selection s = selection_;
    try {
      // Inside the gesture, session_.edit hands over to gestureEdit, which records no undo step of
      // its own.
      session_.edit([&](StageDocument& d) {
        if (s.what == Pick::Point) d.movePoint(s.chain, s.vertex, x, y);
        if (s.what == Pick::Object) d.moveObject(s.index, x, y);
        if (s.what == Pick::Start) d.moveStart(s.index, x, y);
      });
    } catch (const EditError& e) {
      setStatus(e.what(), true);  // the item stays at its last good place
    }
  }

  // edited() runs only here, so the picture is repainted and a running game updated once per drag.
  // During the drag only the overlay, which is drawn from the document every frame, follows the
  // mouse.
  void release() {
    dragging_ = false;
    session_.endGesture();
    edited();
  }

  // ---- commands ----

  void deleteSelection() {
    // A Start selection has no delete and does nothing here.
    const Selection s = selection_;
    if (s.what == Pick::Point) {
      if (apply([&](StageDocument& d) { d.deletePoint(s.chain, s.vertex); })) {
        selection_ = {Pick::Chain, s.chain, std::max(0, s.vertex - 1), -1};
      }
    } else if (s.what == Pick::Object) {
      if (apply([&](StageDocument& d) { d.deleteObject(s.index); })) selection_ = {};
    } else if (s.what == Pick::Chain) {
      if (apply([&](StageDocument& d) { d.deleteChain(s.chain); })) selection_ = {};
    }
  }

  void insertPointAtMouse() {
    // Needs a command to insert after: either a picked point or a segment whose owner pickAt
    // recorded.
    if (selection_.chain < 0 || selection_.vertex < 0) {
      setStatus("Select a point or a segment of a chain first", true);
      return;
    }
    const ImVec2 at = toStage(mouse_);
    const int chain = selection_.chain, after = selection_.vertex;
    if (apply([&](StageDocument& d) { d.insertPoint(chain, after, snap(at.x), snap(at.y)); })) {
      selection_ = {Pick::Point, chain, after + 1, -1};
    }
  }

  // Adds a flat 256-unit chain centred on the snapped point on layer 0, with the back picture
  // filled below, and selects command 1. At (640, 480), for example, it runs from (512, 480) to
  // (768, 480).
  void newChainAt(ImVec2 at) {
    const int x = snap(at.x), y = snap(at.y);
    if (apply([&](StageDocument& d) {
          d.addChain(x - 128, y, x + 128, y,
                     {{"layer", "0"}, {"picture", "back"}, {"fill", "below"}});
        })) {
      selection_ = {Pick::Chain, static_cast<int>(doc().chains().size()) - 1, 1, -1};
    }
  }

  void undoRedo(bool undo) {
    try {
      undo ? session_.undo() : session_.redo();
    } catch (const EditError& e) {
      setStatus(e.what(), true);
      return;
    }
    edited();
  }

  void save() {
    try {
      session_.save();
      setStatus("Saved " + session_.path(), false);
    } catch (const EditError& e) {
      setStatus(e.what(), true);
    }
  }

  void play(bool fromMouse) {
    if (launcher_.running()) {
      // Only one game runs at a time; edits reach it through edited().
      setStatus("The stage is already playing", true);
      return;
    }
    std::optional<PlayPoint> from;
    if (fromMouse) {
      const ImVec2 at = toStage(mouse_);
      // Shift+F5 gives playCommand the mouse's rounded stage position as the starting point;
      // otherwise from stays empty.
      from = PlayPoint{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
    }
    try {
      // prepare takes the stage's name and current text and returns what playCommand gets as the
      // stage to play. Any exception from preparing, building the command or starting it becomes a
      // "Cannot play" status.
      const std::string copy = launcher_.prepare(doc().compiled().name, doc().text());
      const std::string programs = programDirectory();
      const auto command =
          playCommand(programs, scale(), copy, players_, from, buildTreeData(programs));
      launcher_.start(command);
      setStatus("Playing in " + std::filesystem::path(command[0]).filename().string() +
                    ": edits reach it as you make them; close its window to come back",
                false);
    } catch (const std::exception& e) {
      setStatus(std::string("Cannot play: ") + e.what(), true);
    }
  }

  // Called once per loop turn; it does nothing until the game has ended, then passes the game's
  // error output on to the editor's stderr.
  void checkPlay() {
    int code = 0;
    std::string errors;
    if (!launcher_.finished(code, errors)) return;
    if (!errors.empty()) std::fputs(errors.c_str(), stderr);
    if (code == 0) {
      setStatus("Back from playing", false);
      return;
    }
    // The first line says what went wrong (a description's "FILE:LINE: what", a refused option).
    const std::string first = errors.substr(0, errors.find('\n'));
    // With no newline, find gives npos and substr takes the whole text.
    setStatus("The game ended with " + std::to_string(code) +
                  (first.empty() ? std::string() : ": " + first),
              true);
  }

  // ---- events ----

  // False when the window is to close.
  bool handleEvent(const SDL_Event& e) {
    // ImGui sees every event first, so its widgets keep working.
    ImGui_ImplSDL2_ProcessEvent(&e);
    // The canvas follows the window's own mouse events: ImGui's polled state can miss a press and
    // release between two frames.
    if (e.type == SDL_MOUSEMOTION)
      mouse_ = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
        e.button.button == SDL_BUTTON_LEFT) {
      mouse_ = ImVec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // Only the left button is tracked. A press is held in pendingPress_ until handleCanvasMouse
      // takes it on the next frame, and a click count of 2 or more marks a double-click.
      leftDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      if (leftDown_) {
        pendingPress_ = true;
        pendingDouble_ = e.button.clicks >= 2;
      }
    }
    if (e.type == SDL_QUIT) {
      // With unsaved changes the first close only warns. quitWarned_ is never cleared, so any
      // later close quits.
      if (session_.modified() && !quitWarned_) {
        quitWarned_ = true;
        setStatus("Unsaved changes: Ctrl+S saves them; close again to quit without saving", true);
        return true;
      }
      return false;
    }
    // Shortcuts are ignored while an ImGui field has the keyboard, so typing a value does not
    // trigger them.
    if (e.type != SDL_KEYDOWN || ImGui::GetIO().WantCaptureKeyboard) return true;
    const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
    const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
    switch (e.key.keysym.sym) {
      case SDLK_z:
        // Ctrl+Z undoes; Ctrl+Shift+Z redoes.
        if (ctrl) undoRedo(!shift);
        break;
      case SDLK_y:
        if (ctrl) undoRedo(false);
        break;
      case SDLK_s:
        if (ctrl) save();
        break;
      case SDLK_DELETE:
      case SDLK_BACKSPACE:
        deleteSelection();
        break;
      case SDLK_i:
      case SDLK_INSERT:
        insertPointAtMouse();
        break;
      case SDLK_n:
        newChainAt(toStage(mouse_));
        break;
      case SDLK_f:
        frontSeeThrough_ = !frontSeeThrough_;
        // The front picture's opacity is painted into the stage picture, so switching it needs a
        // repaint.
        needsRepaint_ = true;
        break;
      case SDLK_F5:
        play(shift);
        break;
      case SDLK_ESCAPE:
        placeKind_ = -1;
        selection_ = {};
        break;
      default:
        break;
    }
    return true;
  }

  // Runs once per frame after the events. It moves or ends a drag, turns the held press into a
  // canvas press, then pans and zooms.
  void handleCanvasMouse(int w) {
    ImGuiIO& io = ImGui::GetIO();
    if (dragging_) {
      // A drag continues even over the panel and ends on the first frame that sees the left button
      // up.
      if (mouse_.x != dragMouse_.x || mouse_.y != dragMouse_.y) dragTo(mouse_);
      dragMouse_ = mouse_;
      if (!leftDown_) release();
      return;
    }
    // The canvas is the part left of the panel that ImGui is not using; a press anywhere else is
    // dropped.
    const bool onCanvas = !io.WantCaptureMouse && mouse_.x < static_cast<float>(w) - PANEL_WIDTH;
    if (pendingPress_) {
      pendingPress_ = false;
      if (onCanvas) pressCanvas(mouse_, pendingDouble_);
    }
    if (!onCanvas) return;
    if (ImGui::IsMouseDragging(1) || ImGui::IsMouseDragging(2)) {
      origin_.x += io.MouseDelta.x;
      origin_.y += io.MouseDelta.y;
    }
    if (io.MouseWheel != 0) {
      // Zooms about the mouse, keeping the stage point under the cursor in place. One notch up
      // from zoom 1 gives 1.15, clamped to 0.2..8, and origin becomes mouse - at × zoom.
      const ImVec2 at = toStage(mouse_);
      zoom_ = std::clamp(zoom_ * std::pow(1.15f, io.MouseWheel), 0.2f, 8.0f);
      origin_ = ImVec2(mouse_.x - at.x * zoom_, mouse_.y - at.y * zoom_);
    }
  }

  // ---- drawing ----

  void drawCanvas() {
    // Everything goes on ImGui's background draw list, beneath the panel window.
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    dl->AddRectFilled(ImVec2(0, 0), ImGui::GetIO().DisplaySize, IM_COL32(24, 24, 30, 255));
    // The view's GL texture name is passed as the ImGui texture id and stretched over the stage's
    // 1280 × 960 rectangle on screen.
    dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(view_->texture())),
                 toScreen(0, 0), toScreen(1280, 960));
    dl->AddRect(toScreen(0, 0), toScreen(1280, 960), IM_COL32(90, 90, 110, 255));
    const int sc = scale();

    for (std::size_t c = 0; c < doc().chains().size(); ++c) {
      const tools::StageChain& chain = doc().compiled().chains[c];
      const bool selected = selection_.chain == static_cast<int>(c);
      std::vector<ImVec2> pts;
      for (const tools::StagePoint& p : chain.points) pts.push_back(toScreen(p.x, p.y));
      // The selected chain's wide highlight is drawn first, under its own lines.
      if (selected) dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), SELECTED, 0, 6.0f);
      if (!chain.layers[0] && !chain.layers[1]) {
        dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), PICTURE_ONLY, 0, 1.5f);
      }
      for (int layer = 0; layer < 2; ++layer) {
        if (!chain.layers[layer]) continue;
        std::vector<ImVec2> shifted = pts;
        // Layer 1 is shifted 2 screen pixels so a chain on both layers shows both lines.
        if (layer == 1) {
          for (ImVec2& p : shifted) p.x += 2, p.y += 2;
        }
        dl->AddPolyline(shifted.data(), static_cast<int>(shifted.size()),
                        layer == 0 ? LAYER0 : LAYER1, 0, 2.0f);
      }
      // Side flags: a tick into the solid (floor green, ceiling red, left wall yellow, right
      // magenta).
      if (chain.layers[0] || chain.layers[1]) {
        for (std::size_t i = 0; i + 1 < chain.points.size(); ++i) {
          const auto& a = chain.points[i];
          const auto& b = chain.points[i + 1];
          const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
          const float len = std::sqrt(dx * dx + dy * dy);
          // n is the segment direction turned a quarter. For a segment running left to right on
          // screen it is (0, 1), pointing down into a floor below. The tick starts at the
          // segment's midpoint, uses the first point's flags and is 9 or 6 screen pixels long at
          // any zoom.
          const ImVec2 n(-dy / len, dx / len);
          const ImVec2 m((pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2);
          const struct {
            std::uint8_t flag;
            ImU32 colour;
            float length;
          } ticks[] = {{tools::SideFlags::FLOOR, IM_COL32(51, 255, 51, 255), 9},
                       {tools::SideFlags::CEILING, IM_COL32(255, 51, 51, 255), 9},
                       {tools::SideFlags::LEFT_WALL, IM_COL32(255, 255, 26, 255), 6},
                       {tools::SideFlags::RIGHT_WALL, IM_COL32(255, 77, 255, 255), 6}};
          for (const auto& t : ticks) {
            if ((a.flags & t.flag) != 0)
              dl->AddLine(m, ImVec2(m.x + n.x * t.length, m.y + n.y * t.length), t.colour, 1.5f);
          }
        }
      }
      // Handles: squares on points, circles on arc centres (a thin line to where the arc starts).
      const auto& cmds = doc().chains()[c].commands;
      for (std::size_t v = 0; v < cmds.size(); ++v) {
        const ChainCommand& cmd = cmds[v];
        if (cmd.kind == CommandKind::Close) continue;
        const ImVec2 h = toScreen(cmd.x, cmd.y);
        const bool picked =
            selection_.what == Pick::Point && selected && selection_.vertex == static_cast<int>(v);
        const ImU32 colour =
            picked ? SELECTED
                   : (selected ? IM_COL32(255, 255, 255, 255) : IM_COL32(200, 200, 220, 200));
        if (cmd.kind == CommandKind::Arc) {
          // The thin line goes to the point before the arc's first point, where the arc begins; an
          // arc that starts the chain gets none.
          if (cmd.firstPoint > 0)
            dl->AddLine(h, pts[static_cast<std::size_t>(cmd.firstPoint - 1)],
                        IM_COL32(200, 200, 220, 120), 1.0f);
          dl->AddCircle(h, 5.0f, colour, 12, picked ? 3.0f : 1.5f);
        } else {
          dl->AddRect(ImVec2(h.x - 4, h.y - 4), ImVec2(h.x + 4, h.y + 4), colour, 0, 0,
                      picked ? 3.0f : 1.5f);
        }
      }
    }

    for (std::size_t i = 0; i < doc().objects().size(); ++i) {
      const PlacementEntry& o = doc().objects()[i];
      const bool picked =
          selection_.what == Pick::Object && selection_.index == static_cast<int>(i);
      const ImU32 colour = picked ? SELECTED : OBJECT;
      const ImVec2 p = toScreen(o.x, o.y);
      dl->AddLine(ImVec2(p.x - 7, p.y), ImVec2(p.x + 7, p.y), colour, picked ? 3.0f : 2.0f);
      dl->AddLine(ImVec2(p.x, p.y - 7), ImVec2(p.x, p.y + 7), colour, picked ? 3.0f : 2.0f);
      // These classes also show the line they span: crossingHalfLength either side of their
      // position. The line is horizontal when the parameter bit of value 4 is set, vertical
      // otherwise.
      if (o.kind == "PathSwitcher" || o.kind == "RollTrigger") {
        const int half = crossingHalfLength(o.param, sc);
        const bool horizontal = (o.param & 4) != 0;
        const ImVec2 a = horizontal ? toScreen(o.x - half, o.y) : toScreen(o.x, o.y - half);
        const ImVec2 b = horizontal ? toScreen(o.x + half, o.y) : toScreen(o.x, o.y + half);
        dl->AddLine(
            a, b,
            o.kind == "PathSwitcher" ? IM_COL32(120, 255, 160, 220) : IM_COL32(255, 200, 80, 220),
            2.0f);
      }
      dl->AddText(ImVec2(p.x + 6, p.y - 18), colour, o.kind.c_str());
    }
    for (std::size_t i = 0; i < doc().starts().size(); ++i) {
      const PlacementEntry& s = doc().starts()[i];
      const bool picked = selection_.what == Pick::Start && selection_.index == static_cast<int>(i);
      // A start's box is 18 × 40 stage pixels times the scale, around the runner's centre (36 × 80
      // at scale 2). Its label sits 16 screen pixels above, which is 16 / zoom_ in stage units.
      const float hw = 9.0f * static_cast<float>(sc), hh = 20.0f * static_cast<float>(sc);
      const ImU32 colour =
          picked ? SELECTED : (i == 0 ? IM_COL32(51, 255, 51, 255) : IM_COL32(255, 230, 51, 255));
      dl->AddRect(toScreen(s.x - hw, s.y - hh), toScreen(s.x + hw, s.y + hh), colour, 0, 0, 2.0f);
      dl->AddText(toScreen(s.x - hw, s.y - hh - 16 / zoom_), colour, i == 0 ? "P1" : "P2");
    }
  }

  // ---- the panel ----

  void drawPanel(int w, int h) {
    // The panel is pinned to the window's right edge at full height, with no title bar, moving or
    // resizing.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(w) - PANEL_WIDTH, 0));
    ImGui::SetNextWindowSize(ImVec2(PANEL_WIDTH, static_cast<float>(h)));
    ImGui::Begin("panel", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoCollapse);
    const tools::StageDescription& stage = doc().compiled();
    ImGui::TextWrapped("%s%s", session_.path().c_str(), session_.modified() ? "  (modified)" : "");
    ImGui::Text("stage %s  0x%08X  scale %d", stage.name.c_str(), stage.identifier, stage.scale);
    if (ImGui::Button("Save")) save();
    ImGui::SameLine();
    if (ImGui::Button("Undo")) undoRedo(true);
    ImGui::SameLine();
    if (ImGui::Button("Redo")) undoRedo(false);
    ImGui::SameLine();
    if (ImGui::Button("Play")) play(false);
    ImGui::SameLine();
    bool two = players_ == 2;
    if (ImGui::Checkbox("2 players", &two)) players_ = two ? 2 : 1;
    if (ImGui::Checkbox("See through the front picture (F)", &frontSeeThrough_))
      needsRepaint_ = true;
    ImGui::SetNextItemWidth(100);
    if (ImGui::InputInt("grid", &grid_)) grid_ = std::clamp(grid_, 1, 64);
    ImGui::SameLine();
    ImGui::TextDisabled("painted in %.0f ms", paintMs_);
    if (!status_.empty()) {
      ImGui::PushStyleColor(ImGuiCol_Text,
                            statusIsError_ ? ERROR_TEXT : IM_COL32(170, 230, 170, 255));
      ImGui::TextWrapped("%s", status_.c_str());
      ImGui::PopStyleColor();
    }
    ImGui::Separator();
    switch (selection_.what) {
      case Pick::Point:
      case Pick::Chain:
        chainPanel();
        break;
      case Pick::Object:
        objectPanel();
        break;
      case Pick::Start:
        startPanel();
        break;
      case Pick::None:
        ImGui::TextWrapped("Click a chain, a point, an object or a start to edit it.");
        // (640, 480) is the middle of the 1280 × 960 stage.
        if (ImGui::Button("New chain at the middle")) newChainAt(ImVec2(640, 480));
        break;
    }
    ImGui::Separator();
    palettePanel();
    if (ImGui::CollapsingHeader("Keys and mouse")) {
      ImGui::TextWrapped(
          "Left drag: move a point, arc centre, object or start. Double-click a segment: a new "
          "point there. I: a new point after the selected one, at the mouse. Delete: remove the "
          "selection. N: a new floor chain at the mouse. Right or middle drag: pan; wheel: "
          "zoom. Ctrl+Z, Ctrl+Y: undo, redo. Ctrl+S: save. F5: play from the starts; Shift+F5: "
          "play from the mouse. F: the front picture solid or see-through. Escape: nothing "
          "selected, nothing to place.");
    }
    ImGui::End();
  }

  // Options are shown as combos. A chain that does not set a key shows the fallback, and choosing
  // a value writes the option as one undo step.
  void chainPanel() {
    const int c = selection_.chain;
    const ChainEntry& chain = doc().chains()[static_cast<std::size_t>(c)];
    ImGui::Text("Chain %d (line %d)", c, chain.line + 1);
    struct Option {
      const char* key;
      const char* fallback;
      std::vector<const char*> values;
    };
    const Option options[] = {
        {"layer", "0", {"0", "1", "both", "none"}},
        {"picture", "back", {"back", "front", "none"}},
        {"fill", "below", {"below", "above", "inside", "band", "none"}},
        {"material", "earth", {"earth", "stone", "haze"}},
        {"flags", "auto", {"auto", "F", "C", "L", "R", "FR", "FL", "CR", "CL"}}};
    for (const Option& o : options) {
      std::string chosen;
      if (choiceCombo(o.key, o.values, optionOf(chain, o.key, o.fallback), chosen)) {
        const std::string key = o.key;
        apply([&](StageDocument& d) { d.setChainOption(c, key, chosen); });
      }
    }
    // The band width appears only for fill=band and reads 24 when unset; it steps by 2 (8 fast)
    // and is written on Enter.
    if (optionOf(chain, "fill", "below") == "band") {
      int band = std::atoi(optionOf(chain, "band", "24").c_str());
      if (ImGui::InputInt("band", &band, 2, 8, ImGuiInputTextFlags_EnterReturnsTrue)) {
        apply([&](StageDocument& d) { d.setChainOption(c, "band", std::to_string(band)); });
      }
    }
    ImGui::TextDisabled("Points (drag their handles on the stage):");
    // Read again, since an option edit above replaces the document.
    const ChainEntry& current = doc().chains()[static_cast<std::size_t>(c)];
    for (std::size_t v = 0; v < current.commands.size(); ++v) {
      const ChainCommand& cmd = current.commands[v];
      char label[96];
      switch (cmd.kind) {
        case CommandKind::At:
          std::snprintf(label, sizeof label, "%zu  at %s %s", v, formatNumber(cmd.x).c_str(),
                        formatNumber(cmd.y).c_str());
          break;
        case CommandKind::To:
          std::snprintf(label, sizeof label, "%zu  to %s %s", v, formatNumber(cmd.x).c_str(),
                        formatNumber(cmd.y).c_str());
          break;
        case CommandKind::Arc:
          std::snprintf(label, sizeof label, "%zu  arc around %s %s, %s degrees", v,
                        formatNumber(cmd.x).c_str(), formatNumber(cmd.y).c_str(),
                        formatNumber(cmd.sweep).c_str());
          break;
        case CommandKind::Close:
          std::snprintf(label, sizeof label, "%zu  close", v);
          break;
      }
      if (ImGui::Selectable(label, selection_.vertex == static_cast<int>(v))) {
        selection_ = {Pick::Point, c, static_cast<int>(v), -1};
      }
    }
    // The point buttons need a command: a picked point or the owner of a picked segment.
    const int v = selection_.vertex;
    if (v >= 0 && v < static_cast<int>(current.commands.size())) {
      // A copy, since the edits below replace the document it lives in.
      const ChainCommand cmd = current.commands[static_cast<std::size_t>(v)];
      if (cmd.kind == CommandKind::Arc) {
        float sweep = static_cast<float>(cmd.sweep);
        ImGui::PushTextWrapPos(0);
        ImGui::TextDisabled("Sweep: degrees clockwise on screen; negative turns the other way.");
        ImGui::PopTextWrapPos();
        if (ImGui::InputFloat("sweep", &sweep, 5.0f, 45.0f, "%.1f",
                              ImGuiInputTextFlags_EnterReturnsTrue)) {
          apply([&](StageDocument& d) { d.setSweep(c, v, sweep); });
        }
      }
      // The last compiled point the command makes: with firstPoint 4 and pointCount 6 that is
      // point 9.
      const tools::StagePoint& end =
          doc().compiled().chains[static_cast<std::size_t>(c)].points[static_cast<std::size_t>(
              cmd.firstPoint + cmd.pointCount - 1)];
      if (ImGui::Button("Insert point after")) {
        // The new point goes 16 × scale right of that end, which is 32 at scale 2.
        const int x = end.x + 16 * scale(), y = end.y;
        apply([&](StageDocument& d) { d.insertPoint(c, v, x, y); });
        selection_ = {Pick::Point, c, v + 1, -1};
      }
      ImGui::SameLine();
      if (ImGui::Button("Insert arc after")) {
        // A quarter turn upwards around a centre 80 x scale above the point: a loop's start.
        const double cx = end.x, cy = end.y - 80.0 * scale();
        // An end at (400, 600) at scale 2 gives a centre at (400, 440).
        apply([&](StageDocument& d) { d.insertArc(c, v, cx, cy, -90); });
        selection_ = {Pick::Point, c, v + 1, -1};
      }
      ImGui::SameLine();
      if (ImGui::Button("Delete point")) {
        // Setting Point makes deleteSelection remove this command even when the chain was picked
        // by a segment.
        selection_.what = Pick::Point;
        deleteSelection();
      }
    }
    if (ImGui::Button("Delete chain")) {
      // Setting Chain makes deleteSelection remove the whole chain, whatever part of it was
      // picked.
      selection_.what = Pick::Chain;
      deleteSelection();
    }
  }

  void objectPanel() {
    const int index = selection_.index;
    // A copy, since each apply below replaces the document and its objects.
    const PlacementEntry o = doc().objects()[static_cast<std::size_t>(index)];
    ImGui::Text("%s (object %d, line %d)", o.kind.c_str(), index, o.line + 1);
    int pos[2] = {o.x, o.y};
    if (ImGui::InputInt2("position", pos, ImGuiInputTextFlags_EnterReturnsTrue)) {
      apply([&](StageDocument& d) { d.moveObject(index, pos[0], pos[1]); });
    }
    const ObjectKind* kind = findObjectKind(o.kind);
    // A class with no entry in objectKinds gets only the raw parameter field.
    if (kind == nullptr) {
      ImGui::TextWrapped("No program has this class: it will not be created.");
    } else {
      ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(200, 200, 210, 255));
      ImGui::TextWrapped("%s", kind->summary);
      ImGui::PopStyleColor();
      for (const ParamField& f : kind->fields) {
        ImGui::PushID(f.name);
        // Each field reads its value out of the packed parameter with get and writes it back with
        // set, so changing one field keeps the others.
        const std::uint32_t value = f.get(o.param);
        std::optional<std::uint32_t> next;
        if (f.type == FieldType::Flag) {
          bool on = value != 0;
          if (ImGui::Checkbox(f.name, &on)) next = on ? 1u : 0u;
        } else if (f.type == FieldType::Choice) {
          // A value that matches no choice shows as "other (N)" and stays until a listed one is
          // picked.
          std::string current = "other (" + std::to_string(value) + ")";
          for (const FieldChoice& ch : f.choices) {
            if (ch.value == value) current = ch.label;
          }
          if (ImGui::BeginCombo(f.name, current.c_str())) {
            for (const FieldChoice& ch : f.choices) {
              if (ImGui::Selectable(ch.label, ch.value == value)) next = ch.value;
            }
            ImGui::EndCombo();
          }
        } else {
          int count = static_cast<int>(value);
          if (ImGui::InputInt(f.name, &count, 1, 4, ImGuiInputTextFlags_EnterReturnsTrue) &&
              count >= 0) {
            next = static_cast<std::uint32_t>(count);
          }
        }
        // An empty line followed by SameLine(16) indents the explanation 16 pixels under its
        // field.
        ImGui::TextDisabled("%s", "");
        ImGui::SameLine(16);
        ImGui::PushTextWrapPos(0);
        ImGui::TextDisabled("%s", f.explanation);
        ImGui::PopTextWrapPos();
        // Only a real change is applied, built on the parameter as it was when this panel started.
        if (next && *next != value) {
          const std::uint32_t param = f.set(o.param, *next);
          apply([&](StageDocument& d) { d.setObjectParam(index, param); });
        }
        ImGui::PopID();
      }
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", o.param);
    // strtoull with base 0 takes decimal, 0x hexadecimal or 0-prefixed octal. The text must be
    // used up and fit in 32 bits; otherwise the status line says why.
    if (ImGui::InputText("parameter", hex, sizeof hex, ImGuiInputTextFlags_EnterReturnsTrue)) {
      char* end = nullptr;
      const unsigned long long v = std::strtoull(hex, &end, 0);
      if (end != hex && *end == '\0' && v <= 0xFFFFFFFFull) {
        apply([&](StageDocument& d) { d.setObjectParam(index, static_cast<std::uint32_t>(v)); });
      } else {
        setStatus(std::string("bad parameter '") + hex + "'", true);
      }
    }
    if (ImGui::Button("Delete object")) deleteSelection();
  }

  void startPanel() {
    const int index = selection_.index;
    const PlacementEntry s = doc().starts()[static_cast<std::size_t>(index)];
    ImGui::Text("Player %d's start (line %d)", index + 1, s.line + 1);
    // A scale of 2 puts the feet 40 pixels below the centre.
    ImGui::TextWrapped("The runner's centre: a standing runner's feet are %d pixels below it.",
                       20 * scale());
    int pos[2] = {s.x, s.y};
    if (ImGui::InputInt2("position", pos, ImGuiInputTextFlags_EnterReturnsTrue)) {
      apply([&](StageDocument& d) { d.moveStart(index, pos[0], pos[1]); });
    }
    // Offered only while there is one start: moveStart with index 1 places player 2's start 16 ×
    // scale to the right of player 1's.
    if (doc().starts().size() == 1 && ImGui::Button("Add player 2's start beside it")) {
      apply([&](StageDocument& d) { d.moveStart(1, s.x + 16 * scale(), s.y); });
    }
  }

  void palettePanel() {
    ImGui::Text("Objects");
    ImGui::SameLine();
    ImGui::TextDisabled(placeKind_ < 0 ? "(pick one, then click on the stage)"
                                       : "(click on the stage; Escape stops)");
    const auto& kinds = objectKinds();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if (ImGui::Selectable(kinds[k].className, placeKind_ == static_cast<int>(k))) {
        // Clicking the kind being placed again stops placing.
        placeKind_ = placeKind_ == static_cast<int>(k) ? -1 : static_cast<int>(k);
      }
      if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(360);
        ImGui::TextUnformatted(kinds[k].summary);
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
      }
    }
  }

  // ---- the loop ----

  bool capture(int w, int h) {
    // glReadPixels returns rows bottom first, so each row is copied to the mirrored row of the
    // cairo surface, whose stride may exceed w × 4. GL_BGRA bytes match cairo's ARGB32 layout on a
    // little-endian machine.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
      unsigned char* row = data + static_cast<std::ptrdiff_t>(h - 1 - y) * stride;
      std::copy_n(&pixels[static_cast<std::size_t>(y) * w * 4], static_cast<std::size_t>(w) * 4,
                  row);
      // Alpha is forced to 255 so the PNG is opaque whatever the framebuffer's alpha holds.
      for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
    }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, options_.capture.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok)
      std::fprintf(stderr, "veskorun-editor: %s: cannot write the capture\n",
                   options_.capture.c_str());
    return ok;
  }

  // Each turn handles events, checks the game, repaints the picture if needed, then builds and
  // renders one ImGui frame. With nothing pending it sleeps in SDL_WaitEventTimeout: 100 ms while
  // a game runs so its end is noticed soon, 500 ms otherwise. While dragging, repainting or
  // capturing it polls without waiting.
  int loop() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    fitView(w, h);
    int frames = 0;
    for (;;) {
      SDL_Event e;
      const bool idle = !dragging_ && !needsRepaint_ && options_.capture.empty();
      if (idle ? SDL_WaitEventTimeout(&e, launcher_.running() ? 100 : 500) : SDL_PollEvent(&e)) {
        if (!handleEvent(e)) return 0;
        // All queued events are handled before the frame, so a burst of motion events costs one
        // frame.
        while (SDL_PollEvent(&e)) {
          if (!handleEvent(e)) return 0;
        }
      }
      checkPlay();
      if (needsRepaint_) {
        // The front picture is painted at 0.55 opacity when see-through, otherwise opaque. The
        // paint time goes to the panel, and to stderr when capturing.
        paintMs_ = view_->repaint(doc().compiled(), frontSeeThrough_ ? 0.55 : 1.0);
        needsRepaint_ = false;
        if (!options_.capture.empty()) {
          std::fprintf(stderr, "veskorun-editor: painted in %.1f ms (%.1f ms of processor time)\n",
                       paintMs_, view_->lastCpuMs());
        }
      }
      int nw = 0, nh = 0;
      SDL_GetWindowSize(window_, &nw, &nh);
      // Only w and h follow a resize; fitView is not run again, so zoom and pan stay as they were.
      if (nw != w || nh != h) w = nw, h = nh;
      ImGui_ImplOpenGL3_NewFrame();
      ImGui_ImplSDL2_NewFrame();
      ImGui::NewFrame();
      handleCanvasMouse(w);
      drawCanvas();
      drawPanel(w, h);
      ImGui::Render();
      int fw = 0, fh = 0;
      // On high-density displays the drawable can be larger than the window, so the viewport uses
      // the drawable's size.
      SDL_GL_GetDrawableSize(window_, &fw, &fh);
      glViewport(0, 0, fw, fh);
      glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      // ImGui lays out a window in its first frames: capture once it has settled.
      if (!options_.capture.empty() && ++frames == 4) return capture(fw, fh) ? 0 : 1;
      // The capture above reads the frame just rendered, before this swap presents it.
      SDL_GL_SwapWindow(window_);
    }
  }

  EditSession& session_;
  const tools::Palette& palette_;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  StageView* view_ = nullptr;
  PlayLauncher launcher_;
  // fitView replaces this when the loop starts.
  float zoom_ = 0.75f;
  ImVec2 origin_{0, 0};
  int grid_ = 8;
  int players_ = 1;
  // Index into objectKinds() of the kind being placed, or -1 when none.
  int placeKind_ = -1;
  bool frontSeeThrough_ = true;
  // Starts true so the first frame paints the stage.
  bool needsRepaint_ = true;
  bool dragging_ = false;
  bool quitWarned_ = false;
  ImVec2 mouse_{0, 0};  // from the window's own motion events, for the keys that act at the mouse
  bool leftDown_ = false;
  bool pendingPress_ = false;
  bool pendingDouble_ = false;
  // At the last drag step: the mouse's screen position. At the press: the mouse's stage position
  // and the item's stage position.
  ImVec2 dragMouse_{0, 0};
  ImVec2 dragFrom_{0, 0};
  ImVec2 dragOrigin_{0, 0};
  Selection selection_;
  double paintMs_ = 0;
  std::string status_;
  bool statusIsError_ = false;
};

}  // namespace

int runEditorWindow(EditSession& session, const tools::Palette& palette,
                    const WindowOptions& options) {
  // The Editor exists only for this call; edits made in the window stay in the caller's session
  // afterwards.
  return Editor(session, palette, options).run();
}

}  // namespace vk::editor

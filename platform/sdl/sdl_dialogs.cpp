/*
 * Runs modal template dialogs as SDL windows drawn with Dear ImGui over OpenGL 3.3.
 * SdlDialogs::open builds a DialogHost (window, GL context, ImGui context) through makeHost and
 * wraps it in an SdlDialog. The SdlDialog pushes itself on the port's stack and hides the dialog
 * below until it is destroyed. The caller drives everything through nextEvent, which pumps SDL
 * events, fires timers, redraws about every 16 ms and hands out queued events one at a time.
 * Scripted test clicks from the port's clicks queue reach ImGui as a press on one frame and a
 * release on the next, at a spot recorded for each drawn control.
 */
#include "platform/sdl/sdl_dialogs.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_display_open.h"
#include "platform/template_dialog.h"

namespace vk::platform {

namespace {

// Four horizontal dialog units span 7 pixels and eight vertical units span 13.
constexpr float kUnitX = 7.0f / 4.0f;   // pixels per horizontal dialog unit
constexpr float kUnitY = 13.0f / 8.0f;  // pixels per vertical dialog unit
constexpr Uint64 kFrameMs = 16;

// Rounds to the nearest pixel: 10 units across give 17.5+0.5, so 18 pixels; 10 units down give
// 16.25+0.5, so 16.
int pixelsX(int units) { return static_cast<int>(static_cast<float>(units) * kUnitX + 0.5f); }
int pixelsY(int units) { return static_cast<int>(static_cast<float>(units) * kUnitY + 0.5f); }

struct Rect {
  ImVec2 min, max;
  ImVec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
};

}  // namespace

// Owns one dialog's window and contexts. Each member or flag records a step makeHost completed, so
// the destructor undoes exactly those steps in reverse order. The backends are shut down with this
// host's ImGui and GL contexts current.
struct DialogHost {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  ImGuiContext* imgui = nullptr;
  bool videoStarted = false;
  bool backendsStarted = false;

  ~DialogHost() {
    if (backendsStarted) {
      ImGui::SetCurrentContext(imgui);
      SDL_GL_MakeCurrent(window, gl);
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
    }
    if (imgui != nullptr) ImGui::DestroyContext(imgui);
    if (gl != nullptr) SDL_GL_DeleteContext(gl);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

class SdlDialog final : public TemplateDialog {
 public:
  // The port's stack_ lists every open dialog with the newest last; only the last one is shown.
  SdlDialog(SdlDialogs& port, DialogTemplate dialog, std::unique_ptr<DialogHost> host)
      : TemplateDialog(std::move(dialog)), port_(port), host_(std::move(host)) {
    // A modal dialog hides its owner until it closes.
    if (!port_.stack_.empty()) SDL_HideWindow(port_.stack_.back()->host_->window);
    port_.stack_.push_back(this);
  }
  ~SdlDialog() override {
    // The host goes first, so this dialog's window is destroyed before the one below is shown
    // again.
    host_.reset();
    auto& stack = port_.stack_;
    // Removed by value rather than popped, so destroying dialogs out of order still leaves the
    // stack right.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (!stack.empty()) {
      SDL_ShowWindow(stack.back()->host_->window);
      SDL_RaiseWindow(stack.back()->host_->window);
      stack.back()->lastFrame_ = 0;  // redraw at once
    }
  }

  // The timer first falls due ms after it is set; setting an existing id again restarts it.
  void setTimer(int id, unsigned ms) override { timers_[id] = {ms, SDL_GetTicks64() + ms}; }
  void killTimer(int id) override { timers_.erase(id); }

  // With wait, keeps looping (each pump waits up to 16 ms) until an event is queued; without it,
  // makes a single pass. While a scripted click is queued, every pass draws a frame, so a click
  // advances one phase per pass. Events come out in the order they were posted.
  bool nextEvent(DialogEvent& event, bool wait) override {
    for (;;) {
      pumpEvents(wait ? static_cast<int>(kFrameMs) : 0);
      fireTimers();
      const Uint64 now = SDL_GetTicks64();
      // lastFrame_ of 0 makes this true at once, which forces a frame.
      if (now - lastFrame_ >= kFrameMs || !port_.clicks.empty()) {
        lastFrame_ = now;
        drawFrame();
      } else if (!wait) {
        SDL_Delay(1);  // the caller polls in a loop: do not spin
      }
      if (!pending_.empty()) {
        event = pending_.front();
        pending_.erase(pending_.begin());
        return true;
      }
      if (!wait) return false;
    }
  }

  // Goes through current(), so it aborts when no platform is installed.
  BoxAnswer messageBox(const MessageBoxRequest& request) override {
    const BoxAnswer answer = current().system().showMessageBox(request);
    lastFrame_ = 0;  // redraw at once
    return answer;
  }

 private:
  struct Timer {
    unsigned periodMs;
    Uint64 due;
  };
  // Idle until a click's press is injected, Down until its release on the following frame.
  enum class ClickPhase { Idle, Down, Up };

  void post(DialogEventType type, int id) { pending_.push_back({type, id}); }

  void pumpEvents(int waitMs) {
    SDL_Event e;
    // Only the first event is waited for; the rest of the batch is polled.
    bool got = waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) != 0 : SDL_PollEvent(&e) != 0;
    const Uint32 ours = SDL_GetWindowID(host_->window);
    while (got) {
      // Joystick additions are posted whichever window is current, before the window filter below.
      if (e.type == SDL_JOYDEVICEADDED) post(DialogEventType::DevicesChanged, 0);
      bool forUs = true;
      // Window, key and mouse events that name another window, such as a hidden owner, are
      // dropped; other event types count as this dialog's.
      if (e.type == SDL_WINDOWEVENT) forUs = e.window.windowID == ours;
      else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) forUs = e.key.windowID == ours;
      else if (e.type == SDL_MOUSEMOTION) forUs = e.motion.windowID == ours;
      else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
        forUs = e.button.windowID == ours;
      if (forUs) {
        ImGui::SetCurrentContext(host_->imgui);
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) port_.quitSeen = true;
        const bool closing = e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT &&
                                                    e.window.event == SDL_WINDOWEVENT_CLOSE);
        // Closing the window or quitting posts command 2, the same command Escape posts, but only
        // while the window is enabled.
        if (closing && windowEnabled_) post(DialogEventType::Command, 2);
        if (e.type == SDL_KEYDOWN) {
          // This ImGui sees a key only while it is down at a frame: a press released within the
          // same batch of events (a quick tap, a scripted key) would be lost. The frame is drawn
          // before the release is taken.
          lastFrame_ = 0;
          // The events after a key press stay in SDL's queue for the next pumpEvents.
          break;
        }
      }
      got = SDL_PollEvent(&e) != 0;
    }
  }

  void fireTimers() {
    const Uint64 now = SDL_GetTicks64();
    // A due timer posts once per pass even if several periods have passed; its next due time
    // counts from now, so missed periods are not made up.
    for (auto& [id, t] : timers_) {
      if (now < t.due) continue;
      t.due = now + t.periodMs;
      post(DialogEventType::Timer, id);
    }
  }

  // Looks up where a test click should go; false while its target has not been drawn.
  // A target counts once it was drawn at the same place in the last two frames (a popup is
  // placed on its second frame).
  bool clickTarget(const SdlDialogs::Click& click, ImVec2& at) const {
    if (clickPhase_ == ClickPhase::Down) {
      at = downAt_;  // release where the button went down
      return true;
    }
    auto it = rects_.find(std::make_pair(click.id, click.item));
    // seen.frame equals frames_ only for a control drawn in the frame just finished, because
    // remember stores frames_+1 and drawFrame then increments frames_.
    if (it == rects_.end() || it->second.frame != port_.frames_ || !it->second.stable) return false;
    at = it->second.rect.centre();
    return true;
  }

  // With framesBeforeGivingUp above 0, an enabled dialog left idle with no clicks for more than
  // that many frames posts command 2 itself. A click whose target is not found for that long is
  // dropped and counted in droppedClicks. A limit of 0 or less waits forever.
  void injectClick(ImGuiIO& io) {
    const int limit = port_.framesBeforeGivingUp;
    if (port_.clicks.empty()) {
      if (limit > 0 && windowEnabled_ && ++idleFrames_ > limit) {
        idleFrames_ = 0;
        post(DialogEventType::Command, 2);
      }
      return;
    }
    idleFrames_ = 0;
    ImVec2 at;
    if (!clickTarget(port_.clicks.front(), at)) {
      if (limit > 0 && ++missFrames_ > limit) {
        missFrames_ = 0;

        ++port_.droppedClicks;

        port_.clicks.pop_front();
      }
      return;
    }
    missFrames_ = 0;

    // Press on one frame and release on the next at the same spot, so ImGui sees a whole click;
    // the click leaves the queue only at the release.
    io.MousePos = at;
    if (clickPhase_ == ClickPhase::Idle) {
      downAt_ = at;
      io.MouseDown[0] = true;
      clickPhase_ = ClickPhase::Down;
    } else {
      io.MouseDown[0] = false;
      clickPhase_ = ClickPhase::Idle;
      port_.clicks.pop_front();
    }
  }

  // Example: a popup entry drawn at a new place in frame n and at the same place in frame n+1
  // becomes stable there, and can be clicked from the injection before frame n+2.
  void remember(int id, int item) {
    Seen& seen = rects_[{id, item}];
    const Rect now{ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
    seen.stable = seen.frame == port_.frames_ && seen.rect.min.x == now.min.x &&
                  seen.rect.min.y == now.min.y && seen.rect.max.x == now.max.x &&
                  seen.rect.max.y == now.max.y;
    seen.rect = now;
    seen.frame = port_.frames_ + 1;  // the number this frame will have once drawn
  }

  void drawControl(const DialogControl& c, int index) {
    const ImVec2 pos(static_cast<float>(pixelsX(c.x)), static_cast<float>(pixelsY(c.y)));
    const ImVec2 size(static_cast<float>(pixelsX(c.width)), static_cast<float>(pixelsY(c.height)));
    // operator[] also creates entries for negative ids; controls with a negative id show their
    // template text and are disabled only along with the window.
    ControlState& s = state_[c.id];
    const std::string& text = c.id >= 0 ? s.text : c.text;
    ImGui::PushID(index);
    ImGui::BeginDisabled(!windowEnabled_ || (c.id >= 0 && !s.enabled));
    switch (c.type) {
      case ControlType::Label:
        // A label one line high stays on one line; taller ones wrap to their width.
        ImGui::SetCursorPos(pos);
        // More than 8 units high means more than one line: such a label wraps at pos.x plus its
        // width.
        if (c.height > 8) ImGui::PushTextWrapPos(pos.x + size.x);
        ImGui::TextUnformatted(text.c_str());
        if (c.height > 8) ImGui::PopTextWrapPos();
        break;
      case ControlType::CenteredLabel: {
        const ImVec2 t = ImGui::CalcTextSize(text.c_str());
        ImGui::SetCursorPos({pos.x + std::max(0.0f, (size.x - t.x) / 2),
                             pos.y + std::max(0.0f, (size.y - t.y) / 2)});
        ImGui::TextUnformatted(text.c_str());
        break;
      }
      case ControlType::GroupBox: {
        const ImVec2 origin = ImGui::GetWindowPos();
        const ImVec2 t = ImGui::CalcTextSize(text.c_str());
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImU32 line = ImGui::GetColorU32(ImGuiCol_Border);
        // The box's top edge runs through the middle of the caption; the filled rectangle from 6
        // to 10 plus the text width erases the line behind it.
        const float top = origin.y + pos.y + t.y / 2;
        draw->AddRect({origin.x + pos.x, top}, {origin.x + pos.x + size.x, origin.y + pos.y + size.y},
                      line);
        draw->AddRectFilled({origin.x + pos.x + 6, origin.y + pos.y},
                            {origin.x + pos.x + 10 + t.x, origin.y + pos.y + t.y},
                            ImGui::GetColorU32(ImGuiCol_WindowBg));
        ImGui::SetCursorPos({pos.x + 8, pos.y});
        ImGui::TextUnformatted(text.c_str());
        break;
      }
      case ControlType::ComboBox: {
        ImGui::SetCursorPos(pos);
        ImGui::SetNextItemWidth(size.x);
        // An empty preview when nothing is selected (selected is -1).
        const char* preview =
            s.selected >= 0 ? s.items[static_cast<std::size_t>(s.selected)].c_str() : "";
        const bool open = ImGui::BeginCombo("##combo", preview);
        // The box is recorded under item -1 and each open entry under its index, so a test can
        // click the box and then an entry once the popup has settled.
        remember(c.id, -1);
        if (open) {
          for (std::size_t i = 0; i < s.items.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            const bool chosen = ImGui::Selectable(s.items[i].c_str(), s.selected == static_cast<int>(i));
            remember(c.id, static_cast<int>(i));
            ImGui::PopID();
            // Choosing the entry already selected posts nothing.
            if (chosen && s.selected != static_cast<int>(i)) {
              s.selected = static_cast<int>(i);
              post(DialogEventType::SelectionChanged, c.id);
            }
          }
          ImGui::EndCombo();
        }
        break;
      }
      case ControlType::Button:
      case ControlType::DefaultButton:
        ImGui::SetCursorPos(pos);
        // Both kinds post their id when clicked; Enter also presses DefaultButtons below.
        if (ImGui::Button(text.c_str(), size)) post(DialogEventType::Command, c.id);
        remember(c.id, -1);
        break;
      case ControlType::RadioButton:
        ImGui::SetCursorPos(pos);
        if (ImGui::RadioButton(text.c_str(), s.checked)) {
          checkRadio(c.id);
          post(DialogEventType::Command, c.id);
        }
        remember(c.id, -1);
        break;
    }
    ImGui::EndDisabled();
    ImGui::PopID();
  }

  void drawFrame() {
    DialogHost& host = *host_;
    ImGui::SetCurrentContext(host.imgui);
    SDL_GL_MakeCurrent(host.window, host.gl);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The dialog's own size: a window resized for the next dialog of the stack may not have
    // reported its new size yet.
    const DialogTemplate& t = template_;
    io.DisplaySize = {static_cast<float>(pixelsX(t.width)), static_cast<float>(pixelsY(t.height))};
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(host.window, &dw, &dh);
    // Maps dialog pixels to drawable pixels: a drawable twice the dialog's size gives a scale of
    // 2.
    if (dw > 0 && dh > 0)
      io.DisplayFramebufferScale = {static_cast<float>(dw) / io.DisplaySize.x,
                                    static_cast<float>(dh) / io.DisplaySize.y};
    // Injected before NewFrame, so ImGui takes this frame's mouse state from it.
    injectClick(io);
    ImGui::NewFrame();

    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##dialog", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    for (std::size_t i = 0; i < template_.controls.size(); ++i)
      drawControl(template_.controls[i], static_cast<int>(i));
    // Enter presses the default button, Escape cancels, as in any dialog.
    if (windowEnabled_ && !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) {
      if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        post(DialogEventType::Command, 2);
      if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)) {
        // Every DefaultButton that controlEnabled reports as enabled posts its id.
        for (const DialogControl& c : template_.controls)
          if (c.type == ControlType::DefaultButton && controlEnabled(c.id))
            post(DialogEventType::Command, c.id);
      }
    }
    ImGui::End();
    ImGui::Render();

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(host.window, &w, &h);
    glViewport(0, 0, w, h);
    const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(host.window);
    // Counts frames drawn by every dialog of the port; remember and clickTarget compare against
    // it.
    ++port_.frames_;
  }

  SdlDialogs& port_;
  std::unique_ptr<DialogHost> host_;
  std::map<int, Timer> timers_;
  std::vector<DialogEvent> pending_;
  struct Seen {
    Rect rect;
    // -1 until the control is first drawn.
    long frame = -1;
    bool stable = false;
  };
  std::map<std::pair<int, int>, Seen> rects_;
  ImVec2 downAt_;
  ClickPhase clickPhase_ = ClickPhase::Idle;
  int idleFrames_ = 0;
  int missFrames_ = 0;
  Uint64 lastFrame_ = 0;
};

SdlDialogs::SdlDialogs() = default;
SdlDialogs::~SdlDialogs() = default;

namespace {

// Returns null at any failed step, and the partly built host's destructor then undoes what its
// members and flags record. The ImGui context that was current before is restored either way.
std::unique_ptr<DialogHost> makeHost(const DialogTemplate& dialog) {
  auto host = std::make_unique<DialogHost>();
  if (!openSdlDisplay()) return nullptr;
  host->videoStarted = true;
  // A 3.3 core context with double buffering, matching the "#version 330 core" given to the OpenGL
  // backend below.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  host->window = SDL_CreateWindow(dialog.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, pixelsX(dialog.width),
                                  pixelsY(dialog.height), SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (host->window == nullptr) return nullptr;
  host->gl = SDL_GL_CreateContext(host->window);
  if (host->gl == nullptr) return nullptr;
  SDL_GL_MakeCurrent(host->window, host->gl);
  ImGuiContext* previous = ImGui::GetCurrentContext();
  host->imgui = ImGui::CreateContext();
  ImGui::SetCurrentContext(host->imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // dialogs keep no layout file
  io.LogFilename = nullptr;
  ImGui::StyleColorsClassic();
  ImGui::GetStyle().WindowRounding = 0.0f;
  const bool ok = ImGui_ImplSDL2_InitForOpenGL(host->window, host->gl);
  if (ok && ImGui_ImplOpenGL3_Init("#version 330 core")) {
    host->backendsStarted = true;
  } else if (ok) {
    // Shut down here because backendsStarted stays false, so the destructor would skip it.
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::SetCurrentContext(previous);
  return host->backendsStarted ? std::move(host) : nullptr;
}

}  // namespace

// Null when no window or context could be made; otherwise the dialog stays on the stack until it
// is destroyed.
std::unique_ptr<Dialog> SdlDialogs::open(const DialogTemplate& dialog) {
  std::unique_ptr<DialogHost> host = makeHost(dialog);
  if (host == nullptr) return nullptr;
  return std::make_unique<SdlDialog>(*this, dialog, std::move(host));
}

}  // namespace vk::platform

#include "scenes/stage_notice.h"

#include "assets/font_classes.h"
#include "core/vec2.h"
#include "render/draw_command.h"
#include "scenes/scene_text.h"

namespace vk {

namespace {

constexpr float kLeft = 32.0f;
constexpr float kTop = 256.0f;
constexpr float kLineStep = 64.0f;
constexpr std::uint32_t kColor = 0xFFFFE060u;
constexpr int kFrontLayer = 0;
constexpr std::size_t kMaxLines = 6;

std::vector<std::u16string> g_lines;
// What the queued commands point at: fixed buffers, so that a command still queued when the
// notice changes (a paused scene does not queue again) reads a valid string.
char16_t g_shown[kMaxLines][STAGE_NOTICE_LINE_LENGTH + 1] = {};

char16_t shown(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == '_') c = '-';
  const char16_t wide = static_cast<char16_t>(static_cast<unsigned char>(c));
  // Brackets and commas would show as other marks in this face.
  if (c == '(' || c == ')' || c == '*' || c == ',') return u' ';
  return font::classOf(wide) >= 0 ? wide : u' ';
}

// The text after the last '/' of the part before the first ':' (the path), then the rest.
std::string withFileName(const std::string& text) {
  const std::size_t colon = text.find(':');
  const std::size_t slash = text.rfind('/', colon);
  if (colon == std::string::npos || slash == std::string::npos) return text;
  return text.substr(slash + 1);
}

}  // namespace

void setStageNotice(const std::string& text) {
  g_lines.clear();
  std::u16string line;
  std::u16string word;
  const auto flushWord = [&] {
    if (word.empty()) return;
    if (!line.empty() && line.size() + 1 + word.size() > STAGE_NOTICE_LINE_LENGTH) {
      g_lines.push_back(line);
      line.clear();
    }
    while (word.size() > STAGE_NOTICE_LINE_LENGTH) {
      g_lines.push_back(word.substr(0, STAGE_NOTICE_LINE_LENGTH));
      word.erase(0, STAGE_NOTICE_LINE_LENGTH);
    }
    if (!line.empty()) line += u' ';
    line += word;
    word.clear();
  };
  for (char c : withFileName(text)) {
    const char16_t w = shown(c);
    if (w == u' ') {
      flushWord();
    } else {
      word += w;
    }
  }
  flushWord();
  if (!line.empty()) g_lines.push_back(line);
  if (g_lines.size() > kMaxLines) g_lines.resize(kMaxLines);
  for (std::size_t i = 0; i < kMaxLines; ++i) {
    const std::u16string text = i < g_lines.size() ? g_lines[i] : std::u16string();
    text.copy(g_shown[i], STAGE_NOTICE_LINE_LENGTH);
    g_shown[i][text.size()] = u'\0';
  }
}

const std::vector<std::u16string>& stageNoticeLines() { return g_lines; }

void queueStageNotice() {
  for (std::size_t i = 0; i < g_lines.size(); ++i) {
    queueText(programFont(), Vec2{kLeft, kTop + kLineStep * static_cast<float>(i)}, g_shown[i],
              STAGE_NOTICE_FACE, kColor, TINT_NONE, kFrontLayer);
  }
}

}  // namespace vk

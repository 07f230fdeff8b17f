// The 4:3 sizing rule.
#include "shell/window_sizing.h"

namespace vk {

// For an edge drag, the unused axis of the box is set to 10000, so the ratio test below always
// picks the dragged axis. Dragging Right with a client 640 wide gives scale 640 / 1280 = 0.5, so
// the client should become 640 x 480. For a corner drag, the outer width and height (frame and
// caption included) choose both the ratio and the scale.
WindowRect applySizingRule(WindowRect rect, SizingEdge edge, const platform::FrameMetrics& m) {
  // No menu bar: its height is 0.
  const float clientW = static_cast<float>(rect.width() - 2 * m.frameHeight);
  const float clientH = static_cast<float>(rect.height() - m.captionHeight - 2 * m.frameHeight);
  float boxW = 0.0f;
  float boxH = 0.0f;
  switch (edge) {
    case SizingEdge::Left:
    case SizingEdge::Right:
      boxW = clientW;
      boxH = 10000.0f;
      break;
    case SizingEdge::Top:
    case SizingEdge::Bottom:
      boxW = 10000.0f;
      boxH = clientH;
      break;
    default:
      boxW = static_cast<float>(rect.width());
      boxH = static_cast<float>(rect.height());
      break;
  }
  // A box narrower than 4:3 is limited by its width, any other box by its height.
  const float scale = boxW / boxH < 1280.0f / 960.0f ? boxW / 1280.0f : boxH / 960.0f;
  // The int cast truncates towards zero. For a Left or Right drag, dx comes out at about 0, so the
  // size change goes to the other axis.
  const int dx = static_cast<int>(1280.0f * scale - clientW);
  const int dy = static_cast<int>(960.0f * scale - clientH);
  // A Left drag moves the top side, and a Right drag moves the bottom side, because dy carries
  // that drag's correction.
  switch (edge) {
    case SizingEdge::Left:
    case SizingEdge::Top:
    case SizingEdge::TopLeft:
      rect.left -= dx;
      rect.top -= dy;
      break;
    case SizingEdge::Right:
    case SizingEdge::Bottom:
    case SizingEdge::BottomRight:
      rect.right += dx;
      rect.bottom += dy;
      break;
    case SizingEdge::TopRight:
      rect.right += dx;
      rect.top -= dy;
      break;
    case SizingEdge::BottomLeft:
      rect.left -= dx;
      rect.bottom += dy;
      break;
  }
  return rect;
}

// The frame width is used on the sides. The frame height plus the caption is used above the
// client, and the frame height alone below it.
WindowRect outerRectFor(const platform::Rect& client, const platform::FrameMetrics& m) {
  WindowRect r;
  r.left = client.x - m.frameWidth;
  r.top = client.y - m.frameHeight - m.captionHeight;
  r.right = client.x + client.width + m.frameWidth;
  r.bottom = client.y + client.height + m.frameHeight;
  return r;
}

// This is the inverse of outerRectFor with the same metrics.
void clientSizeOf(const WindowRect& outer, const platform::FrameMetrics& m, int& width,
                  int& height) {
  width = outer.width() - 2 * m.frameWidth;
  height = outer.height() - 2 * m.frameHeight - m.captionHeight;
}

}  // namespace vk

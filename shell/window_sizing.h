// The sizing rule of the main window: whatever edge or corner the user drags, the client area
// keeps the 4:3 shape of the 1280x960 back buffer. Rectangles are outer window rectangles in
// desktop pixels (right and bottom exclusive).
#pragma once

#include "platform/display.h"

namespace vk {

enum class SizingEdge { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

struct WindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// Moves the dragged sides of the rectangle so that its client area becomes 4:3. The client is
// estimated with the vertical frame metric on both axes; dragging an edge fits the client to that
// edge's axis, dragging a corner fits the whole rectangle.
WindowRect applySizingRule(WindowRect rect, SizingEdge edge, const platform::FrameMetrics& m);

// Outer rectangle for a client area, and the client size inside an outer rectangle.
WindowRect outerRectFor(const platform::Rect& client, const platform::FrameMetrics& m);
void clientSizeOf(const WindowRect& outer, const platform::FrameMetrics& m, int& width,
                  int& height);

}  // namespace vk

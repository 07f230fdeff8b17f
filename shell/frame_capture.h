// Frame captures: the frame drawn after a given number of ticks, read back from the back buffer
// and written to a file (--capture N FILE), so a run's screens can be compared with reference
// pictures on any platform backend whose graphics port reads back. Depends on the graphics port.
//
// The file is a binary PPM: "P6\n<width> <height>\n255\n", then width x height RGB triples, rows
// top first. It is written under a temporary name and renamed, so a reader that waits for the
// file never sees half of it; a write that fails removes its temporary file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk {

struct FrameCaptureRequest {
  std::uint32_t tick = 0;  // ticks run before the captured frame is drawn (from 1)
  std::string path;
};

// The captures of this run (replacing any earlier list); none by default.
void requestFrameCaptures(std::vector<FrameCaptureRequest> requests);
// True when a capture is asked for the frame drawn with this many ticks run: the main loop then
// draws that frame even when frame skipping would drop it.
bool frameCaptureDue(std::uint32_t ticksRun);
// Reads back the frame just drawn and writes every capture due at this tick. A failure is
// reported on stderr; false when any capture failed (the main loop then ends the run as failed).
bool captureFrame(std::uint32_t ticksRun);
// The requests whose frame was never drawn (the run ended first, or the device was lost then).
std::vector<FrameCaptureRequest> capturesNotTaken();

// A picture of 0xAARRGGBB texels, rows top first (alpha is not stored).
struct CapturedFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> texels;
};

bool writeCapturedFrame(const std::string& path, const CapturedFrame& frame, std::string& error);
// Reads a file written by writeCapturedFrame (or any P6 PPM with maxval 255 and no comments).
// False, with error set, on anything else: wrong magic, sizes out of 1..8192, a missing or short
// pixel block, bytes after it.
bool readCapturedFrame(const std::string& path, CapturedFrame& frame, std::string& error);

}  // namespace vk

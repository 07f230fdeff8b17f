#include "shell/frame_capture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/problem_report.h"
#include "platform/graphics_port.h"
#include "platform/platform.h"
#include "platform/regular_file.h"
#include "render/graphics_device.h"

namespace vk {

namespace {

std::vector<FrameCaptureRequest> g_requests;
std::vector<bool> g_taken;  // per request: written (or tried and failed)

constexpr int kMaxSide = 8192;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A whole number of 1..kMaxSide (or exactly 255 for maxval) after optional white space, followed
// by one white-space byte as the format asks.
bool readHeaderNumber(std::FILE* f, int& out) {
  int c = std::fgetc(f);
  while (c == ' ' || c == '\n' || c == '\r' || c == '\t') c = std::fgetc(f);
  int value = 0;
  int digits = 0;
  while (c >= '0' && c <= '9') {
    value = value * 10 + (c - '0');
    if (++digits > 5) return false;
    c = std::fgetc(f);
  }
  if (digits == 0) return false;
  if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return false;
  out = value;
  return true;
}

}  // namespace

void requestFrameCaptures(std::vector<FrameCaptureRequest> requests) {
  g_requests = std::move(requests);
  g_taken.assign(g_requests.size(), false);
}

std::vector<FrameCaptureRequest> capturesNotTaken() {
  std::vector<FrameCaptureRequest> missing;
  for (std::size_t i = 0; i < g_requests.size(); ++i) {
    if (!g_taken[i]) missing.push_back(g_requests[i]);
  }
  return missing;
}

bool frameCaptureDue(std::uint32_t ticksRun) {
  for (const FrameCaptureRequest& r : g_requests) {
    if (r.tick == ticksRun) return true;
  }
  return false;
}

bool captureFrame(std::uint32_t ticksRun) {
  const platform::DeviceParams& params = GraphicsDevice::state().params;
  CapturedFrame frame;
  frame.width = params.backBufferWidth;
  frame.height = params.backBufferHeight;
  frame.texels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0u);
  const bool readBack = platform::current().graphics().readBackBuffer(frame.texels.data());
  bool ok = true;
  for (std::size_t i = 0; i < g_requests.size(); ++i) {
    const FrameCaptureRequest& r = g_requests[i];
    if (r.tick != ticksRun) continue;
    g_taken[i] = true;
    std::string error = "the graphics device cannot read back its frame";
    if (readBack && writeCapturedFrame(r.path, frame, error)) {
      std::fprintf(stderr, "captured the frame after tick %u: %s\n", ticksRun, r.path.c_str());
    } else {
      reportProblem("capture after tick " + std::to_string(ticksRun) + " failed: " + error);
      ok = false;
    }
  }
  return ok;
}

bool writeCapturedFrame(const std::string& path, const CapturedFrame& frame, std::string& error) {
  const std::string partial = path + ".part";
  // Whatever fails, no half-written file is left behind.
  const auto failed = [&](const std::string& what) {
    error = what + ": " + std::strerror(errno);
    std::remove(partial.c_str());
    return false;
  };
  {
    File f(std::fopen(partial.c_str(), "wb"), &std::fclose);
    if (!f) {
      error = "cannot write " + partial + ": " + std::strerror(errno);
      return false;
    }
    std::fprintf(f.get(), "P6\n%d %d\n255\n", frame.width, frame.height);
    std::vector<unsigned char> row(static_cast<std::size_t>(frame.width) * 3);
    for (int y = 0; y < frame.height; ++y) {
      const std::uint32_t* in = &frame.texels[static_cast<std::size_t>(y) * frame.width];
      for (int x = 0; x < frame.width; ++x) {
        row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<unsigned char>(in[x] >> 16);
        row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(in[x] >> 8);
        row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(in[x]);
      }
      if (std::fwrite(row.data(), 1, row.size(), f.get()) != row.size()) {
        return failed("cannot write " + partial);
      }
    }
    if (std::fflush(f.get()) != 0) return failed("cannot write " + partial);
    if (std::fclose(f.release()) != 0) return failed("cannot write " + partial);
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    return failed("cannot rename " + partial + " to " + path);
  }
  return true;
}

bool readCapturedFrame(const std::string& path, CapturedFrame& frame, std::string& error) {
  const platform::RegularFile file(path);
  if (!file.open()) {
    error = path + ": cannot open: " + file.failure();
    return false;
  }
  std::FILE* f = file.get();
  char magic[2] = {0, 0};
  if (std::fread(magic, 1, 2, f) != 2 || magic[0] != 'P' || magic[1] != '6') {
    error = path + ": not a binary PPM (P6)";
    return false;
  }
  int width = 0, height = 0, maxval = 0;
  if (!readHeaderNumber(f, width) || !readHeaderNumber(f, height) ||
      !readHeaderNumber(f, maxval)) {
    error = path + ": malformed PPM header";
    return false;
  }
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide || maxval != 255) {
    error = path + ": PPM of " + std::to_string(width) + " x " + std::to_string(height) +
            " (maxval " + std::to_string(maxval) + "); sides must be 1.." +
            std::to_string(kMaxSide) + " and maxval 255";
    return false;
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  if (std::fread(rgb.data(), 1, rgb.size(), f) != rgb.size()) {
    error = path + ": the pixels end early";
    return false;
  }
  if (std::fgetc(f) != EOF) {
    error = path + ": bytes after the pixels";
    return false;
  }
  frame.width = width;
  frame.height = height;
  frame.texels.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < frame.texels.size(); ++i) {
    frame.texels[i] = 0xFF000000u | static_cast<std::uint32_t>(rgb[i * 3]) << 16 |
                      static_cast<std::uint32_t>(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
  }
  return true;
}

}  // namespace vk

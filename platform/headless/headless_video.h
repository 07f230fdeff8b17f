// Headless window and rendering device: an event queue fed by the test (optionally at given
// clock times), a window that exists only as a record of its placement, and a device that counts
// clears and presents, can be made lost, ready to reset, or failing to reset on demand, keeps its
// textures and vertex buffers in memory and records the draws of the frame being drawn with the
// vertices they used. What it keeps does not grow with the length of a run: the draws start
// afresh at each clear and stop at a capacity, the captions keep the latest few.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/graphics_port.h"
#include "platform/headless/headless_system.h"

namespace vk::platform {

class HeadlessVideo final : public Display, public GraphicsPort {
 public:
  explicit HeadlessVideo(HeadlessSystem& clock) : clock_(clock) {}

  // ---- Script and records: window ----
  bool failWindow = false;
  FrameMetrics metrics{4, 4, 23};
  Rect desktopWorkArea{0, 0, 1920, 1040};
  Rect desktopBounds{0, 0, 1920, 1080};
  struct WindowRecord {
    Rect client{0, 0, 0, 0};  // client area in desktop pixels
    bool shown = false;
    bool windowedStyle = true;
    int minimumWidth = 0;
    int minimumHeight = 0;
    bool cursorVisible = true;
  };
  WindowRecord window;

  // ---- Script and records: device ----
  DeviceResult createResult = DeviceResult::Ok;          // full-screen creations
  DeviceResult windowedCreateResult = DeviceResult::Ok;  // windowed creations
  bool powerOfTwoTextures = false;
  bool pixelShaders = true;
  bool failWaveCompile = false;
  bool failTextures = false;       // createTexture gives 0
  bool failVertexBuffers = false;  // createVertexBuffer gives 0
  bool holdReferences = false;     // releaseDevice reports references still held

  struct Counters {
    int presents = 0;
    int clears = 0;
    int devicesCreated = 0;
    int resets = 0;
    int batches = 0;   // beginBatch calls
    std::uint32_t lastClear = 0;
    std::uint64_t draws = 0;         // every drawFan and drawTriangles call that drew
    std::uint64_t droppedDraws = 0;  // draws not recorded: the frame had drawCapacity already
  };
  Counters counters;
  struct CaptionChange {
    double seconds;  // clock time when it was set
    std::string text;
  };
  std::deque<CaptionChange> captions;  // the latest captionCapacity captions set, in order
  std::size_t captionCapacity = 64;

  struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> texels;  // rows top first
  };
  struct VertexBuffer {
    VertexFormat format = VertexFormat::Colored;
    int capacity = 0;
    std::vector<TexturedVertex> vertices;  // colored vertices keep u = v = 0
  };
  // One drawFan or drawTriangles call: its state and the vertices it drew (copied at draw time).
  struct DrawRecord {
    DrawState state;
    bool triangleList = false;  // drawTriangles: every three vertices make a triangle
    VertexFormat format = VertexFormat::Colored;
    int triangles = 0;
    std::vector<TexturedVertex> vertices;
    float wave = 0.0f;  // the wave program's parameters at draw time
    float texscaleX = 1.0f;
    float texscaleY = 1.0f;
  };
  // The draws since the last clear (the frame being drawn; clear it by hand to start afresh
  // without a clear), the first drawCapacity of them. A frame of the game is at most the 8 x 512
  // queued commands, a few of them text drawn in several calls.
  std::vector<DrawRecord> draws;
  std::size_t drawCapacity = 16384;
  bool waveProgram() const { return waveProgram_; }
  const std::map<TextureId, Texture>& textures() const { return textures_; }
  const std::map<VertexBufferId, VertexBuffer>& vertexBuffers() const { return buffers_; }

  // Counts added to the clock each time the event queue is found empty (0: time stands still).
  void setIdleStep(std::uint64_t counts) { idleStep_ = counts; }
  // Delivers an event once the clock reaches the given time in seconds.
  void scheduleEvent(double atSeconds, const Event& event) { scheduled_.emplace(atSeconds, event); }
  // Runs an action (a fault of a whole run: platform/headless/headless_faults.h) the first time
  // the event queue is polled once the clock has reached the given time in seconds.
  void scheduleAction(double atSeconds, std::function<void()> action) {
    actions_.emplace(atSeconds, std::move(action));
  }
  // What testing the device reports from now on, and whether the next present loses it.
  void setDeviceState(DeviceState state) { deviceState_ = state; }
  void losePresent() { losePresent_ = true; }
  void setResetResult(DeviceResult result) { resetResult_ = result; }
  const DeviceParams& deviceParams() const { return params_; }

  // ---- Display ----
  bool createWindow(int width, int height) override;
  void destroyWindow() override;
  bool hasWindow() const override { return window_; }
  void setCaption(const std::string& text) override;
  std::string caption() const override { return caption_; }
  bool pollEvent(Event& event) override;
  bool waitEvent(Event& event) override;
  void postEvent(const Event& event) override { queue_.push_back(event); }
  FrameMetrics frameMetrics() const override { return metrics; }
  Rect workArea() const override { return desktopWorkArea; }
  Rect screenBounds() const override { return desktopBounds; }
  void setClientSize(int width, int height) override;
  void moveFrameTo(int x, int y) override;
  Rect clientRect() const override { return window.client; }
  void showWindow() override { window.shown = true; }
  void applyModeStyles(bool windowed) override { window.windowedStyle = windowed; }
  void setMinimumClientSize(int width, int height) override;
  void setCursorVisible(bool visible) override { window.cursorVisible = visible; }

  // ---- GraphicsPort ----
  DeviceResult createDevice(const DeviceParams& params) override;
  bool releaseDevice() override;
  bool hasDevice() const override { return device_; }
  DeviceState testDevice() override { return deviceState_; }
  DeviceResult resetDevice(const DeviceParams& params) override;
  void clear(std::uint32_t argb) override;
  DeviceResult present() override;
  bool needsPowerOfTwoTextures() const override { return powerOfTwoTextures; }
  bool hasPixelShaders() const override { return pixelShaders; }
  TextureId createTexture(int width, int height) override;
  bool updateTexture(TextureId texture, int x, int y, int w, int h, const std::uint32_t* texels,
                     int pitch) override;
  void releaseTexture(TextureId texture) override { textures_.erase(texture); }
  VertexBufferId createVertexBuffer(VertexFormat format, int vertexCount) override;
  bool writeVertices(VertexBufferId buffer, const void* vertices, int count) override;
  void releaseVertexBuffer(VertexBufferId buffer) override { buffers_.erase(buffer); }
  void beginBatch() override { ++counters.batches; }
  void endBatch() override {}
  void drawFan(VertexBufferId buffer, int triangleCount, const DrawState& state) override;
  void drawTriangles(VertexBufferId buffer, int triangleCount, const DrawState& state) override;
  void finish() override {}
  bool readBackBuffer(std::uint32_t*) override { return false; }
  bool createWaveProgram(const char* fragmentSource, const WaveSampler& sampler,
                         const WaveRows& rows) override;
  void releaseWaveProgram() override { waveProgram_ = false; }
  void setWaveParameter(const char* name, float value) override;

 private:
  bool takeScheduled(Event& event);
  void record(VertexBufferId buffer, int triangleCount, int vertexCount, bool list,
              const DrawState& state);

  HeadlessSystem& clock_;
  std::uint64_t idleStep_ = 0;
  std::multimap<double, Event> scheduled_;  // by time in seconds
  std::multimap<double, std::function<void()>> actions_;
  std::deque<Event> queue_;
  std::string caption_;
  bool window_ = false;
  bool device_ = false;
  DeviceParams params_;
  DeviceState deviceState_ = DeviceState::Ready;
  DeviceResult resetResult_ = DeviceResult::Ok;
  bool losePresent_ = false;
  std::uint32_t nextHandle_ = 1;
  std::map<TextureId, Texture> textures_;
  std::map<VertexBufferId, VertexBuffer> buffers_;
  bool waveProgram_ = false;
  float wave_ = 0.0f;
  float texscaleX_ = 1.0f;
  float texscaleY_ = 1.0f;
};

}  // namespace vk::platform

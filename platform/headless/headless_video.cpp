/*
 * Implements the headless display and device. pollEvent is where scripted time takes effect: it
 * runs due actions, then hands out posted events, then due scheduled events, and only when all are
 * empty advances the shared clock by the idle step; waitEvent adds a jump to the next scheduled
 * event. The window is only a client rectangle placed by the frame metrics. Textures and vertex
 * buffers live in maps keyed by handles from one counter, and each draw copies the buffer's
 * vertices and the wave parameters into the frame's records until clear discards them.
 */
#include "platform/headless/headless_video.h"

#include <cmath>
#include <cstring>

namespace vk::platform {

bool HeadlessVideo::createWindow(int width, int height) {
  if (failWindow) return false;
  window_ = true;
  // Starting from a fresh record means a recreated window does not keep the shown, style, minimum
  // size or cursor state of the last one.
  window = WindowRecord{};
  // The client sits inside the frame at the work area's corner: with frame width 4, frame height
  // 4, caption height 23 and a work area at (0, 0), it starts at (4, 27).
  window.client = Rect{desktopWorkArea.x + metrics.frameWidth,
                       desktopWorkArea.y + metrics.frameHeight + metrics.captionHeight, width,
                       height};
  return true;
}

void HeadlessVideo::setClientSize(int width, int height) {
  window.client.width = width;
  window.client.height = height;
}

void HeadlessVideo::moveFrameTo(int x, int y) {
  // x and y are the outer frame's corner; the client is offset by the same border and caption as
  // in createWindow.
  window.client.x = x + metrics.frameWidth;
  window.client.y = y + metrics.frameHeight + metrics.captionHeight;
}

void HeadlessVideo::setMinimumClientSize(int width, int height) {
  window.minimumWidth = width;
  window.minimumHeight = height;
}

void HeadlessVideo::destroyWindow() {
  // Only an existing window posts Destroyed, so a second destroy posts nothing.
  if (!window_) return;
  window_ = false;
  queue_.push_back(Event{EventType::Destroyed});
}

void HeadlessVideo::setCaption(const std::string& text) {
  caption_ = text;
  // Each caption is kept with the clock time it was set; once over capacity the oldest go, and a
  // capacity of 0 keeps none.
  captions.push_back({clock_.seconds(), text});
  while (captions.size() > captionCapacity) captions.pop_front();
}

bool HeadlessVideo::takeScheduled(Event& event) {
  auto it = scheduled_.begin();
  // Only the earliest scheduled event is examined; events at equal times come out in the order
  // they were scheduled.
  if (it == scheduled_.end() || it->first > clock_.seconds()) return false;
  event = it->second;
  scheduled_.erase(it);
  return true;
}

bool HeadlessVideo::pollEvent(Event& event) {
  // Due actions run first, so an event an action posts, or schedules for now, is delivered by this
  // same call.
  while (!actions_.empty() && actions_.begin()->first <= clock_.seconds()) {
    const std::function<void()> action = std::move(actions_.begin()->second);
    // The entry is erased before the action runs, so an action that polls again cannot run itself
    // twice.
    actions_.erase(actions_.begin());
    action();
  }
  if (!queue_.empty()) {
    event = queue_.front();
    queue_.pop_front();
    return true;
  }
  if (takeScheduled(event)) return true;
  // Time moves only when nothing was delivered, one idle step per empty poll; with a step of 0 a
  // test must advance the clock itself.
  clock_.advanceCounts(idleStep_);
  return false;
}

bool HeadlessVideo::waitEvent(Event& event) {
  if (pollEvent(event)) return true;
  // Nothing queued: jump to the next scheduled event, as a blocking wait would.
  if (scheduled_.empty() || clock_.frequency == 0) return false;
  // Rounding up makes seconds() reach the event's time: an event at 0.5 s at 60,000,000 counts a
  // second needs the counter at 30,000,000 or more.
  const auto target = static_cast<std::uint64_t>(
      std::ceil(scheduled_.begin()->first * static_cast<double>(clock_.frequency)));
  // The idle step the poll just added may already have made the event due, so the clock only ever
  // moves forward.
  if (target > clock_.counter()) clock_.advanceCounts(target - clock_.counter());
  return takeScheduled(event);
}

DeviceResult HeadlessVideo::createDevice(const DeviceParams& params) {
  // Which scripted result applies depends on windowed; a failure changes nothing, so an earlier
  // device stays in place.
  const DeviceResult result = params.windowed ? windowedCreateResult : createResult;
  if (result != DeviceResult::Ok) return result;
  params_ = params;
  device_ = true;
  ++counters.devicesCreated;
  return DeviceResult::Ok;
}

bool HeadlessVideo::releaseDevice() {
  device_ = false;
  // A released device takes its wave program with it, so createWaveProgram must run again on the
  // next device.
  waveProgram_ = false;
  return !holdReferences;
}

TextureId HeadlessVideo::createTexture(int width, int height) {
  if (!device_ || failTextures || width <= 0 || height <= 0) return 0;
  // Textures and vertex buffers draw handles from one counter starting at 1, so a handle is never
  // both, and 0 stays free to mean failure.
  const TextureId id = nextHandle_++;
  Texture& texture = textures_[id];
  texture.width = width;
  texture.height = height;
  // Multiplied in size_t so large sizes do not overflow int; new texels are zero.
  texture.texels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
  return id;
}

bool HeadlessVideo::updateTexture(TextureId id, int x, int y, int w, int h,
                                  const std::uint32_t* texels, int pitch) {
  auto it = textures_.find(id);
  // A pitch below the width would make source rows overlap, so it is refused.
  if (it == textures_.end() || x < 0 || y < 0 || w < 0 || h < 0 || pitch < w) return false;
  Texture& texture = it->second;
  // Subtracting instead of adding keeps x + w from overflowing: a 64-wide texture at x = 60 takes
  // w up to 4.
  if (w > texture.width - x || h > texture.height - y) return false;
  for (int row = 0; row < h; ++row) {
    std::memcpy(&texture.texels[static_cast<std::size_t>(y + row) * texture.width + x],
                texels + static_cast<std::size_t>(row) * pitch, sizeof(std::uint32_t) * w);
  }
  return true;
}

VertexBufferId HeadlessVideo::createVertexBuffer(VertexFormat format, int vertexCount) {
  if (!device_ || failVertexBuffers || vertexCount <= 0) return 0;
  const VertexBufferId id = nextHandle_++;
  VertexBuffer& buffer = buffers_[id];
  buffer.format = format;
  buffer.capacity = vertexCount;
  buffer.vertices.assign(static_cast<std::size_t>(vertexCount), TexturedVertex{});
  return id;
}

bool HeadlessVideo::writeVertices(VertexBufferId id, const void* vertices, int count) {
  auto it = buffers_.find(id);
  if (it == buffers_.end() || count < 0 || count > it->second.capacity) return false;
  VertexBuffer& buffer = it->second;
  // The check runs before any copy, so a refused write leaves the buffer unchanged.
  if (!verticesAtDepthZero(buffer.format, vertices, count)) return false;
  for (int i = 0; i < count; ++i) {
    if (buffer.format == VertexFormat::Textured) {
      buffer.vertices[i] = static_cast<const TexturedVertex*>(vertices)[i];
    } else {
      const ColoredVertex& c = static_cast<const ColoredVertex*>(vertices)[i];
      // Colored vertices are stored in the textured layout with u and v at 0.
      buffer.vertices[i] = TexturedVertex{c.x, c.y, c.z, c.rhw, c.color, 0.0f, 0.0f};
    }
  }
  return true;
}

void HeadlessVideo::drawFan(VertexBufferId id, int triangleCount, const DrawState& state) {
  // A fan of n triangles shares its first vertex and uses n + 2 vertices: a quad of 2 triangles
  // uses 4.
  record(id, triangleCount, triangleCount + 2, false, state);
}

void HeadlessVideo::drawTriangles(VertexBufferId id, int triangleCount, const DrawState& state) {
  // A list uses three vertices for each triangle: 2 triangles use 6.
  record(id, triangleCount, triangleCount * 3, true, state);
}

void HeadlessVideo::record(VertexBufferId id, int triangleCount, int vertexCount, bool list,
                           const DrawState& state) {
  auto it = buffers_.find(id);
  // Draws with an unknown buffer, no triangles or more vertices than the buffer holds are dropped
  // without being counted.
  if (it == buffers_.end() || triangleCount < 1 || vertexCount > it->second.capacity) return;
  ++counters.draws;
  // A draw past the capacity is still counted but not recorded.
  if (draws.size() >= drawCapacity) {
    ++counters.droppedDraws;
    return;
  }
  DrawRecord record;
  record.state = state;
  record.triangleList = list;
  // The wave effect is recorded only while a wave program exists.
  record.state.waveEffect = state.waveEffect && waveProgram_;
  record.format = it->second.format;
  record.triangles = triangleCount;
  // The vertices are copied now, so a later writeVertices to the same buffer leaves this record as
  // drawn.
  record.vertices.assign(it->second.vertices.begin(), it->second.vertices.begin() + vertexCount);
  record.wave = wave_;
  record.texscaleX = texscaleX_;
  record.texscaleY = texscaleY_;
  draws.push_back(std::move(record));
}

bool HeadlessVideo::createWaveProgram(const char* fragmentSource, const WaveSampler&,
                                      const WaveRows&) {
  // Succeeds only with a device, pixel shaders on, no scripted failure and a source; the sampler
  // and rows are not used.
  waveProgram_ = device_ && pixelShaders && !failWaveCompile && fragmentSource != nullptr;
  return waveProgram_;
}

void HeadlessVideo::setWaveParameter(const char* name, float value) {
  // Names other than these three are ignored.
  if (std::strcmp(name, "wave") == 0) wave_ = value;
  if (std::strcmp(name, "texscale_x") == 0) texscaleX_ = value;
  if (std::strcmp(name, "texscale_y") == 0) texscaleY_ = value;
}

DeviceResult HeadlessVideo::resetDevice(const DeviceParams& params) {
  ++counters.resets;
  // A failed reset is still counted and leaves the parameters and device state as they were, so
  // testDevice keeps reporting the earlier state.
  if (resetResult_ != DeviceResult::Ok) return resetResult_;
  params_ = params;
  deviceState_ = DeviceState::Ready;
  return DeviceResult::Ok;
}

void HeadlessVideo::clear(std::uint32_t argb) {
  ++counters.clears;
  counters.lastClear = argb;
  draws.clear();  // a new frame: the records of the last one go (their memory is reused)
}

DeviceResult HeadlessVideo::present() {
  ++counters.presents;
  // The loss is one-shot: only the next present fails, and the device then reports Lost until a
  // reset succeeds or setDeviceState changes it.
  if (losePresent_) {
    losePresent_ = false;
    deviceState_ = DeviceState::Lost;
    return DeviceResult::DeviceLost;
  }
  return DeviceResult::Ok;
}

}  // namespace vk::platform

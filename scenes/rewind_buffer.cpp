#include "scenes/rewind_buffer.h"

#include "audio/sound_system.h"
#include "input/input_system.h"
#include "input/replay_controller.h"

namespace vk {

TickInput currentTickInput() {
  TickInput input;
  for (int i = 0; i < 2; ++i) {
    const Controller* c = InputSystem::player(i);
    if (c == nullptr) continue;
    input.held[i] = c->held();
    if (const auto* keyboard = dynamic_cast<const DebugKeyboardController*>(c)) {
      input.marks[i] = keyboard->recordingMark();
    }
  }
  return input;
}

void rerunTick(const TickInput& input) {
  for (int i = 0; i < 2; ++i) {
    Controller* c = InputSystem::player(i);
    if (c == nullptr) continue;
    if (dynamic_cast<ReplayController*>(c) != nullptr) {
      c->poll();
    } else {
      c->feed(input.held[i]);
    }
  }
  SceneManager::tick();
}

RewindBuffer::RewindBuffer(int keyframeInterval, int capacityTicks)
    : interval_(keyframeInterval < 1 ? 1 : keyframeInterval),
      capacity_(capacityTicks < 1 ? 1 : capacityTicks) {}

RewindBuffer::~RewindBuffer() = default;

std::unique_ptr<RewindBuffer::Keyframe> RewindBuffer::takeKeyframe() {
  std::unique_ptr<Keyframe> k;
  if (!spare_.empty()) {
    k = std::move(spare_.back());
    spare_.pop_back();
  } else {
    k = std::make_unique<Keyframe>();
  }
  if (!takeSnapshot(k->snapshot)) {
    spare_.push_back(std::move(k));
    return nullptr;
  }
  k->tick = now_;
  return k;
}

bool RewindBuffer::start() {
  clear();
  std::unique_ptr<Keyframe> first = takeKeyframe();
  if (first == nullptr) return false;
  keyframes_.push_back(std::move(first));
  return true;
}

void RewindBuffer::clear() {
  for (auto& k : keyframes_) spare_.push_back(std::move(k));
  keyframes_.clear();
  inputs_.clear();
  now_ = 0;
  logStart_ = 1;
}

void RewindBuffer::dropOldest() {
  spare_.push_back(std::move(keyframes_.front()));
  keyframes_.pop_front();
  // Inputs up to the new oldest keyframe are never run again.
  while (!inputs_.empty() && logStart_ <= keyframes_.front()->tick) {
    inputs_.pop_front();
    ++logStart_;
  }
}

void RewindBuffer::record(const TickInput& input) {
  if (keyframes_.empty()) return;
  ++now_;
  inputs_.push_back(input);
  if (now_ % interval_ == 0) {
    if (std::unique_ptr<Keyframe> k = takeKeyframe()) keyframes_.push_back(std::move(k));
  }
  // The oldest keyframe goes once the next one alone still reaches capacity_ ticks back.
  while (keyframes_.size() > 1 && keyframes_[1]->tick < now_ - capacity_) dropOldest();
}

int RewindBuffer::ticksBack() const {
  if (keyframes_.empty()) return 0;
  // The oldest keyframe itself is never shown: a tick is re-run to reach any state, so that the
  // sprites it queues are that tick's.
  const std::int64_t back = now_ - keyframes_.front()->tick - 1;
  return back > 0 ? static_cast<int>(back) : 0;
}

bool RewindBuffer::stepBack() {
  if (ticksBack() <= 0) return false;
  const std::int64_t target = now_ - 1;
  // The last keyframe strictly before the target; later ones are dropped.
  while (keyframes_.back()->tick > target) {
    spare_.push_back(std::move(keyframes_.back()));
    keyframes_.pop_back();
  }
  std::size_t from = keyframes_.size() - 1;
  if (keyframes_[from]->tick == target) --from;  // ticksBack() > 0 keeps from >= 0
  const Keyframe& k = *keyframes_[from];

  const bool wasQuiet = SoundSystem::quiet();
  SoundSystem::setQuiet(true);
  // Quiet: the music's account takes the keyframe's. The recording is cut once, below.
  restoreSnapshot(k.snapshot, RestoreParts{true, false});
  for (std::int64_t t = k.tick + 1; t <= target; ++t) {
    rerunTick(inputs_[static_cast<std::size_t>(t - logStart_)]);
    SoundSystem::quietTick();
  }
  SoundSystem::setQuiet(wasQuiet);

  // The keyboard recordings go back to where they stood after the target tick.
  const TickInput& at = inputs_[static_cast<std::size_t>(target - logStart_)];
  for (int i = 0; i < 2; ++i) {
    if (auto* keyboard = dynamic_cast<DebugKeyboardController*>(InputSystem::player(i))) {
      keyboard->cutBackTo(at.marks[i]);
    }
  }
  inputs_.pop_back();
  now_ = target;
  return true;
}

std::size_t RewindBuffer::memoryBytes() const {
  std::size_t bytes = sizeof(*this) + inputs_.size() * sizeof(TickInput);
  for (const auto& k : keyframes_) bytes += sizeof(Keyframe) + k->snapshot.heap.bytes.capacity();
  for (const auto& k : spare_) bytes += sizeof(Keyframe) + k->snapshot.heap.bytes.capacity();
  return bytes;
}

}  // namespace vk

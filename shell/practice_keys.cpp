/*
 * Counts presses per key between ticks; take hands each tick one press per key and keeps the rest,
 * and a bitset marks the keys down now.
 */
#include "shell/practice_keys.h"

namespace vk {

namespace {

bool validCode(int code) { return code > 0 && code < 256; }

}  // namespace

void PracticeKeyQueue::keyDown(int code) {
  if (!validCode(code)) return;
  const auto k = static_cast<std::size_t>(code);
  if (down_.test(k)) return;  // no release seen in between: the same press
  down_.set(k);
  // At most MAX_WAITING_PRESSES + 1 presses wait per key: one for the next take and four kept.
  if (presses_[k] <= MAX_WAITING_PRESSES) ++presses_[k];
}

void PracticeKeyQueue::keyUp(int code) {
  if (validCode(code)) down_.reset(static_cast<std::size_t>(code));
}

void PracticeKeyQueue::releaseAll() { down_.reset(); }

PracticeKeys PracticeKeyQueue::take() {
  PracticeKeys keys;
  for (std::size_t k = 1; k < presses_.size(); ++k) {
    if (presses_[k] == 0) continue;
    keys.pressed.set(k);
    --presses_[k];
  }
  keys.held = down_ | keys.pressed;
  return keys;
}

}  // namespace vk

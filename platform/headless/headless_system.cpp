/*
 * Implements the headless system port's conversion between seconds and counts, memory reservations
 * that can be made to fail, and message boxes that are recorded, optionally echoed, and answered
 * from a script in order.
 */
#include "platform/headless/headless_system.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vk::platform {

void HeadlessSystem::advanceSeconds(double seconds) {
  // Rounds to the nearest count: 0.5 s at the default frequency adds 30,000,000.
  now_ += static_cast<std::uint64_t>(std::llround(seconds * static_cast<double>(frequency)));
}

double HeadlessSystem::seconds() const {
  return frequency == 0 ? 0.0 : static_cast<double>(now_) / static_cast<double>(frequency);
}

void* HeadlessSystem::reserveMemory(std::size_t bytes) {
  if (failMemory || memoryReservationsLeft == 0) return nullptr;
  // At -1 the count is never decremented, so reservations never run out.
  if (memoryReservationsLeft > 0) --memoryReservationsLeft;
  return std::calloc(1, bytes);
}

void HeadlessSystem::releaseMemory(void* memory, std::size_t) { std::free(memory); }

BoxAnswer HeadlessSystem::showMessageBox(const MessageBoxRequest& request) {
  boxes.push_back(request);
  if (echoBoxes) {
    std::fprintf(stderr, "box \"%s\": %s\n", request.caption.c_str(), request.text.c_str());
    std::fflush(stderr);
  }
  if (!boxAnswers.empty()) {
    const BoxAnswer answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  return request.defaultAnswer;
}

}  // namespace vk::platform

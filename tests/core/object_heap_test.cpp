/*
 * Exercises ObjectHeap, a fixed region of equal-sized slots reserved through the installed
 * platform. A slot counts as free while its second pointer-sized word is null, so the tests mark
 * slots used by writing a non-null value there. Allocation takes the lowest free slot or a chosen
 * index and throws std::bad_alloc when it cannot, while capture and restore move the region
 * through a HeapImage made of a per-slot bit mask and the bytes of the marked slots. reserve must
 * succeed before any other call, and after release every operation refuses.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "core/object_heap.h"
#include "platform/headless/headless_platform.h"

namespace vk {
namespace {

class ObjectHeapTest : public testing::Test {
 protected:
  void SetUp() override {
    // The platform goes in before reserve, which gets its memory through it (failMemory at the end
    // makes reserve fail); TearDown undoes both in reverse order.
    platform::install(&os_);
    ASSERT_TRUE(ObjectHeap::reserve());
  }
  void TearDown() override {
    ObjectHeap::release();
    platform::install(nullptr);
  }
  // Marks a slot used the way a live object does: a non-empty update routine in its second word.
  static void occupy(void* slot) {
    // The value is never used as a routine; only the fact that it is not null matters to isFree.
    void* routine = reinterpret_cast<void*>(0x1234);
    std::memcpy(static_cast<char*>(slot) + sizeof(void*), &routine, sizeof(routine));
  }
  platform::HeadlessPlatform os_;
};

TEST_F(ObjectHeapTest, FreedSlotIsReusedFirst) {
  for (int i = 0; i <= 10; ++i) {
    void* p = ObjectHeap::allocate();
    ASSERT_EQ(ObjectHeap::indexOf(p), i);
    // Without occupy the slot would still count as free and the next allocate would hand it back
    // again.
    occupy(p);
  }
  // free accepts any address inside a slot, here 8 bytes past the start of slot 3.
  ObjectHeap::free(static_cast<char*>(ObjectHeap::slot(3)) + 8);  // any address in the slot
  EXPECT_TRUE(ObjectHeap::isFree(3));
  EXPECT_EQ(ObjectHeap::indexOf(ObjectHeap::allocate()), 3);
}

TEST_F(ObjectHeapTest, FullHeapThrowsAndChangesNothing) {
  for (int i = 0; i < HEAP_SLOTS; ++i) occupy(ObjectHeap::allocate());
  std::vector<unsigned char> before(ObjectHeap::SLOT_SIZE * HEAP_SLOTS);
  // The whole region is copied so the comparison afterwards proves that a failed allocation wrote
  // nothing.
  std::memcpy(before.data(), ObjectHeap::slot(0), before.size());
  EXPECT_THROW(ObjectHeap::allocate(), std::bad_alloc);
  EXPECT_THROW(ObjectHeap::allocateAt(5), std::bad_alloc);
  EXPECT_EQ(std::memcmp(before.data(), ObjectHeap::slot(0), before.size()), 0);
}

TEST_F(ObjectHeapTest, BoundsOfSlotOperations) {
  // Valid indices here run from 0 to 319; both 320 and -1 throw.
  EXPECT_THROW(ObjectHeap::allocateAt(320), std::bad_alloc);
  EXPECT_THROW(ObjectHeap::allocateAt(-1), std::bad_alloc);
  EXPECT_EQ(ObjectHeap::indexOf(ObjectHeap::allocateAt(319)), 319);
  occupy(ObjectHeap::slot(319));
  // allocateAt also throws for an occupied slot, not only for an index out of range.
  EXPECT_THROW(ObjectHeap::allocateAt(319), std::bad_alloc);
  EXPECT_TRUE(ObjectHeap::clearSlot(319));
  EXPECT_TRUE(ObjectHeap::isFree(319));
  EXPECT_FALSE(ObjectHeap::clearSlot(320));
  occupy(ObjectHeap::slot(0));
  occupy(ObjectHeap::slot(200));
  EXPECT_TRUE(ObjectHeap::clearAll());
  EXPECT_TRUE(ObjectHeap::isFree(0));
  EXPECT_TRUE(ObjectHeap::isFree(200));
}

TEST_F(ObjectHeapTest, ImageKeepsEveryNonZeroSlotAndRestoresTheWholeRegion) {
  occupy(ObjectHeap::slot(0));
  static_cast<unsigned char*>(ObjectHeap::slot(5))[511] = 0x5A;  // free (no routine) but not zero
  occupy(ObjectHeap::slot(319));
  HeapImage image;
  ASSERT_TRUE(ObjectHeap::capture(image));
  // Only slots holding a non-zero byte are stored: slot 0 and slot 319 are occupied, and slot 5
  // has a single stray byte, so 3 slots are saved.
  EXPECT_EQ(image.bytes.size(), 3 * ObjectHeap::SLOT_SIZE);
  EXPECT_EQ(image.stored[0], (std::uint64_t{1} << 0) | (std::uint64_t{1} << 5));
  // Slot i sits at bit i % 64 of word i / 64, so slot 319 is bit 63 of word 4.
  EXPECT_EQ(image.stored[4], std::uint64_t{1} << (319 - 256));

  ObjectHeap::clearSlot(0);
  occupy(ObjectHeap::slot(7));
  static_cast<unsigned char*>(ObjectHeap::slot(5))[511] = 0;
  // restore rewrites the whole region: slot 7, which the image does not hold, comes back zeroed,
  // and the stored slots regain their bytes.
  ASSERT_TRUE(ObjectHeap::restore(image));
  EXPECT_FALSE(ObjectHeap::isFree(0));
  EXPECT_TRUE(ObjectHeap::isFree(7));
  EXPECT_EQ(static_cast<unsigned char*>(ObjectHeap::slot(7))[8], 0);
  EXPECT_EQ(static_cast<unsigned char*>(ObjectHeap::slot(5))[511], 0x5A);
  EXPECT_FALSE(ObjectHeap::isFree(319));

  // An image whose bits and bytes disagree is refused and changes nothing.
  HeapImage broken = image;
  // This marks slot 64 without supplying its bytes, so the bit count no longer matches the byte
  // count and restore must refuse.
  broken.stored[1] |= 1;
  occupy(ObjectHeap::slot(7));
  EXPECT_FALSE(ObjectHeap::restore(broken));
  EXPECT_FALSE(ObjectHeap::isFree(7));
  broken = image;
  broken.bytes.resize(broken.bytes.size() + ObjectHeap::SLOT_SIZE);  // a slot more than named
  EXPECT_FALSE(ObjectHeap::restore(broken));
}

TEST_F(ObjectHeapTest, UnavailableHeapRefusesEverything) {
  ObjectHeap::release();
  EXPECT_FALSE(ObjectHeap::available());
  EXPECT_THROW(ObjectHeap::allocate(), std::bad_alloc);
  EXPECT_THROW(ObjectHeap::allocateAt(0), std::bad_alloc);
  EXPECT_FALSE(ObjectHeap::clearSlot(0));
  EXPECT_FALSE(ObjectHeap::clearAll());
  HeapImage image;
  EXPECT_FALSE(ObjectHeap::capture(image));
  EXPECT_FALSE(ObjectHeap::restore(image));
  os_.systemPort.failMemory = true;
  EXPECT_FALSE(ObjectHeap::reserve());
}

}  // namespace
}  // namespace vk

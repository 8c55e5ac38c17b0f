#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "settings/section_index.h"

namespace orv {
namespace {

// Large slots made again where the allocator gives back memory the slots
// before were written in, as it does for tables below its threshold for
// fresh pages from the system, raised here to its most: zero all the same.
// Fresh pages from the system are zero anyway, so that only here a slot
// not written to zero shows; the case checks that the memory was given
// again.
TEST(ZeroedSlotsPosix, LargeSlotsAreZeroInMemoryGivenAgain) {
  if (ORV_SANITIZED) GTEST_SKIP() << "the sanitizers serve the memory requests themselves";
  ASSERT_EQ(mallopt(M_MMAP_THRESHOLD, 32 << 20), 1);
  const size_t large = platform::kLargePage / sizeof(uint32_t);
  for (const size_t count : {large, 3 * large + 5}) {
    ZeroedSlots slots;
    const uint32_t* before = nullptr;
    int givenAgain = 0;
    for (int round = 0; round < 3; ++round) {
      slots.Assign(count);
      givenAgain += &slots[0] == before;
      before = &slots[0];
      size_t nonzero = 0;
      for (size_t i = 0; i < count; ++i) nonzero += slots[i] != 0;
      ASSERT_EQ(nonzero, 0u) << count << ", round " << round;
      for (size_t i = 0; i < count; ++i) slots[i] = static_cast<uint32_t>(i + 1);
    }
    EXPECT_GT(givenAgain, 0) << count;
  }
}

}  // namespace
}  // namespace orv

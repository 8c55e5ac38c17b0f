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
// not written to zero shows. A sanitized build's allocator takes no such
// setting, and there the slots are only checked as anywhere else.
TEST(ZeroedSlotsPosix, LargeSlotsAreZeroInMemoryGivenAgain) {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  const size_t large = platform::kLargePage / sizeof(uint32_t);
  for (const size_t count : {large, 3 * large + 5}) {
    ZeroedSlots slots;
    for (int round = 0; round < 3; ++round) {
      slots.Assign(count);
      size_t nonzero = 0;
      for (size_t i = 0; i < count; ++i) nonzero += slots[i] != 0;
      ASSERT_EQ(nonzero, 0u) << count << ", round " << round;
      for (size_t i = 0; i < count; ++i) slots[i] = static_cast<uint32_t>(i + 1);
    }
  }
}

}  // namespace
}  // namespace orv

#pragma once

namespace orv::testing {

// How many random operands a differential test draws. Builds whose tests
// run under an emulator divide the counts (ORV_RANDOM_COUNT_DIVISOR) to keep
// their run within minutes; the native build draws them in full.
constexpr int RandomCount(int full) { return full / ORV_RANDOM_COUNT_DIVISOR; }

}  // namespace orv::testing

#pragma once

#include <cstdint>

namespace orv::platform {

// (high x 2^64 + low) / divisor for high < divisor, so that the quotient
// fits in 64 bits; gives the quotient and sets remainder. One instruction
// where the processor has it, instead of a call into the compiler's
// 128-bit division.
inline uint64_t DivideWide(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  uint64_t quotient;
  __asm__("divq %[d]" : "=a"(quotient), "=d"(remainder) : [d] "r"(divisor), "a"(low), "d"(high));
  return quotient;
#else
  __extension__ typedef unsigned __int128 Wide;
  const Wide n = (static_cast<Wide>(high) << 64) | low;
  const auto quotient = static_cast<uint64_t>(n / divisor);
  remainder = static_cast<uint64_t>(n - static_cast<Wide>(quotient) * divisor);
  return quotient;
#endif
}

}  // namespace orv::platform

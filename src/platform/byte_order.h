#pragma once

// Words of text bytes in one order on every processor: the first byte is
// the lowest. The word-at-a-time searches and digit conversions depend on
// it, and on little-endian processors it costs nothing.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orv::platform {

// The n <= 8 bytes from p as one word, the first byte lowest, 0 above.
inline uint64_t LoadLittle(const char* p, size_t n) {
  uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, n);
  } else {
    for (size_t i = 0; i < n; ++i) word |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  }
  return word;
}

// The word's eight bytes at out, its lowest byte first.
inline void StoreLittle(char* out, uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &word, sizeof word);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(word >> (8 * i));
  }
}

// A word loaded as the processor loads it, in the order LoadLittle gives.
inline uint64_t AsLittle(uint64_t native) {
  if constexpr (std::endian::native == std::endian::big) {
    uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped |= ((native >> (8 * i)) & 0xFF) << (8 * (7 - i));
    return swapped;
  }
  return native;
}

}  // namespace orv::platform

#pragma once

// Words of text bytes in one order on every processor: the first byte is
// the lowest. The word-at-a-time searches and digit conversions depend on
// it, and on little-endian processors it costs nothing.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orv::base {

namespace detail {

template <class Word>
inline uint64_t LoadFixed(const char* p) {
  Word word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace detail

// The n <= 8 bytes from p as one word, the first byte lowest, 0 above. By
// loads of 1, 2, 4 or 8 bytes only, two overlapping where n is no power of
// two: a copy of n bytes into a word would be gathered in memory and read
// back, and wait for the stores that gathered it.
inline uint64_t LoadLittle(const char* p, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    using detail::LoadFixed;
    if (n == 8) return LoadFixed<uint64_t>(p);
    if (n >= 4) return LoadFixed<uint32_t>(p) | LoadFixed<uint32_t>(p + n - 4) << (8 * (n - 4));
    if (n >= 2) return LoadFixed<uint16_t>(p) | LoadFixed<uint16_t>(p + n - 2) << (8 * (n - 2));
    return n == 1 ? LoadFixed<uint8_t>(p) : 0;
  } else {
    uint64_t word = 0;
    for (size_t i = 0; i < n; ++i) word |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    return word;
  }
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

}  // namespace orv::base

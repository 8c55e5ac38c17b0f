#pragma once

// Tests on the eight bytes of a word at once. Each gives a flag word: the
// top bit of every byte that passes, nothing else. Where a test subtracts
// or adds across the whole word, a borrow or carry can leave a byte only
// from a byte that passes, and it runs towards the higher bytes; so the
// flags are exact up to the lowest flagged byte, and in a word loaded with
// its first byte lowest (LoadLittle) that is the first byte in the text
// that passes. Such a test says "exact up to the first".

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace orv::base {

inline constexpr uint64_t kByteOnes = 0x0101010101010101u;
inline constexpr uint64_t kByteTops = 0x8080808080808080u;

// Every byte of the word set to c.
constexpr uint64_t EveryByte(unsigned char c) { return kByteOnes * c; }

// Bytes below n, for n from 1 to 128; exact up to the first. b - n reaches
// the top bit from below n, and ~b keeps out the bytes that had it already.
constexpr uint64_t BytesBelow(uint64_t word, unsigned n) {
  assert(n >= 1 && n <= 128);
  return (word - kByteOnes * n) & ~word & kByteTops;
}

// Bytes above n, for n below 128; exact up to the first. b + 127 - n
// reaches the top bit from above n; b itself flags the bytes from 128 on.
constexpr uint64_t BytesAbove(uint64_t word, unsigned n) {
  assert(n < 128);
  return ((word + kByteOnes * (127 - n)) | word) & kByteTops;
}

// Zero bytes; exact up to the first.
constexpr uint64_t ZeroBytes(uint64_t word) { return BytesBelow(word, 1); }

// Bytes equal to c: the zero bytes of the word with c taken out of every
// byte; exact up to the first.
constexpr uint64_t BytesEqual(uint64_t word, unsigned char c) { return ZeroBytes(word ^ EveryByte(c)); }

// Bytes that are no digit 0 to 9; exact up to the first. b - '0' has the
// top bit for a byte below '0', and b + 0x46 for one above '9' (or of 128
// and above, which b - '0' leaves with it too).
constexpr uint64_t NonDigitBytes(uint64_t word) {
  return ((word - EveryByte('0')) | (word + EveryByte(0x46))) & kByteTops;
}

// The small letters a to z, in a word with no byte of 128 and above; exact
// in every byte, as no sum reaches the next byte: b + 0x1F has the top bit
// from 'a' on, and b + 0x05 from past 'z' on.
constexpr uint64_t SmallLetters(uint64_t word) {
  assert((word & kByteTops) == 0);
  return (word + EveryByte(0x1F)) & ~(word + EveryByte(0x05)) & kByteTops;
}

// The place, 0 to 7, of the lowest flagged byte of a flag word that has one.
constexpr size_t FirstFlagged(uint64_t flags) {
  assert(flags != 0);
  // Through unsigned, which a count of 0 to 63 is, so that widening it
  // costs nothing.
  return static_cast<size_t>(static_cast<unsigned>(std::countr_zero(flags))) / 8;
}

// The bytes of the word below the place n, 0 to 8, the rest cleared.
constexpr uint64_t LowBytes(uint64_t word, size_t n) {
  assert(n <= 8);
  return n == 8 ? word : word & ((uint64_t{1} << (8 * n)) - 1);
}

// Bytes that are no digit 0 to 9, exact in every byte: with the top bits
// cleared first no sum reaches the next byte. b + 0x50 has the top bit
// from '0' on, b + 0x46 from past '9' on; b itself flags those from 128 on.
constexpr uint64_t NonDigitBytesEach(uint64_t word) {
  const uint64_t low = word & ~kByteTops;
  return (word | ~(low + EveryByte(0x80 - '0')) | (low + EveryByte(0x80 - '9' - 1))) & kByteTops;
}

// Digit values 0 to 9, one a byte, the first lowest, taken in pairs: byte
// 2i of the result is 10 d(2i) + d(2i+1), the number the pair writes, as
// the word times 10 holds 10 d(i) in byte i and the word moved down a byte
// holds d(i+1) there, and no sum passes 99. The odd bytes are of no use.
constexpr uint64_t DigitPairs(uint64_t digits) { return digits * 10 + (digits >> 8); }

// Eight digit values, one a byte, the first lowest, as the number they
// write: pairs first, then the four pairs joined by two products whose
// parts cannot reach one another, as each stays below 10^8.
constexpr uint64_t EightDigitsValue(uint64_t digits) {
  const uint64_t pairs = DigitPairs(digits);
  return (((pairs & 0x000000FF000000FFu) * (100 + (uint64_t{1000000} << 32))) +
          (((pairs >> 16) & 0x000000FF000000FFu) * (1 + (uint64_t{10000} << 32)))) >>
         32;
}

// The eight digits of value < 10^8, leading zeros included, as byte values
// 0 to 9: the value splits into two halves of four digits, each half into
// two pairs, each pair into two digits, every split done on all parts at
// once by a multiplication that stands for the division (x * 10486 >> 20 is
// x / 100 below 10^4, x * 103 >> 10 is x / 10 below 100) and that cannot
// reach the next part.
constexpr uint64_t EightDigitValues(uint32_t value) {
  const uint64_t fours = value / 10000 | uint64_t{value % 10000} << 32;
  const uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007Fu;
  const uint64_t pairs = hundreds | (fours - hundreds * 100) << 16;
  const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Fu;
  return tens | (pairs - tens * 10) << 8;
}

}  // namespace orv::base

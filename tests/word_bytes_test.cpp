/*
 * Compares the tests that work on eight bytes at once with plain loops over single bytes.
 * HardWords supplies words full of edge values, ByteLoop gives the expected flags, and
 * ExpectExactUpToTheFirst compares only as far as the lowest hit. NonDigitBytesEach and
 * SmallLetters are held to more: their flags must match in every byte. The remaining tests cover
 * eight-digit numbers and the masking of low bytes. Throughout, byte 0 is the lowest byte of the
 * word.
 */
#include "base/word_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace orv::base {
namespace {

// Words whose bytes sit at the edges the tests turn on, in every place:
// 0, 1, the bound and its neighbours, 0x7F, 0x80 and 0xFF, and runs of
// them that a borrow or carry would travel through.
std::vector<uint64_t> HardWords(unsigned bound) {
  // The last three entries follow the bound; for bound 0 the cast turns bound - 1 into 0xFF.
  const unsigned char edges[] = {0x00,
                                 0x01,
                                 0x09,
                                 0x0A,
                                 0x0D,
                                 0x0E,
                                 0x1F,
                                 0x20,
                                 0x21,
                                 0x2F,
                                 0x30,
                                 0x39,
                                 0x3A,
                                 0x3D,
                                 0x60,
                                 0x61,
                                 0x7A,
                                 0x7B,
                                 0x7F,
                                 0x80,
                                 0x81,
                                 0xFE,
                                 0xFF,
                                 static_cast<unsigned char>(bound - 1),
                                 static_cast<unsigned char>(bound),
                                 static_cast<unsigned char>(bound + 1)};
  std::vector<uint64_t> words;
  // The fixed seed gives the same words in every run, so a failure can be repeated.
  std::mt19937_64 random(20261225);
  for (int i = 0; i < 20000; ++i) {
    uint64_t word = 0;
    for (int b = 0; b < 8; ++b) word |= uint64_t{edges[random() % std::size(edges)]} << (8 * b);
    words.push_back(word);
  }
  // All 26 * 26 = 676 pairs: a stands in the even places and b in the odd ones, because the mask
  // lets a ^ b through only there. For a = 0x01 and b = 0x80 the word is 0x8001800180018001.
  for (const unsigned char a : edges) {
    for (const unsigned char b : edges)
      words.push_back(EveryByte(a) ^ (EveryByte(a ^ b) & 0xFF00FF00FF00FF00u));
  }
  return words;
}

// Sets 0x80 in each byte that passes and leaves the others 0. For "below 14" the word 0x200D gives
// 0x8080808080800080: 0x0D passes, 0x20 does not, and the six zero bytes above do.
uint64_t ByteLoop(uint64_t word, const std::function<bool(unsigned char)>& passes) {
  uint64_t flags = 0;
  for (int b = 0; b < 8; ++b) {
    if (passes(static_cast<unsigned char>(word >> (8 * b)))) flags |= uint64_t{0x80} << (8 * b);
  }
  return flags;
}

// Equal to the byte loop up to and with the lowest byte that passes.
void ExpectExactUpToTheFirst(uint64_t flags, uint64_t expected, uint64_t word, const char* what) {
  // Without a hit there is no first flag to compare, so the flags must be exactly 0; a false flag
  // counts in any place. With a hit, flags above the lowest one are not looked at.
  if (expected == 0) {
    ASSERT_EQ(flags, 0u) << what << " " << std::hex << word;
    return;
  }
  ASSERT_NE(flags, 0u) << what << " " << std::hex << word;
  ASSERT_EQ(FirstFlagged(flags), FirstFlagged(expected)) << what << " " << std::hex << word;
}

TEST(WordBytes, EachTestFlagsTheBytesAByteLoopFinds) {
  const struct {
    const char* what;
    // Passed to HardWords, so that the words hold the values on both sides of the limit under
    // test.
    unsigned bound;
    std::function<uint64_t(uint64_t)> test;
    std::function<bool(unsigned char)> passes;
  } cases[] = {
      {"below 14", 14, [](uint64_t w) { return BytesBelow(w, 14); }, [](unsigned char b) { return b < 14; }},
      {"below 1", 1, [](uint64_t w) { return BytesBelow(w, 1); }, [](unsigned char b) { return b < 1; }},
      {"below 128", 128, [](uint64_t w) { return BytesBelow(w, 128); },
       [](unsigned char b) { return b < 128; }},
      {"above 32", 32, [](uint64_t w) { return BytesAbove(w, 32); }, [](unsigned char b) { return b > 32; }},
      {"above 0", 0, [](uint64_t w) { return BytesAbove(w, 0); }, [](unsigned char b) { return b > 0; }},
      {"zero", 0, [](uint64_t w) { return ZeroBytes(w); }, [](unsigned char b) { return b == 0; }},
      {"equal CR", '\r', [](uint64_t w) { return BytesEqual(w, '\r'); },
       [](unsigned char b) { return b == '\r'; }},
      {"equal =", '=', [](uint64_t w) { return BytesEqual(w, '='); },
       [](unsigned char b) { return b == '='; }},
      {"equal 0xFF", 0xFF, [](uint64_t w) { return BytesEqual(w, 0xFF); },
       [](unsigned char b) { return b == 0xFF; }},
      {"no digit", '0', [](uint64_t w) { return NonDigitBytes(w); },
       [](unsigned char b) { return b < '0' || b > '9'; }},
  };
  for (const auto& c : cases) {
    for (const uint64_t word : HardWords(c.bound)) {
      const uint64_t flags = c.test(word), expected = ByteLoop(word, c.passes);
      // A failed ASSERT in the helper leaves only the helper, so the words that follow are still
      // tested.
      ExpectExactUpToTheFirst(flags, expected, word, c.what);
    }
  }
  // Digits tested in each byte alone: exact in every byte, of every word,
  // and for every byte value in every place among bytes next to the digits.
  const auto isNoDigit = [](unsigned char b) { return b < '0' || b > '9'; };
  // Both calls use the same seed and differ only in the three edges around the bound: 0x2F to 0x31
  // here, 0x38 to 0x3A for '9'.
  std::vector<uint64_t> words = HardWords('0');
  for (const uint64_t word : HardWords('9')) words.push_back(word);
  // 256 values, 5 surroundings and 8 places give 10240 words. The place is cleared before b is put
  // in: b = 0x3A at place 1 among '0' gives 0x3030303030303A30.
  for (unsigned b = 0; b < 256; ++b) {
    for (const uint64_t around :
         {EveryByte('0'), EveryByte('9'), EveryByte('/'), EveryByte(':'), uint64_t{0}})
      for (int place = 0; place < 8; ++place)
        words.push_back((around & ~(uint64_t{0xFF} << (8 * place))) | uint64_t{b} << (8 * place));
  }
  for (const uint64_t word : words)
    ASSERT_EQ(NonDigitBytesEach(word), ByteLoop(word, isNoDigit)) << std::hex << word;
  // Small letters: exact in every byte of a word below 128 in each byte.
  for (const uint64_t word : HardWords('a')) {
    // Clearing the top bits meets the condition that each byte is below 128; 0x81 becomes 0x01,
    // and the byte loop sees the same changed word.
    const uint64_t plain = word & ~kByteTops;
    ASSERT_EQ(SmallLetters(plain), ByteLoop(plain, [](unsigned char b) { return b >= 'a' && b <= 'z'; }))
        << std::hex << plain;
  }
}

TEST(WordBytes, DigitsAndNumbersConvertBothWays) {
  std::mt19937 random(7);
  std::vector<uint32_t> values = {0,    1,     9,        10,       99,       100,     1234,
                                  9999, 10000, 12345678, 99999999, 10000000, 90000009};
  // The remainder stays at 99999999 or less. A ninth digit would make 8 - text.size() below wrap
  // around.
  for (int i = 0; i < 20000; ++i) values.push_back(static_cast<uint32_t>(random() % 100000000));
  for (const uint32_t value : values) {
    const uint64_t digits = EightDigitValues(value);
    std::string text = std::to_string(value);
    text.insert(0, 8 - text.size(), '0');
    // Byte 0 holds the leading digit, as a value and not as a character: 1234 is padded to
    // "00001234" and gives 0x0403020100000000.
    for (int b = 0; b < 8; ++b)
      ASSERT_EQ((digits >> (8 * b)) & 0xFF, static_cast<uint64_t>(text[b] - '0')) << value;
    ASSERT_EQ(EightDigitsValue(digits), value);
    const uint64_t pairs = DigitPairs(digits);
    // Each pair's value stands in the lower byte of its two, so only even places are read: for
    // 1234 bytes 0, 2, 4 and 6 hold 0, 0, 12 and 34.
    for (int b = 0; b < 8; b += 2)
      ASSERT_EQ((pairs >> (8 * b)) & 0xFF, static_cast<uint64_t>(std::stoi(text.substr(b, 2)))) << value;
  }
}

TEST(WordBytes, LowBytesKeepsThePlacesBelowN) {
  // All eight bytes differ, so a byte kept or dropped in the wrong place shows.
  const uint64_t word = 0x8877665544332211u;
  const uint64_t expected[] = {
      0, 0x11, 0x2211, 0x332211, 0x44332211, 0x5544332211, 0x665544332211, 0x77665544332211, word};
  // Both ends count: n = 0 keeps nothing and n = 8 the whole word, where a mask made by a single
  // shift of 8 * n bits would shift by 64, which C++ leaves undefined.
  for (size_t n = 0; n <= 8; ++n) EXPECT_EQ(LowBytes(word, n), expected[n]) << n;
}

}  // namespace
}  // namespace orv::base

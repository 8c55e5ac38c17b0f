#include "base/compiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>

#include "extended/uint128.h"
#include "support/random_count.h"

namespace orv {
namespace {

// Shift and add, one bit of b at a time: slow, but too simple to share a
// fault with either form under test.
UInt128 ReferenceProduct(uint64_t a, uint64_t b) {
  UInt128 sum;
  for (int i = 0; i < 64; ++i) {
    if ((b >> i & 1) != 0) sum = sum + (UInt128{a} << i);
  }
  return sum;
}

// Operands biased to where long division goes wrong: divisors with the top
// bit set or just past a digit boundary, quotients of all ones, remainders
// next to the divisor, dividends whose high word lies just below it.
class WideOperands {
 public:
  explicit WideOperands(uint64_t seed) : rng_(seed) {}

  uint64_t Any() {
    switch (rng_() % 8) {
      case 0:
        return ~uint64_t{0} - rng_() % 4;
      case 1:
        return (uint64_t{1} << 63) | (rng_() >> (rng_() % 64));
      case 2:
        return uint64_t{1} << (rng_() % 64);
      case 3:
        return (uint64_t{1} << 32) + rng_() % 5 - 2;
      case 4:
        return rng_() >> (rng_() % 64);
      case 5:
        return ~uint64_t{0} << (rng_() % 64);
      default:
        return rng_();
    }
  }
  uint64_t Divisor() {
    const uint64_t v = Any();
    return v == 0 ? 1 : v;
  }
  // A remainder for divisor v.
  uint64_t Remainder(uint64_t v) {
    switch (rng_() % 5) {
      case 0:
        return 0;
      case 1:
        return v - 1;
      case 2:
        return v - 1 - rng_() % v % 3;
      case 3:
        return v / 2;
      default:
        return rng_() % v;
    }
  }
  uint64_t Raw() { return rng_(); }

 private:
  std::mt19937_64 rng_;
};

TEST(WideArithmetic, PortableMultiplyMatchesTheReferenceAndTheFastForm) {
  WideOperands source(0x3017);
  const int count = testing::RandomCount(2'000'000);
  for (int i = 0; i < count; ++i) {
    const uint64_t a = source.Any(), b = source.Any();
    uint64_t high, fastHigh;
    const uint64_t low = base::MultiplyWidePortable(a, b, high);
    const uint64_t fastLow = base::MultiplyWide(a, b, fastHigh);
    ASSERT_EQ(UInt128(high, low), ReferenceProduct(a, b)) << std::hex << a << " x " << b;
    ASSERT_EQ(UInt128(fastHigh, fastLow), UInt128(high, low)) << std::hex << a << " x " << b;
  }
}

// Checks one division by both forms: r < v and q x v + r = n fix q and r.
void ExpectExactDivision(uint64_t high, uint64_t low, uint64_t v) {
  uint64_t r, fastR;
  const uint64_t q = base::DivideWidePortable(high, low, v, r);
  const uint64_t fastQ = base::DivideWide(high, low, v, fastR);
  ASSERT_LT(r, v) << std::hex << high << ":" << low << " / " << v;
  ASSERT_EQ(ReferenceProduct(q, v) + UInt128{r}, UInt128(high, low))
      << std::hex << high << ":" << low << " / " << v;
  ASSERT_EQ(fastQ, q) << std::hex << high << ":" << low << " / " << v;
  ASSERT_EQ(fastR, r) << std::hex << high << ":" << low << " / " << v;
}

TEST(WideArithmetic, PortableDivideIsExactOnHardOperands) {
  const struct {
    uint64_t high, low, divisor;
  } cases[] = {
      {0, 0, 1},
      {0, ~uint64_t{0}, 1},
      {~uint64_t{0} - 1, ~uint64_t{0}, ~uint64_t{0}},  // quotient and remainder all ones
      {(uint64_t{1} << 63) - 1, ~uint64_t{0}, uint64_t{1} << 63},
      {0xFFFFFFFE, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF},
      {0x7FFFFFFFFFFFFFFF, 0, 0x8000000000000001},
      {0xB596EE2CFFFFFFFC, 0x797EFACA4DBD97E3,
       0xB596EE2CFFFFFFFF},  // the first digit estimate is two too large
      {0x00000000FFFFFFFF, 0xFFFFFFFF00000000, 0x0000000100000000},
      {0x8000000000000000, 0x0000000000000000, 0x8000000000000001},
  };
  for (const auto& c : cases) ExpectExactDivision(c.high, c.low, c.divisor);

  WideOperands source(0xD1F1DE);
  const int count = testing::RandomCount(1'000'000);
  // Dividends built from a chosen quotient and remainder, so that quotients
  // of all ones and remainders next to the divisor come up often.
  for (int i = 0; i < count; ++i) {
    const uint64_t v = source.Divisor(), q = source.Any(), r = source.Remainder(v);
    const UInt128 n = ReferenceProduct(q, v) + UInt128{r};
    uint64_t gotR;
    ASSERT_EQ(base::DivideWidePortable(n.high, n.low, v, gotR), q)
        << std::hex << q << " x " << v << " + " << r;
    ASSERT_EQ(gotR, r) << std::hex << q << " x " << v << " + " << r;
    ExpectExactDivision(n.high, n.low, v);
  }
  // High words just below the divisor, with any low word.
  for (int i = 0; i < count; ++i) {
    const uint64_t v = source.Divisor();
    const uint64_t below = source.Raw() % 4;
    const uint64_t high = below < v ? v - 1 - below : 0;
    const uint64_t low = source.Raw() % 3 == 0 ? ~uint64_t{0} - source.Raw() % 2 : source.Any();
    ExpectExactDivision(high, low, v);
  }
}

// Blocks of 64 bytes around the byte sought: the bytes one bit away from
// it (where a borrow between bytes would go wrong), 0, 0xFF and the top
// bit, at random, with the sought byte at every place. Both forms give a
// bit for each byte a byte loop finds, and nothing else.
TEST(BytesEqualBits, BothFormsFlagTheBytesAByteLoopFinds) {
  std::mt19937_64 random(0x5B);
  for (const unsigned char sought : std::initializer_list<unsigned char>{'[', 0, '\n', 0x7F, 0x80, 0xFF}) {
    const unsigned char near[] = {sought,
                                  static_cast<unsigned char>(sought ^ 1),
                                  static_cast<unsigned char>(sought ^ 0x80),
                                  static_cast<unsigned char>(sought + 1),
                                  static_cast<unsigned char>(sought - 1),
                                  0,
                                  0xFF,
                                  0x80};
    for (int round = 0; round < 64 * 40; ++round) {
      // One byte further in than the block, so that no load is aligned.
      char bytes[65];
      for (char& b : bytes) b = static_cast<char>(near[random() % std::size(near)]);
      bytes[1 + round % 64] = static_cast<char>(sought);
      const char* const block = bytes + 1;
      uint64_t expected = 0;
      for (int i = 0; i < 64; ++i) {
        if (static_cast<unsigned char>(block[i]) == sought) expected |= uint64_t{1} << i;
      }
      ASSERT_EQ(base::BytesEqualBitsPortable(block, sought), expected) << int{sought} << " round " << round;
      ASSERT_EQ(base::BytesEqualBits(block, sought), expected) << int{sought} << " round " << round;
    }
  }
}

}  // namespace
}  // namespace orv

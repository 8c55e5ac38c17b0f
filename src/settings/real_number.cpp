#include "settings/real_number.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/byte_order.h"
#include "base/word_bytes.h"

namespace orv {
namespace {

constexpr int kMaxExponent = 4999;

// M x 10^n (or M / 10^-n) in the three roundings the format prescribes:
// 10^(n mod 32), then 10^(32 x ((n div 32) mod 16)), then 10^(512 x (n div 512)).
std::optional<Extended> ApplyPowerOfTen(Extended m, int64_t n) {
  const bool divide = n < 0;
  const int64_t magnitude = divide ? -n : n;
  // Mostly one factor, or none: a product by 10^0 is M itself.
  if (magnitude < 32) {
    if (magnitude == 0) return m;
    const int k = static_cast<int>(magnitude);
    return divide ? DivideByPowerOfTen(m, k) : Multiply(m, PowerOfTen(k));
  }
  if (divide && magnitude >= 5120) return Extended::FromParts(false, 0, 0);
  const int factors[3] = {static_cast<int>(magnitude % 32), static_cast<int>(32 * ((magnitude / 32) % 16)),
                          static_cast<int>(512 * (magnitude / 512))};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && factors[i] == 0) continue;
    const std::optional<Extended> next =
        divide ? DivideByPowerOfTen(m, factors[i]) : Multiply(m, PowerOfTen(factors[i]));
    if (!next) return std::nullopt;
    m = *next;
  }
  return m;
}

unsigned DigitValue(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'}; }

// M, the digits taken so far. While M x 10 + d stays below 2^64, the
// extended steps M := M x 10, M := M + d are exact, so a 64-bit integer
// gives the very same value; from the first digit that would leave that
// range on, every step is rounded in extended arithmetic.
class Mantissa {
 public:
  explicit Mantissa(bool exactWhole) : whole_(exactWhole) {}

  // Takes the digits from p on; gives where they end, or nothing when M
  // leaves the extended range.
  const char* TakeDigits(const char* p, const char* end) {
    if (whole_) {
      // Below kLast any digit keeps M below 2^64.
      for (; p < end && n_ < kLast; ++p) {
        const unsigned d = DigitValue(*p);
        if (d > 9) return p;
        n_ = n_ * 10 + d;
      }
    }
    for (; p < end; ++p) {
      const unsigned d = DigitValue(*p);
      if (d > 9) return p;
      if (!Take(d)) return nullptr;
    }
    return p;
  }
  Extended Value() const { return whole_ ? Extended::FromUnsigned(n_) : m_; }

 private:
  static constexpr uint64_t kLast = UINT64_MAX / 10;  // 1844674407370955161

  bool Take(uint64_t d) {
    if (whole_) {
      if (n_ < kLast || (n_ == kLast && d <= UINT64_MAX % 10)) {
        n_ = n_ * 10 + d;
        return true;
      }
      whole_ = false;
      m_ = Extended::FromUnsigned(n_);
    }
    std::optional<Extended> next = Multiply(m_, Extended::FromUnsigned(10));
    if (next) next = Add(*next, Extended::FromUnsigned(d));
    if (next) m_ = *next;
    return next.has_value();
  }

  bool whole_;
  uint64_t n_ = 0;
  Extended m_;
};

// The run of digits from p, read a word at a time for runs shorter than
// eight: gives the run's length (8 for a longer one, whose value is not
// read) and sets value.
inline size_t ShortDigitRun(const char* p, const char* end, uint64_t& value) {
  const size_t available = static_cast<size_t>(end - p) < 8 ? static_cast<size_t>(end - p) : 8;
  const uint64_t word = base::LoadLittle(p, available);
  const uint64_t flags = base::NonDigitBytes(word);
  // The zeros above the text's end are no digits, so the run ends there.
  const size_t length = flags == 0 ? 8 : base::FirstFlagged(flags);
  if (length == 0 || length == 8) {
    value = 0;
    return length;
  }
  // The digits moved to the top, the last one highest, zeros before them.
  value = base::EightDigitsValue((word - base::EveryByte('0')) << (8 * (8 - length)));
  return length;
}

constexpr uint64_t kWholePowers[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// Mostly a number is a few digits, the separator and a few more, and
// nothing else: its digits form a whole number below 10^14, which every
// step of the reading keeps exactly, and one division by a power of ten
// below 10^8 is all the reading does. Gives false for any other text from
// p on; otherwise the digits as one whole number and the count of those
// after the separator.
inline bool ShortDigits(const char* p, const char* end, char decimalSeparator, uint64_t& digits,
                        int& fractionDigits) {
  uint64_t whole = 0, fraction = 0;
  const size_t wholeDigits = ShortDigitRun(p, end, whole);
  if (wholeDigits == 8) return false;
  const char* q = p + wholeDigits;
  size_t fractionCount = 0;
  bool seen = wholeDigits > 0;
  if (q < end && *q == decimalSeparator) {
    seen = true;
    ++q;
    fractionCount = ShortDigitRun(q, end, fraction);
    q += fractionCount;
  }
  if (fractionCount == 8 || !seen || q != end) return false;
  digits = whole * kWholePowers[fractionCount] + fraction;
  fractionDigits = static_cast<int>(fractionCount);
  return true;
}

inline bool ShortNumber(const char* p, const char* end, char decimalSeparator, Extended& value) {
  uint64_t digits;
  int fractionDigits;
  if (!ShortDigits(p, end, decimalSeparator, digits, fractionDigits)) return false;
  const Extended m = Extended::FromUnsigned(digits);
  // The quotient of a whole number below 10^14 by at most 10^7 is normal.
  value = fractionDigits == 0 ? m : *DivideByPowerOfTen(m, fractionDigits);
  return true;
}

// The bits of the double nearest to the extended value nearest to n / 10^k,
// for 0 < n < 10^14 and 0 <= k <= 7: the steps of DivideByPowerOfTen and
// of narrowing to a double, without the zeros, signs and ranges that
// cannot occur here.
inline uint64_t ShortQuotientBits(uint64_t n, int k) {
  const int zeros = std::countl_zero(n);
  const uint64_t a = n << zeros;
  int32_t top = 63 - zeros;
  uint64_t q = a;
  if (k != 0) {
    int32_t drop;
    q = DivideSignificandByPowerOfTen(a, k, drop);
    top -= drop;
  }
  uint64_t m = q >> 11;
  const uint64_t rest = q & 0x7FF;
  if ((rest > 0x400 || (rest == 0x400 && (m & 1) != 0)) && ++m >> 53 != 0) {
    m >>= 1;
    ++top;
  }
  return static_cast<uint64_t>(top + 1023) << 52 | (m & ((uint64_t{1} << 52) - 1));
}

// The double of the short form's digits and count of fraction digits.
inline double ShortValue(bool negative, uint64_t digits, int fractionDigits) {
  const uint64_t magnitude = digits == 0 ? 0 : ShortQuotientBits(digits, fractionDigits);
  return std::bit_cast<double>(magnitude | (negative ? uint64_t{1} << 63 : 0));
}

std::optional<Extended> Parse(std::string_view text, char decimalSeparator, bool exactWhole) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && *p == ' ') ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  if (exactWhole) {
    Extended value;
    if (ShortNumber(p, end, decimalSeparator, value)) return negative ? value.Negated() : value;
  }

  Mantissa m(exactWhole);
  const char* const integer = p;
  p = m.TakeDigits(p, end);
  if (p == nullptr) return std::nullopt;
  bool mantissaSeen = p != integer;
  int64_t fractionDigits = 0;
  if (p < end && *p == decimalSeparator) {
    mantissaSeen = true;
    const char* const fraction = ++p;
    p = m.TakeDigits(p, end);
    if (p == nullptr) return std::nullopt;
    fractionDigits = p - fraction;
  }
  if (!mantissaSeen) return std::nullopt;

  int64_t exponent = 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    for (; p < end && DigitValue(*p) <= 9; ++p) {
      exponent = exponent * 10 + DigitValue(*p);
      if (exponent > kMaxExponent) return std::nullopt;
    }
    if (negativeExponent) exponent = -exponent;
  }
  while (p < end && *p == ' ') ++p;
  if (p != end) return std::nullopt;

  const std::optional<Extended> value = ApplyPowerOfTen(m.Value(), exponent - fractionDigits);
  if (!value) return std::nullopt;
  return negative ? value->Negated() : *value;
}

}  // namespace

std::optional<Extended> ParseRealNumber(std::string_view text, char decimalSeparator) {
  return Parse(text, decimalSeparator, true);
}

namespace detail {

bool SetShortValue(bool negative, uint64_t digits, int fractionDigits, double& value) {
  value = ShortValue(negative, digits, fractionDigits);
  return true;
}

bool ReadShortRuns(const char* p, const char* end, char decimalSeparator, bool negative, double& value) {
  uint64_t digits;
  int fractionDigits;
  if (!ShortDigits(p, end, decimalSeparator, digits, fractionDigits)) return false;
  value = ShortValue(negative, digits, fractionDigits);
  return true;
}

std::optional<Extended> ParseRealNumberSlow(std::string_view text, char decimalSeparator) {
  return Parse(text, decimalSeparator, false);
}

}  // namespace detail
}  // namespace orv

#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace orv {

// An unsigned 128-bit integer of two 64-bit words, for the exact
// intermediate results of the extended arithmetic on every compiler,
// whether or not it has a 128-bit type of its own. Arithmetic wraps
// modulo 2^128; shift counts lie in [0, 128).
struct UInt128 {
  uint64_t high = 0;
  uint64_t low = 0;

  constexpr UInt128() = default;
  constexpr UInt128(uint64_t high_, uint64_t low_) : high(high_), low(low_) {}
  constexpr explicit UInt128(uint64_t low_) : low(low_) {}

  friend constexpr bool operator==(const UInt128&, const UInt128&) = default;
  friend constexpr std::strong_ordering operator<=>(const UInt128& a, const UInt128& b) {
    return a.high != b.high ? a.high <=> b.high : a.low <=> b.low;
  }

  friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
    const uint64_t sum = a.low + b.low;
    return {a.high + b.high + (sum < a.low ? 1 : 0), sum};
  }
  friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
    return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
  }
  friend constexpr UInt128 operator<<(UInt128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {a.low << (n - 64), 0};
    return {(a.high << n) | (a.low >> (64 - n)), a.low << n};
  }
  friend constexpr UInt128 operator>>(UInt128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {0, a.high >> (n - 64)};
    return {a.high >> n, (a.low >> n) | (a.high << (64 - n))};
  }

  constexpr bool IsZero() const { return (high | low) == 0; }
  constexpr bool Bit(int n) const { return ((n >= 64 ? high >> (n - 64) : low >> n) & 1) != 0; }
  // Whether any of the n lowest bits is set, for n in [0, 128].
  constexpr bool AnyBelow(int n) const {
    return n == 0 ? false : n >= 128 ? !IsZero() : !(*this << (128 - n)).IsZero();
  }
};

constexpr int CountLeadingZeros(UInt128 m) {
  return m.high != 0 ? std::countl_zero(m.high) : 64 + std::countl_zero(m.low);
}

}  // namespace orv

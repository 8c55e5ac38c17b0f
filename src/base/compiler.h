#pragma once

// Everything that depends on the compiler rather than on the language: wide
// integer arithmetic, the code address of a caller, a cache hint and bytes
// compared many at once. The rest of the program stays in standard C++ and
// includes this header for these.

#include <bit>
#include <cstdint>

#include "base/byte_order.h"

#if defined(_MSC_VER)
#include <intrin.h>
#endif
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(ORV_PORTABLE_WIDE)
#define ORV_SSE2_BYTES 1
#include <emmintrin.h>
#endif

// A function that keeps its own frame, so that its return address is its
// caller's code.
#if defined(_MSC_VER) && !defined(__clang__)
#define ORV_NOINLINE __declspec(noinline)
#else
#define ORV_NOINLINE __attribute__((noinline))
#endif

// The code address the enclosing function returns to; only meaningful in an
// ORV_NOINLINE function.
#if defined(_MSC_VER) && !defined(__clang__)
#define ORV_RETURN_ADDRESS() (static_cast<const void*>(_ReturnAddress()))
#else
#define ORV_RETURN_ADDRESS() \
  (static_cast<const void*>(__builtin_extract_return_addr(__builtin_return_address(0))))
#endif

namespace orv::base {

// A hint that the memory at p is read soon; nothing where the compiler has
// no such hint. It never faults, whatever p is.
inline void PrefetchForReading(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p, 0, 3);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
  _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
#else
  (void)p;
#endif
}

// The portable forms below need nothing wider than 64 bits. They are what a
// compiler without a wide type or instruction gets, and they are compiled
// everywhere so that they can be checked against the fast forms.

// a x b as high x 2^64 + low; gives low and sets high.
constexpr uint64_t MultiplyWidePortable(uint64_t a, uint64_t b, uint64_t& high) {
  constexpr uint64_t mask = 0xFFFFFFFFu;
  const uint64_t a0 = a & mask, a1 = a >> 32, b0 = b & mask, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // The middle column adds three 32-bit values, so it cannot overflow.
  const uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
  high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
  return (middle << 32) | (p00 & mask);
}

// (high x 2^64 + low) / divisor for high < divisor, so that the quotient
// fits in 64 bits; gives the quotient and sets remainder. Long division in
// base 2^32 with the divisor normalised, each quotient digit estimated from
// the top digits and corrected at most twice.
constexpr uint64_t DivideWidePortable(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
  constexpr uint64_t base = uint64_t{1} << 32;
  constexpr uint64_t mask = base - 1;
  const int shift = std::countl_zero(divisor);
  const uint64_t v = divisor << shift;
  const uint64_t v1 = v >> 32, v0 = v & mask;
  const uint64_t u32 = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
  const uint64_t u10 = low << shift;
  const uint64_t u1 = u10 >> 32, u0 = u10 & mask;

  // One quotient digit of (top x 2^32 + next) / v, top < v.
  const auto digit = [&](uint64_t top, uint64_t next) {
    uint64_t q = top / v1;
    uint64_t rest = top - q * v1;
    while (q >= base || q * v0 > ((rest << 32) | next)) {
      --q;
      rest += v1;
      if (rest >= base) break;
    }
    return q;
  };
  const uint64_t q1 = digit(u32, u1);
  // Exact modulo 2^64, as the true partial remainder is below v.
  const uint64_t u21 = (u32 << 32) + u1 - q1 * v;
  const uint64_t q0 = digit(u21, u0);
  remainder = ((u21 << 32) + u0 - q0 * v) >> shift;
  return (q1 << 32) | q0;
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 NativeWide;
#endif

// ORV_PORTABLE_WIDE builds the program on the portable forms alone, to
// measure them or to run every test on them where a fast form exists.
inline uint64_t MultiplyWide(uint64_t a, uint64_t b, uint64_t& high) {
#if defined(ORV_PORTABLE_WIDE)
  return MultiplyWidePortable(a, b, high);
#elif defined(__SIZEOF_INT128__)
  const NativeWide product = static_cast<NativeWide>(a) * b;
  high = static_cast<uint64_t>(product >> 64);
  return static_cast<uint64_t>(product);
#elif defined(_MSC_VER) && defined(_M_X64)
  return _umul128(a, b, &high);
#elif defined(_MSC_VER) && defined(_M_ARM64)
  high = __umulh(a, b);
  return a * b;
#else
  return MultiplyWidePortable(a, b, high);
#endif
}

// One instruction where the processor has it, instead of a call into the
// compiler's 128-bit division.
inline uint64_t DivideWide(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
#if defined(ORV_PORTABLE_WIDE)
  return DivideWidePortable(high, low, divisor, remainder);
#elif defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  uint64_t quotient;
  __asm__("divq %[d]" : "=a"(quotient), "=d"(remainder) : [d] "r"(divisor), "a"(low), "d"(high));
  return quotient;
#elif defined(_MSC_VER) && defined(_M_X64)
  return _udiv128(high, low, divisor, &remainder);
#elif defined(__SIZEOF_INT128__) && !defined(_MSC_VER)
  const NativeWide n = (static_cast<NativeWide>(high) << 64) | low;
  const auto quotient = static_cast<uint64_t>(n / divisor);
  remainder = static_cast<uint64_t>(n - static_cast<NativeWide>(quotient) * divisor);
  return quotient;
#else
  return DivideWidePortable(high, low, divisor, remainder);
#endif
}

// A bit for each of the 64 bytes from p that is c, bit i for p[i]. Each
// word's bytes are made zero where they are c, flagged exactly (no borrow
// runs between them), and the eight flags gathered into one byte.
inline uint64_t BytesEqualBitsPortable(const char* p, unsigned char c) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) {
    const uint64_t x = LoadLittle(p + 8 * i, 8) ^ (0x0101010101010101u * c);
    const uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
    bits |= ((zero >> 7) * 0x0102040810204080u) >> 56 << (8 * i);
  }
  return bits;
}

// Whether searches for a byte go 64 bytes a step, by BytesEqualBits: where
// the processor compares 16 bytes at once, and in the portable build, so
// that its tests reach the portable form.
#if defined(ORV_SSE2_BYTES) || defined(ORV_PORTABLE_WIDE)
inline constexpr bool kSearchBy64 = true;
#else
inline constexpr bool kSearchBy64 = false;
#endif

inline uint64_t BytesEqualBits(const char* p, unsigned char c) {
#if defined(ORV_SSE2_BYTES)
  const __m128i sought = _mm_set1_epi8(static_cast<char>(c));
  const auto sixteen = [&](int k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, sought)))};
  };
  return sixteen(0) | sixteen(1) << 16 | sixteen(2) << 32 | sixteen(3) << 48;
#else
  return BytesEqualBitsPortable(p, c);
#endif
}

}  // namespace orv::base

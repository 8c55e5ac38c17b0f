#pragma once

// How the settings text is scanned: line ends, white bytes, trimming, the
// kinds of lines. The settings object and orvcheck read a file by these
// rules alone, so that both see the same lines.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_order.h"

namespace orv::ini_text {

inline bool IsWhite(char c) { return static_cast<unsigned char>(c) <= 32; }

inline std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsWhite(s[b])) ++b;
  while (e > b && IsWhite(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The kind of a trimmed line.
enum class LineKind { Skipped, Header, Entry };
inline LineKind KindOf(std::string_view line) {
  if (line.empty() || line.front() == ';') return LineKind::Skipped;
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']') return LineKind::Header;
  return LineKind::Entry;
}

// The eight bytes from p as one word, the first byte lowest.
inline uint64_t LoadWord(const char* p) { return base::LoadLittle(p, 8); }

// Byte for byte equal: names are short, and most differ in length. Up to 8
// bytes in one word, else by words, the last one ending with the text.
inline bool SameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n <= 8) return base::LoadLittle(a.data(), n) == base::LoadLittle(b.data(), n);
  for (size_t i = 0; i + 8 < n; i += 8) {
    if (LoadWord(a.data() + i) != LoadWord(b.data() + i)) return false;
  }
  return LoadWord(a.data() + n - 8) == LoadWord(b.data() + n - 8);
}

// The first CR or LF from p on, or end. (x - 14) & ~x flags every byte x
// of a word below 14, CR and LF among them, exactly up to the first: a
// borrow reaches only the bytes after it, the first byte being lowest. The
// few other such bytes (tabs, form feeds) are passed over.
inline const char* LineEnd(const char* p, const char* end) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u;
  while (end - p >= 8) {
    const uint64_t word = LoadWord(p);
    const uint64_t low = (word - kOnes * 14) & ~word & kTops;
    if (low == 0) {
      p += 8;
      continue;
    }
    p += std::countr_zero(low) / 8;
    if (*p == '\r' || *p == '\n') return p;
    ++p;
  }
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return p;
}

// The first byte from p on that is not white (above 32), or end. A byte
// is flagged when it or its sum with 0x5F has the top bit; a carry comes
// only from a byte so flagged, so the flags are exact up to the first.
inline const char* SkipWhite(const char* p, const char* end) {
  constexpr uint64_t kTops = 0x8080808080808080u;
  for (; end - p >= 8; p += 8) {
    const uint64_t word = LoadWord(p);
    const uint64_t above = ((word + 0x5F5F5F5F5F5F5F5Fu) | word) & kTops;
    if (above != 0) return p + std::countr_zero(above) / 8;
  }
  while (p < end && IsWhite(*p)) ++p;
  return p;
}

// As LineEnd, and sets equals to the first "=" before that end, if any;
// each word's "=" flags are exact up to the first, as its line-end flags.
inline const char* LineEndAndEquals(const char* p, const char* end, const char*& equals) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u;
  for (; end - p >= 8; p += 8) {
    const uint64_t word = LoadWord(p);
    const uint64_t cr = word ^ (kOnes * '\r'), lf = word ^ (kOnes * '\n'), eq = word ^ (kOnes * '=');
    const uint64_t ends = (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kTops;
    if (equals == nullptr) {
      const uint64_t signs = (eq - kOnes) & ~eq & kTops;
      if (signs != 0 && (ends == 0 || std::countr_zero(signs) < std::countr_zero(ends)))
        equals = p + std::countr_zero(signs) / 8;
    }
    if (ends != 0) return p + std::countr_zero(ends) / 8;
  }
  for (; p < end && *p != '\r' && *p != '\n'; ++p) {
    if (equals == nullptr && *p == '=') equals = p;
  }
  return p;
}

// A keyed line split at its first "=": the trimmed text before it and the
// trimmed text after it. A key therefore never holds "=".
struct KeyedLine {
  std::string_view key, value;
};
inline KeyedLine SplitKeyed(std::string_view line, size_t equals) {
  return {Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

}  // namespace orv::ini_text

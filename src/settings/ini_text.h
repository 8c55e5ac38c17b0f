#pragma once

// How the settings text is scanned: line ends, white bytes, trimming, the
// kinds of lines. The settings object and orvcheck read a file by these
// rules alone, so that both see the same lines.

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_order.h"
#include "base/word_bytes.h"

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

// The first CR or LF from p on, or end: a word at a time, the bytes below
// 14 (CR and LF among them) are flagged, and the few other such bytes
// (tabs, form feeds) passed over.
inline const char* LineEnd(const char* p, const char* end) {
  while (end - p >= 8) {
    const uint64_t low = base::BytesBelow(LoadWord(p), 14);
    if (low == 0) {
      p += 8;
      continue;
    }
    p += base::FirstFlagged(low);
    if (*p == '\r' || *p == '\n') return p;
    ++p;
  }
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return p;
}

// The first byte from p on that is not white (above 32), or end.
inline const char* SkipWhite(const char* p, const char* end) {
  for (; end - p >= 8; p += 8) {
    const uint64_t above = base::BytesAbove(LoadWord(p), 32);
    if (above != 0) return p + base::FirstFlagged(above);
  }
  while (p < end && IsWhite(*p)) ++p;
  return p;
}

// As LineEnd, and sets equals to the first "=" before that end, if any.
// The line-end flags of CR and of LF, each exact up to its first, together
// are exact up to the first of either.
inline const char* LineEndAndEquals(const char* p, const char* end, const char*& equals) {
  for (; end - p >= 8; p += 8) {
    const uint64_t word = LoadWord(p);
    const uint64_t ends = base::BytesEqual(word, '\r') | base::BytesEqual(word, '\n');
    if (equals == nullptr) {
      const uint64_t signs = base::BytesEqual(word, '=');
      if (signs != 0 && (ends == 0 || base::FirstFlagged(signs) < base::FirstFlagged(ends)))
        equals = p + base::FirstFlagged(signs);
    }
    if (ends != 0) return p + base::FirstFlagged(ends);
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
  assert(equals < line.size() && line[equals] == '=');
  return {Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

}  // namespace orv::ini_text

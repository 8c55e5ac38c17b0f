#pragma once

// How the settings text is scanned: line ends, white bytes, trimming, the
// kinds of lines. The settings object and orvcheck read a file by these
// rules alone, so that both see the same lines.

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The text as it is read: up to its first byte 0.
inline std::string_view UpToFirstZero(std::string_view text) {
  const void* zero = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size());
  return zero == nullptr ? text
                         : text.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - text.data()));
}

// The header rule: a trimmed line is a header when it starts with "[" and
// ends with "]"; its name is the trimmed text between them.
inline bool IsHeader(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}
inline std::string_view HeaderName(std::string_view header) {
  return Trim(header.substr(1, header.size() - 2));
}

// The kind of a trimmed line.
enum class LineKind { Skipped, Header, Entry };
inline LineKind KindOf(std::string_view line) {
  if (line.empty() || line.front() == ';') return LineKind::Skipped;
  if (IsHeader(line)) return LineKind::Header;
  return LineKind::Entry;
}

// Byte for byte equal: names are short, and most differ in length. Up to 8
// bytes in one word, else by words, the last one ending with the text.
inline bool SameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n <= 8) return base::LoadLittle(a.data(), n) == base::LoadLittle(b.data(), n);
  for (size_t i = 0; i + 8 < n; i += 8) {
    if (base::LoadLittle(a.data() + i, 8) != base::LoadLittle(b.data() + i, 8)) return false;
  }
  return base::LoadLittle(a.data() + n - 8, 8) == base::LoadLittle(b.data() + n - 8, 8);
}

// The first CR or LF from p on, or end: a word at a time, the bytes below
// 14 (CR and LF among them) are flagged, and the few other such bytes
// (tabs, form feeds) passed over.
inline const char* LineEnd(const char* p, const char* end) {
  while (end - p >= 8) {
    const uint64_t low = base::BytesBelow(base::LoadLittle(p, 8), 14);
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
    const uint64_t above = base::BytesAbove(base::LoadLittle(p, 8), 32);
    if (above != 0) return p + base::FirstFlagged(above);
  }
  while (p < end && IsWhite(*p)) ++p;
  return p;
}

// Where the line from p ends once the white bytes before lineEnd, its end,
// are taken off; p's own byte must not be white.
inline const char* TrimmedEnd([[maybe_unused]] const char* p, const char* lineEnd) {
  assert(lineEnd > p && !IsWhite(*p));
  while (IsWhite(lineEnd[-1])) --lineEnd;
  return lineEnd;
}

// Whether the line from p, its first byte not white, is a header by the
// header rule, as KindOf tells of it trimmed.
inline bool IsHeaderLineAt(const char* p, const char* end) {
  return *p == '[' && IsHeader(std::string_view(p, static_cast<size_t>(TrimmedEnd(p, LineEnd(p, end)) - p)));
}

// As LineEnd, and sets equals to the first "=" before that end, if any.
// The line-end flags of CR and of LF, each exact up to its first, together
// are exact up to the first of either.
inline const char* LineEndAndEquals(const char* p, const char* end, const char*& equals) {
  for (; end - p >= 8; p += 8) {
    const uint64_t word = base::LoadLittle(p, 8);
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

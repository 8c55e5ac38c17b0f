#pragma once

// The program's character set, Windows-1252, and UTF-8, the other one its
// texts meet: the code points of the code page's bytes and the reading of
// UTF-8 sequences, for the console of POSIX systems and for orvcheck's
// showing of files written in UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::base {

// Code points of the bytes 0x80 to 0x9F; 0 where the code page has no
// character. The bytes 0xA0 to 0xFF are U+00A0 to U+00FF.
inline constexpr uint16_t kWindows1252Controls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code point of a byte; 0 where the code page has no character.
inline uint32_t Windows1252CodePoint(unsigned char c) {
  if (c < 0x80 || c >= 0xA0) return c;
  return kWindows1252Controls[c - 0x80];
}

// The byte of a code point, "?" where the code page lacks it.
inline char Windows1252Byte(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kWindows1252Controls[i] == cp && cp != 0) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// The length of the UTF-8 sequence at i, its code point set in cp; 0 where
// none starts there. An overlong form, a surrogate or a code point past
// U+10FFFF is no character: taken as one, it could hide a byte 0 in a path.
inline size_t Utf8SequenceAt(std::string_view s, size_t i, uint32_t& cp) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  const size_t length = c >= 0xF5 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (length == 0 || i + length > s.size()) return 0;
  cp = length == 4 ? c & 0x07u : length == 3 ? c & 0x0Fu : c & 0x1Fu;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3Fu);
  }
  constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return length;
}

// A UTF-8 text in Windows-1252: "?" for a character the code page lacks,
// and for each byte of what is no UTF-8.
inline std::string Utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t length = Utf8SequenceAt(text, i, cp);
    out += length == 0 ? '?' : Windows1252Byte(cp);
    i += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace orv::base

#include "check/shown.h"

#include <cstdint>

namespace orv::check {
namespace {

bool g_utf8 = false;

// Code points of the Windows-1252 bytes 0x80 to 0x9F; 0 where it has none.
constexpr uint16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char Windows1252Of(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == cp && cp != 0) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// The length of the UTF-8 sequence at i and its code point; 0 when there is
// none (overlong forms, surrogates and code points past U+10FFFF included).
size_t SequenceAt(std::string_view s, size_t i, uint32_t& cp) {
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

}  // namespace

uint32_t CodePointOf(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : c; }

size_t FirstUtf8Sequence(std::string_view text) {
  size_t first = std::string_view::npos;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t length = SequenceAt(text, i, cp);
    if (length == 0) return std::string_view::npos;
    if (length > 1 && first == std::string_view::npos) first = i;
    i += length;
  }
  return first;
}

std::string Utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t length = SequenceAt(text, i, cp);
    out += length == 0 ? '?' : Windows1252Of(cp);
    i += length == 0 ? 1 : length;
  }
  return out;
}

void ShowFileTextAsUtf8(bool utf8) { g_utf8 = utf8; }

std::string Shown(std::string_view fileText) {
  return g_utf8 ? Utf8ToWindows1252(fileText) : std::string(fileText);
}

}  // namespace orv::check

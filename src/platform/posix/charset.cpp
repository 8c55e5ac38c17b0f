#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/user_locale.h"

namespace orv::platform {
namespace {

// Unicode code points of Windows-1252 bytes 0x80 to 0x9F; 0 where the code
// page defines no character. Bytes 0xA0 to 0xFF are U+00A0 to U+00FF.
constexpr uint16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t CodePoint(unsigned char c) {
  if (c < 0x80 || c >= 0xA0) return c;
  return kHighControls[c - 0x80];
}

char FromCodePoint(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == cp && cp != 0) return static_cast<char>(0x80 + i);
  }
  return '?';
}

struct ConsoleBytes {
  unsigned char length;
  char bytes[6];
};

// The console's character set, settled once at start-up so that converting
// the failure report needs no memory and no converter.
struct ConsoleCharset {
  bool utf8 = true;
  ConsoleBytes high[128] = {};         // Windows-1252 byte 0x80 + i in the console's set
  unsigned char fromSystem[128] = {};  // a console byte 0x80 + i in Windows-1252
} g_charset;

char g_separator = '.';

// False when the system lacked the memory for the converter; a character
// set it cannot convert to is no failure, its characters become "?".
bool BuildSingleByteTables(const char* codeset) {
  g_charset.utf8 = false;
  for (int i = 0; i < 128; ++i) {
    g_charset.high[i] = {1, {'?'}};
    g_charset.fromSystem[i] = '?';
  }
  const auto none = reinterpret_cast<iconv_t>(-1);
  iconv_t cd = ::iconv_open(codeset, "WINDOWS-1252");
  if (cd == none && errno != ENOMEM) cd = ::iconv_open(codeset, "WINDOWS-1252");
  if (cd == none) return !MemoryIsShort(errno);
  for (int i = 0; i < 128; ++i) {
    char in = static_cast<char>(0x80 + i);
    char out[sizeof(ConsoleBytes::bytes)];
    char* inPtr = &in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (CodePoint(static_cast<unsigned char>(in)) == 0) continue;
    if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) continue;
    const auto length = static_cast<unsigned char>(outPtr - out);
    if (length == 0) continue;
    g_charset.high[i].length = length;
    std::memcpy(g_charset.high[i].bytes, out, length);
    const auto first = static_cast<unsigned char>(out[0]);
    if (length == 1 && first >= 0x80) g_charset.fromSystem[first - 0x80] = static_cast<unsigned char>(in);
  }
  ::iconv_close(cd);
  return true;
}

}  // namespace

bool ReadUserLocale() {
  // Separate locale objects: the process's own locale stays "C", so nothing
  // else in the program comes to depend on the user's settings.
  g_separator = '.';
  g_charset.utf8 = true;
  bool memoryShort = false;
  locale_t numeric = OpenUserLocale(LC_NUMERIC_MASK, "LC_NUMERIC", memoryShort);
  if (memoryShort) return false;
  if (numeric != static_cast<locale_t>(nullptr)) {
    const char* radix = ::nl_langinfo_l(RADIXCHAR, numeric);
    if (radix != nullptr && std::strlen(radix) == 1) g_separator = radix[0];
    ::freelocale(numeric);
  }
  locale_t ctype = OpenUserLocale(LC_CTYPE_MASK, "LC_CTYPE", memoryShort);
  if (memoryShort) return false;
  if (ctype != static_cast<locale_t>(nullptr)) {
    const char* codeset = ::nl_langinfo_l(CODESET, ctype);
    bool built = true;
    if (codeset != nullptr && std::strcmp(codeset, "UTF-8") != 0 &&
        std::strcmp(codeset, "ANSI_X3.4-1968") != 0)
      built = BuildSingleByteTables(codeset);
    ::freelocale(ctype);
    if (!built) return false;
  }
  return ReadMessagesLocale();
}

char DecimalSeparator() { return g_separator; }

unsigned char UpperCase(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
    return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A:
      return 0x8A;  // š
    case 0x9C:
      return 0x8C;  // œ
    case 0x9E:
      return 0x8E;  // ž
    case 0xFF:
      return 0x9F;  // ÿ
    default:
      return c;
  }
}

bool ConsoleShows(unsigned char c) {
  if (c < 0x80) return true;
  if (g_charset.utf8) return CodePoint(c) != 0;
  const ConsoleBytes& bytes = g_charset.high[c - 0x80];
  return !(bytes.length == 1 && bytes.bytes[0] == '?');
}

size_t EncodeForConsole(const char* text, size_t length, char* out, size_t capacity) {
  size_t n = 0;
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    char bytes[6];
    size_t count = 0;
    if (c < 0x80) {
      bytes[count++] = static_cast<char>(c);
    } else if (!g_charset.utf8) {
      count = g_charset.high[c - 0x80].length;
      std::memcpy(bytes, g_charset.high[c - 0x80].bytes, count);
    } else {
      const uint32_t cp = CodePoint(c);
      if (cp == 0) {
        bytes[count++] = '?';
      } else if (cp < 0x800) {
        bytes[count++] = static_cast<char>(0xC0 | (cp >> 6));
        bytes[count++] = static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        bytes[count++] = static_cast<char>(0xE0 | (cp >> 12));
        bytes[count++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        bytes[count++] = static_cast<char>(0x80 | (cp & 0x3F));
      }
    }
    if (n + count > capacity) break;
    std::memcpy(out + n, bytes, count);
    n += count;
  }
  return n;
}

std::string FromUtf8(std::string_view text) {
  std::string ansi;
  ansi.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // One UTF-8 sequence; anything malformed stands as "?" for one byte.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ansi += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t length = c >= 0xF5 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    uint32_t cp = length == 4 ? c & 0x07u : length == 3 ? c & 0x0Fu : c & 0x1Fu;
    bool valid = length != 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    // An overlong form, a surrogate or a code point past U+10FFFF is no
    // character: taken as one, it could hide a byte 0 in a path.
    constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (cp < kSmallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) valid = false;
    if (valid) {
      ansi += FromCodePoint(cp);
      i += length;
    } else {
      ansi += '?';
      ++i;
    }
  }
  return ansi;
}

std::string FromSystemText(std::string_view text) {
  if (g_charset.utf8) return FromUtf8(text);
  std::string ansi;
  ansi.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    ansi += c < 0x80 ? static_cast<char>(c) : static_cast<char>(g_charset.fromSystem[c - 0x80]);
  }
  return ansi;
}

}  // namespace orv::platform

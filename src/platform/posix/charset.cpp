/*
 * Converts text between Windows-1252 and the console's character set, and keeps the user's decimal
 * separator. ReadUserLocale settles two globals that the other functions only read. For a console
 * that is not UTF-8 it runs iconv once over the upper 128 bytes, so later conversions are plain
 * table lookups. No lock guards the globals, so it must finish before another thread converts.
 */
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>

#include "base/windows1252.h"
#include "platform/platform.h"
#include "platform/posix/user_locale.h"

namespace orv::platform {
namespace {

struct ConsoleBytes {
  unsigned char length;
  char bytes[6];
};

// The console's character set, settled once at start-up so that converting
// the failure report needs no memory and no converter.
struct ConsoleCharset {
  // While this is true the tables below are not read, so their zeros do no harm.
  bool utf8 = true;
  ConsoleBytes high[128] = {};         // Windows-1252 byte 0x80 + i in the console's set
  unsigned char fromSystem[128] = {};  // a console byte 0x80 + i in Windows-1252
} g_charset;

char g_separator = '.';

// False when the system lacked the memory for the converter; a character
// set it cannot convert to is no failure, its characters become "?".
bool BuildSingleByteTables(const char* codeset) {
  g_charset.utf8 = false;
  // Filled before the converter is opened, so that every early return or skipped character below
  // leaves "?" and no entry of length 0.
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
    if (base::Windows1252CodePoint(static_cast<unsigned char>(in)) == 0) continue;
    // The converter is reset on each round, so a failed character cannot affect the next.
    if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) continue;
    const auto length = static_cast<unsigned char>(outPtr - out);
    if (length == 0) continue;
    g_charset.high[i].length = length;
    std::memcpy(g_charset.high[i].bytes, out, length);
    const auto first = static_cast<unsigned char>(out[0]);
    // Only one-byte results can be reversed. With ISO-8859-15 the euro, 0x80, becomes 0xA4, so
    // high[0] holds 0xA4 and fromSystem[0x24] holds 0x80.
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
    // A separator of several bytes does not fit the one char, so "." stays. The text belongs to
    // the locale and is copied before that is freed.
    if (radix != nullptr && std::strlen(radix) == 1) g_separator = radix[0];
    ::freelocale(numeric);
  }
  locale_t ctype = OpenUserLocale(LC_CTYPE_MASK, "LC_CTYPE", memoryShort);
  if (memoryShort) return false;
  if (ctype != static_cast<locale_t>(nullptr)) {
    const char* codeset = ::nl_langinfo_l(CODESET, ctype);
    bool built = true;
    // ANSI_X3.4-1968 is glibc's name for the plain "C" locale's ASCII; it stays on UTF-8, so
    // umlauts are not turned into "?".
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
  // 0xE4 (ä) becomes 0xC4 (Ä). 0xF7 is the division sign, and 0xFF less 0x20 would be ß, so ÿ has
  // its own case below.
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
  if (g_charset.utf8) return base::Windows1252CodePoint(c) != 0;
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
      // Windows-1252 has no character above U+FFFF, so three bytes suffice: ä, U+00E4, gives C3
      // A4, and the euro, U+20AC, gives E2 82 AC.
      const uint32_t cp = base::Windows1252CodePoint(c);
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
    // Stops before a character that does not fit whole: "a€" with capacity 3 gives one byte.
    if (n + count > capacity) break;
    std::memcpy(out + n, bytes, count);
    n += count;
  }
  return n;
}

std::string FromSystemText(std::string_view text) {
  if (g_charset.utf8) return base::Utf8ToWindows1252(text);
  std::string ansi;
  ansi.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Each byte is looked up alone, so the result is as long as the input.
    ansi += c < 0x80 ? static_cast<char>(c) : static_cast<char>(g_charset.fromSystem[c - 0x80]);
  }
  return ansi;
}

}  // namespace orv::platform

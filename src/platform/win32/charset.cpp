#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace orv::platform {
namespace {

char g_separator = '.';

// The ANSI code page's own upper-case mapping, taken once for all 256
// bytes, so that matching names costs no system call.
struct CapitalTable {
  unsigned char map[256];
  CapitalTable() {
    char bytes[256];
    for (int c = 0; c < 256; ++c) bytes[c] = static_cast<char>(c);
    ::CharUpperBuffA(bytes, sizeof bytes);
    std::memcpy(map, bytes, sizeof map);
  }
};

const CapitalTable& Capitals() {
  static const CapitalTable table;
  return table;
}

// CharToOemBuffA's mapping of every byte, taken at start-up, so that the
// report needs no memory: the conversion itself takes some from the
// process's heap. An ANSI code page of two-byte characters cannot be mapped
// byte by byte; there the report is converted as a whole when it is made.
struct OemTable {
  bool byteForByte = false;
  unsigned char map[256];
  OemTable() {
    char bytes[256];
    for (int c = 0; c < 256; ++c) bytes[c] = static_cast<char>(c);
    CPINFO ansi;
    byteForByte =
        ::GetCPInfo(CP_ACP, &ansi) && ansi.MaxCharSize == 1 && ::CharToOemBuffA(bytes, bytes, sizeof bytes);
    std::memcpy(map, bytes, sizeof map);
  }
};

const OemTable& Oem() {
  static const OemTable table;
  return table;
}

}  // namespace

bool ReadUserLocale() {
  g_separator = '.';
  Capitals();
  Oem();
  // Room for a longer symbol, so that one is told from a missing one.
  char symbol[8];
  const int length = ::GetLocaleInfoA(::GetThreadLocale(), LOCALE_SDECIMAL, symbol, sizeof symbol);
  if (length == 0) {
    const DWORD error = ::GetLastError();
    return error != ERROR_NOT_ENOUGH_MEMORY && error != ERROR_OUTOFMEMORY;
  }
  if (length == 2) g_separator = symbol[0];  // one character and its end mark
  return true;
}

char DecimalSeparator() { return g_separator; }

unsigned char UpperCase(unsigned char c) { return Capitals().map[c]; }

// The conversion gives "?" for a character the OEM code page lacks; a code
// page of two-byte characters is taken to have them all.
bool ConsoleShows(unsigned char c) {
  const OemTable& oem = Oem();
  return c == '?' || !oem.byteForByte || oem.map[c] != '?';
}

size_t EncodeForConsole(const char* text, size_t length, char* out, size_t capacity) {
  // The OEM text is as long as the ANSI text, so it is converted in place in
  // the caller's buffer. If the conversion fails, the ANSI bytes stand.
  const size_t count = length < capacity ? length : capacity;
  std::memcpy(out, text, count);
  const OemTable& oem = Oem();
  if (oem.byteForByte) {
    for (size_t i = 0; i < count; ++i)
      out[i] = static_cast<char>(oem.map[static_cast<unsigned char>(out[i])]);
  } else if (count > 0) {
    ::CharToOemBuffA(out, out, static_cast<DWORD>(count));
  }
  return count;
}

// Paths and the system's texts already come in the ANSI code page.
std::string FromSystemText(std::string_view text) { return std::string(text); }

}  // namespace orv::platform

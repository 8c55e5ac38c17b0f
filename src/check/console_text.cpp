/*
 * Rewrites Windows-1252 text for a console with fewer characters: bytes from 0x80 up that the
 * caller's predicate rejects become a German name or their hexadecimal code point.
 */
#include "check/console_text.h"

#include <cstdio>

#include "base/windows1252.h"

namespace orv::check {
namespace {

// The names of the characters a German text is most likely to hold.
std::string StandIn(unsigned char c) {
  switch (base::Windows1252CodePoint(c)) {
    case 0x20AC:
      return "<Euro-Zeichen>";
    case 0x2013:
      return "<Gedankenstrich>";
    case 0x2014:
      return "<langer Gedankenstrich>";
    case 0x201E:
    case 0x201A:
      return "<Anf\xFChrungszeichen unten>";
    case 0x201C:
    case 0x201D:
    case 0x2018:
    case 0x2019:
      return "<Anf\xFChrungszeichen oben>";
    case 0x2026:
      return "...";
    default:
      break;
  }
  char name[16];
  // Even eight hex digits would take 13 bytes with the terminator, so 16 are enough.
  std::snprintf(name, sizeof name, "<U+%04X>", static_cast<unsigned>(base::Windows1252CodePoint(c)));
  return name;
}

}  // namespace

std::string ForConsole(std::string_view text, bool (*shows)(unsigned char c)) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, 0x80 would be negative and pass the ASCII test below.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 || shows(byte))
      out += c;
    else
      out += StandIn(byte);
  }
  return out;
}

}  // namespace orv::check

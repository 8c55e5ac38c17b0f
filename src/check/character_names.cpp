/*
 * Turns a code point into German words for the check's messages. CharacterName goes from the
 * particular to the general: two fixed names, the table, the control characters, then whatever can
 * be shown as a Windows-1252 byte, and last the bare code. That order matters, because the later
 * ranges also match characters named earlier. No state is kept between calls.
 */
#include "check/character_names.h"

namespace orv::check {
namespace {

struct Named {
  uint32_t codePoint;
  const char* name;
};

// Characters that come into amounts from spreadsheets, phones and word
// processors, and that look like a blank, a quote or a minus.
constexpr Named kNames[] = {
    {0x0022, "Anf\xFChrungszeichen \""},
    {0x0027, "Apostroph '"},
    {0x00A0, "gesch\xFCtztes Leerzeichen"},
    {0x00AB, "Anf\xFChrungszeichen \xAB"},
    {0x00BB, "Anf\xFChrungszeichen \xBB"},
    {0x00AD, "weiches Trennzeichen"},
    {0x2007, "Ziffernleerzeichen"},
    {0x2009, "schmales Leerzeichen"},
    {0x200B, "Leerzeichen ohne Breite"},
    {0x2010, "Bindestrich"},
    {0x2013, "Halbgeviertstrich \x96"},
    {0x2014, "Geviertstrich \x97"},
    {0x2018, "typografisches Anf\xFChrungszeichen \x91"},
    {0x2019, "typografischer Apostroph \x92"},
    {0x201A, "typografisches Anf\xFChrungszeichen \x82"},
    {0x201C, "typografisches Anf\xFChrungszeichen \x93"},
    {0x201D, "typografisches Anf\xFChrungszeichen \x94"},
    {0x201E, "typografisches Anf\xFChrungszeichen \x84"},
    {0x202F, "schmales gesch\xFCtztes Leerzeichen"},
    {0x2212, "Minuszeichen"},
    {0xFEFF, "unsichtbares Zeichen (Byte-Order-Mark)"},
};

char HexDigit(uint32_t v) { return "0123456789ABCDEF"[v & 0xF]; }

}  // namespace

std::string CodePointText(uint32_t codePoint) {
  std::string text = "U+";
  // At least four digits, more only when needed: 0xA0 gives U+00A0, 0x1F600 gives U+1F600.
  const int digits = codePoint > 0xFFFF ? (codePoint > 0xFFFFF ? 6 : 5) : 4;
  // Goes from the highest digit down; HexDigit masks the shifted value to its low four bits.
  for (int i = digits - 1; i >= 0; --i) text += HexDigit(codePoint >> (4 * i));
  return text;
}

std::string CharacterName(uint32_t codePoint) {
  const std::string code = CodePointText(codePoint);
  if (codePoint == 0x0009) return "Tabulator";
  if (codePoint == 0x0020) return "Leerzeichen";
  for (const Named& named : kNames) {
    if (named.codePoint == codePoint) return std::string(named.name) + " (" + code + ")";
  }
  // The range from 0x80 must be caught before the cast below, where Windows-1252 has other
  // characters: 0x80 would appear as the euro sign.
  if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) return "Steuerzeichen (" + code + ")";
  if (codePoint == 0xFFFD) return "Byte, das kein Zeichen ist";
  // Printable Latin-1 characters are the same bytes in Windows-1252.
  if (codePoint > 0x20 && codePoint <= 0xFF)
    return "Zeichen '" + std::string(1, static_cast<char>(codePoint)) + "' (" + code + ")";
  return "Zeichen " + code;
}

}  // namespace orv::check

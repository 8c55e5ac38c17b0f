#pragma once

// The Windows-1252 code page as its published mapping lists it, the
// characters written out: a statement of the code page apart from the
// program's own table, which the tests hold that table against. The
// compiler reads each character from this file's UTF-8.

#include <string>

namespace orv::testing {

struct CodePageCharacter {
  unsigned char byte;
  char16_t character;
};

// Bytes below 0x80 are ASCII. The five bytes 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D have no character. U+00A0 is the no-break space, U+00AD the soft
// hyphen.
inline constexpr CodePageCharacter kWindows1252High[] = {
    {0x80, u'€'}, {0x82, u'‚'}, {0x83, u'ƒ'}, {0x84, u'„'},      {0x85, u'…'},      {0x86, u'†'},
    {0x87, u'‡'}, {0x88, u'ˆ'}, {0x89, u'‰'}, {0x8A, u'Š'},      {0x8B, u'‹'},      {0x8C, u'Œ'},
    {0x8E, u'Ž'}, {0x91, u'‘'}, {0x92, u'’'}, {0x93, u'“'},      {0x94, u'”'},      {0x95, u'•'},
    {0x96, u'–'}, {0x97, u'—'}, {0x98, u'˜'}, {0x99, u'™'},      {0x9A, u'š'},      {0x9B, u'›'},
    {0x9C, u'œ'}, {0x9E, u'ž'}, {0x9F, u'Ÿ'}, {0xA0, u'\u00A0'}, {0xA1, u'¡'},      {0xA2, u'¢'},
    {0xA3, u'£'}, {0xA4, u'¤'}, {0xA5, u'¥'}, {0xA6, u'¦'},      {0xA7, u'§'},      {0xA8, u'¨'},
    {0xA9, u'©'}, {0xAA, u'ª'}, {0xAB, u'«'}, {0xAC, u'¬'},      {0xAD, u'\u00AD'}, {0xAE, u'®'},
    {0xAF, u'¯'}, {0xB0, u'°'}, {0xB1, u'±'}, {0xB2, u'²'},      {0xB3, u'³'},      {0xB4, u'´'},
    {0xB5, u'µ'}, {0xB6, u'¶'}, {0xB7, u'·'}, {0xB8, u'¸'},      {0xB9, u'¹'},      {0xBA, u'º'},
    {0xBB, u'»'}, {0xBC, u'¼'}, {0xBD, u'½'}, {0xBE, u'¾'},      {0xBF, u'¿'},      {0xC0, u'À'},
    {0xC1, u'Á'}, {0xC2, u'Â'}, {0xC3, u'Ã'}, {0xC4, u'Ä'},      {0xC5, u'Å'},      {0xC6, u'Æ'},
    {0xC7, u'Ç'}, {0xC8, u'È'}, {0xC9, u'É'}, {0xCA, u'Ê'},      {0xCB, u'Ë'},      {0xCC, u'Ì'},
    {0xCD, u'Í'}, {0xCE, u'Î'}, {0xCF, u'Ï'}, {0xD0, u'Ð'},      {0xD1, u'Ñ'},      {0xD2, u'Ò'},
    {0xD3, u'Ó'}, {0xD4, u'Ô'}, {0xD5, u'Õ'}, {0xD6, u'Ö'},      {0xD7, u'×'},      {0xD8, u'Ø'},
    {0xD9, u'Ù'}, {0xDA, u'Ú'}, {0xDB, u'Û'}, {0xDC, u'Ü'},      {0xDD, u'Ý'},      {0xDE, u'Þ'},
    {0xDF, u'ß'}, {0xE0, u'à'}, {0xE1, u'á'}, {0xE2, u'â'},      {0xE3, u'ã'},      {0xE4, u'ä'},
    {0xE5, u'å'}, {0xE6, u'æ'}, {0xE7, u'ç'}, {0xE8, u'è'},      {0xE9, u'é'},      {0xEA, u'ê'},
    {0xEB, u'ë'}, {0xEC, u'ì'}, {0xED, u'í'}, {0xEE, u'î'},      {0xEF, u'ï'},      {0xF0, u'ð'},
    {0xF1, u'ñ'}, {0xF2, u'ò'}, {0xF3, u'ó'}, {0xF4, u'ô'},      {0xF5, u'õ'},      {0xF6, u'ö'},
    {0xF7, u'÷'}, {0xF8, u'ø'}, {0xF9, u'ù'}, {0xFA, u'ú'},      {0xFB, u'û'},      {0xFC, u'ü'},
    {0xFD, u'ý'}, {0xFE, u'þ'}, {0xFF, u'ÿ'},
};

// The character of a byte, 0 where the code page has none.
constexpr char16_t CharacterOf(unsigned char byte) {
  if (byte < 0x80) return byte;
  for (const CodePageCharacter& c : kWindows1252High) {
    if (c.byte == byte) return c.character;
  }
  return 0;
}

// The byte of a character, -1 where the code page lacks it.
constexpr int ByteOf(char16_t character) {
  if (character < 0x80) return character;
  for (const CodePageCharacter& c : kWindows1252High) {
    if (c.character == character) return c.byte;
  }
  return -1;
}

// The UTF-8 bytes of a character of the basic plane.
inline std::string Utf8Of(char16_t c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (c < 0x800) return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
  return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          static_cast<char>(0x80 | (c & 0x3F))};
}

// The pairs of a small letter and its capital that are both in the code
// page; every other byte is its own capital (ß, µ, ƒ and ÷ among them).
struct LetterPair {
  char16_t small, capital;
};
inline constexpr LetterPair kLetterPairs[] = {
    {u'a', u'A'}, {u'b', u'B'}, {u'c', u'C'}, {u'd', u'D'}, {u'e', u'E'}, {u'f', u'F'}, {u'g', u'G'},
    {u'h', u'H'}, {u'i', u'I'}, {u'j', u'J'}, {u'k', u'K'}, {u'l', u'L'}, {u'm', u'M'}, {u'n', u'N'},
    {u'o', u'O'}, {u'p', u'P'}, {u'q', u'Q'}, {u'r', u'R'}, {u's', u'S'}, {u't', u'T'}, {u'u', u'U'},
    {u'v', u'V'}, {u'w', u'W'}, {u'x', u'X'}, {u'y', u'Y'}, {u'z', u'Z'}, {u'š', u'Š'}, {u'œ', u'Œ'},
    {u'ž', u'Ž'}, {u'ÿ', u'Ÿ'}, {u'à', u'À'}, {u'á', u'Á'}, {u'â', u'Â'}, {u'ã', u'Ã'}, {u'ä', u'Ä'},
    {u'å', u'Å'}, {u'æ', u'Æ'}, {u'ç', u'Ç'}, {u'è', u'È'}, {u'é', u'É'}, {u'ê', u'Ê'}, {u'ë', u'Ë'},
    {u'ì', u'Ì'}, {u'í', u'Í'}, {u'î', u'Î'}, {u'ï', u'Ï'}, {u'ð', u'Ð'}, {u'ñ', u'Ñ'}, {u'ò', u'Ò'},
    {u'ó', u'Ó'}, {u'ô', u'Ô'}, {u'õ', u'Õ'}, {u'ö', u'Ö'}, {u'ø', u'Ø'}, {u'ù', u'Ù'}, {u'ú', u'Ú'},
    {u'û', u'Û'}, {u'ü', u'Ü'}, {u'ý', u'Ý'}, {u'þ', u'Þ'},
};

}  // namespace orv::testing

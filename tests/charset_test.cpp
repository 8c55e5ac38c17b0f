#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "support/locale_scope.h"
#include "support/windows1252_characters.h"

namespace orv {
namespace {

std::string Encode(const std::string& ansi) {
  char out[64];
  return std::string(out, platform::EncodeForConsole(ansi.data(), ansi.size(), out, sizeof out));
}

TEST(ConsoleCharset, Windows1252InTheConsolesSet) {
  const struct {
    const char* locale;
    std::string ansi;
    std::string console;
  } cases[] = {
      {"C", "g\xFCltig", "g\xC3\xBCltig"},
      {"C", "\x80 \x8A \x9F \xDF", "\xE2\x82\xAC \xC5\xA0 \xC5\xB8 \xC3\x9F"},
      {"C", "\x81\x8D\x8F\x90\x9D", "?????"},  // no character in the code page
      {"de_DE.UTF-8", "\xF6", "\xC3\xB6"},
      {"de_DE.ISO-8859-1", "g\xFCltig \xDF", "g\xFCltig \xDF"},
      {"de_DE.ISO-8859-1", "\x80\x8A", "??"},  // the euro sign and S caron are not Latin-1
  };
  for (const auto& c : cases) {
    testing::LocaleScope scope(c.locale);
    EXPECT_EQ(Encode(c.ansi), c.console) << c.locale << " " << c.ansi;
  }
}

// A UTF-8 console shows each byte of the code page as its character, and
// a system text in UTF-8 comes back as that byte.
TEST(ConsoleCharset, EveryByteOnAUtf8Console) {
  testing::LocaleScope scope("C");
  for (int b = 0x80; b < 256; ++b) {
    const char16_t character = testing::CharacterOf(static_cast<unsigned char>(b));
    const std::string ansi(1, static_cast<char>(b));
    EXPECT_EQ(Encode(ansi), character == 0 ? "?" : testing::Utf8Of(character)) << std::hex << b;
    if (character != 0) {
      EXPECT_EQ(platform::FromSystemText(testing::Utf8Of(character)), ansi) << std::hex << b;
    }
  }
}

TEST(ConsoleCharset, SystemTextInWindows1252) {
  const struct {
    const char* locale;
    std::string system;
    std::string ansi;
  } cases[] = {
      {"C", "/home/j\xC3\xBCrgen/\xE2\x82\xAC", "/home/j\xFCrgen/\x80"},
      {"C", "bad \xC3 byte \xFF", "bad ? byte ?"},
      {"C", "\xE4\xB8\xAD", "?"},              // no such character in the code page
      {"C", "\xF0\x9F\x98\x80!", "?!"},        // four bytes, one character
      {"C", "ab\xE2\x82", "ab??"},             // cut short by the end of the text
      {"C", "\xE2\x41\x42\x43", "?ABC"},       // a lead byte without its continuation
      {"C", "\x80\xC0\x80x", "???x"},          // continuation bytes alone, an overlong lead
      {"C", "\xF0\x80\x80\x80x", "????x"},     // an overlong byte 0
      {"C", "\xE0\x81\x81", "???"},            // an overlong "A"
      {"C", "\xF8\x80\x80\x80\x80", "?????"},  // a five-byte lead
      {"C", "\xED\xA0\x80", "???"},            // a surrogate
      {"C", "\xF4\x90\x80\x80", "????"},       // past U+10FFFF
      {"de_DE.ISO-8859-1", "j\xFCrgen", "j\xFCrgen"},
  };
  for (const auto& c : cases) {
    testing::LocaleScope scope(c.locale);
    EXPECT_EQ(platform::FromSystemText(c.system), c.ansi) << c.locale << " " << c.system;
  }
}

TEST(ConsoleCharset, TheDecimalSeparatorOfTheLocale) {
  const struct {
    const char* locale;
    char separator;
  } cases[] = {{"C", '.'}, {"de_DE.UTF-8", ','}, {"de_DE.ISO-8859-1", ','}, {"xx_NOWHERE", '.'}};
  for (const auto& c : cases) {
    testing::LocaleScope scope(c.locale);
    EXPECT_EQ(platform::DecimalSeparator(), c.separator) << c.locale;
  }
}

}  // namespace
}  // namespace orv

/*
 * Checks how ForConsole replaces characters of a Windows-1252 text that a console cannot show. A
 * predicate passed in decides which bytes can be shown, so no real console is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "check/console_text.h"

namespace orv::check {
namespace {

// It refuses every byte, yet "plain ? text" below comes back unchanged: ASCII is kept whatever the
// predicate says.
bool ShowsNothingHigh(unsigned char) { return false; }
bool ShowsAll(unsigned char) { return true; }
// As code page 850, which has the umlauts but not the euro sign.
bool ShowsLatin(unsigned char c) { return c >= 0xA0; }

// Common punctuation gets a German name or plain dots, the rest its code point: \x8C becomes
// <U+0152>. \x81 has no character and gives <U+0000>.
TEST(ForConsole, NamesEachCharacterTheConsoleLacks) {
  const struct {
    std::string text;
    bool (*shows)(unsigned char);
    std::string written;
  } cases[] = {
      {"Summe=\x80 12", ShowsLatin, "Summe=<Euro-Zeichen> 12"},
      {"f\xFCr \x80", ShowsLatin, "f\xFCr <Euro-Zeichen>"},
      {"\x96"
       "5",
       ShowsLatin, "<Gedankenstrich>5"},
      {"\x97", ShowsLatin, "<langer Gedankenstrich>"},
      {"\x84"
       "1\x93",
       ShowsLatin, "<Anf\xFChrungszeichen unten>1<Anf\xFChrungszeichen oben>"},
      {"\x91\x92\x94\x82", ShowsLatin,
       "<Anf\xFChrungszeichen oben><Anf\xFChrungszeichen oben><Anf\xFChrungszeichen "
       "oben><Anf\xFChrungszeichen "
       "unten>"},
      {"Weiter \x85", ShowsLatin, "Weiter ..."},
      {"\x8C\x9C\x99", ShowsLatin, "<U+0152><U+0153><U+2122>"},
      {"\xA0", ShowsNothingHigh, "<U+00A0>"},
      {"\xFF", ShowsNothingHigh, "<U+00FF>"},
      {"\x81", ShowsNothingHigh, "<U+0000>"},
      {"\x80\xFC", ShowsAll, "\x80\xFC"},
      {"plain ? text", ShowsNothingHigh, "plain ? text"},
  };
  for (const auto& c : cases) EXPECT_EQ(ForConsole(c.text, c.shows), c.written) << c.text;
}

}  // namespace
}  // namespace orv::check

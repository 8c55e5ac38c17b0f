/*
 * Checks how amounts written in unusual ways are read, which marks explain each reading, and which
 * spelling is suggested instead. One table of cases drives two tests: the first compares kinds,
 * marks and the German advice text, the second parses each suggestion back with the settings
 * file's own number parser and compares it with the amount meant. A third test pins down which
 * readings count as unambiguous, and a last one feeds in random texts and checks only that
 * suggestions parse and keep their digits. The display encoding for file text is a setting outside
 * the reading, so it has to be set before the advice is built.
 */
#include "check/amount_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "check/catalog.h"
#include "check/shown.h"
#include "settings/real_number.h"

namespace orv {
namespace {

using check::AmountReading;
using check::MarkKind;
using Kind = AmountReading::Kind;

// One value text and what is expected of it. A new case needs all fields to agree: as many entries
// in meant as the kind has amounts, the marks in the order the reader gives them, and the advice
// in full. The text ends at its first zero byte, so a zero byte can't be tested through this
// table.
struct Case {
  const char* text;
  // The same text can give different marks under each separator: 4.085,14 has only grouping with
  // ',' in use, but with '.' it also has the other decimal separator, and the suggestion becomes
  // 4085.14.
  char separator;
  // Decides how bytes above 0x7F form characters. A no-break space is the two bytes C2 A0 when
  // this is set and the single byte A0 when it isn't; the table has a case for both, with the same
  // advice.
  bool utf8;
  // Reads stands for a text that already is a number with the separator in use, such as 3130,47
  // with ','. None stands for one that gets no amount, mark or advice, such as 1,2,3 or 1E5000.
  // Unexpected has a mark and advice but no amount.
  Kind kind;
  // For Kind::Two the reading with the separator as grouping comes first: 4.085 with ',' in use
  // gives 4085 and then 4.085. The list stays empty for Unexpected, None and Reads.
  std::vector<double> meant;  // the amount of each reading, in order
  // Compared as a whole list, so order and repeats count: a text in typographic quotes expects
  // InvisibleOrQuote twice. The order is not that of the text: in 4085,14 style cases with a wrong
  // separator and a trailing minus, and in (4.085,14 with a currency sign), the parentheses come
  // before grouping and currency.
  std::vector<MarkKind> marks;
  // Written in Windows-1252 even when the text is UTF-8. A character the code page lacks appears
  // as '?', as U+202F does in 1?234?567,5. Positions count characters from 1, not bytes: the
  // closing quote after 3354,48 is at 9 in both encodings. Empty for Reads and None.
  const char* advice;  // the cause and the advice as orvcheck writes them
};

// In Windows-1252 unless utf8 is set, as the file's bytes stand.
const Case kCases[] = {
    {"573,17-",
     ',',
     false,
     Kind::One,
     {-573.17},
     {MarkKind::TrailingMinus},
     "(Minus hinter der Zahl): schreiben Sie -573,17 statt 573,17-"},
    {"573.17-",
     ',',
     false,
     Kind::One,
     {-573.17},
     {MarkKind::OtherSeparator, MarkKind::TrailingMinus},
     "(Dezimaltrennzeichen '.' statt ',', Minus hinter der Zahl): schreiben Sie -573,17 statt 573.17-"},
    {"573,17-",
     '.',
     false,
     Kind::One,
     {-573.17},
     {MarkKind::OtherSeparator, MarkKind::TrailingMinus},
     "(Dezimaltrennzeichen ',' statt '.', Minus hinter der Zahl): schreiben Sie -573.17 statt 573,17-"},
    {"(4085,14)",
     ',',
     false,
     Kind::One,
     {-4085.14},
     {MarkKind::Parentheses},
     "(Klammern um die Zahl): schreiben Sie -4085,14 statt (4085,14)"},
    {"(4.085,14 \x80)",
     ',',
     false,
     Kind::One,
     {-4085.14},
     {MarkKind::Parentheses, MarkKind::Grouping, MarkKind::Currency},
     "(Klammern um die Zahl, Tausendertrennzeichen '.', W\xE4hrungszeichen '\x80'): schreiben Sie -4085,14 "
     "statt (4.085,14 \x80)"},
    {"4.085",
     ',',
     false,
     Kind::Two,
     {4085, 4.085},
     {MarkKind::EitherSeparator},
     "('.' kann Dezimal- oder Tausendertrennzeichen sein): schreiben Sie 4085 oder 4,085 statt 4.085, je "
     "nachdem, welcher Betrag gemeint ist"},
    {"1.234",
     ',',
     false,
     Kind::Two,
     {1234, 1.234},
     {MarkKind::EitherSeparator},
     "('.' kann Dezimal- oder Tausendertrennzeichen sein): schreiben Sie 1234 oder 1,234 statt 1.234, je "
     "nachdem, welcher Betrag gemeint ist"},
    {"-1,234",
     '.',
     false,
     Kind::Two,
     {-1234, -1.234},
     {MarkKind::EitherSeparator},
     "(',' kann Dezimal- oder Tausendertrennzeichen sein): schreiben Sie -1234 oder -1.234 statt -1,234, je "
     "nachdem, welcher Betrag gemeint ist"},
    {"0.085",
     ',',
     false,
     Kind::One,
     {0.085},
     {MarkKind::OtherSeparator},
     "(Dezimaltrennzeichen '.' statt ','): schreiben Sie 0,085 statt 0.085"},
    {"4085.14",
     ',',
     false,
     Kind::One,
     {4085.14},
     {MarkKind::OtherSeparator},
     "(Dezimaltrennzeichen '.' statt ','): schreiben Sie 4085,14 statt 4085.14"},
    {"3130,47",
     '.',
     false,
     Kind::One,
     {3130.47},
     {MarkKind::OtherSeparator},
     "(Dezimaltrennzeichen ',' statt '.'): schreiben Sie 3130.47 statt 3130,47"},
    {"1.5E3",
     ',',
     false,
     Kind::One,
     {1500},
     {MarkKind::OtherSeparator},
     "(Dezimaltrennzeichen '.' statt ','): schreiben Sie 1,5E3 statt 1.5E3"},
    {"1.234.567",
     ',',
     false,
     Kind::One,
     {1234567},
     {MarkKind::Grouping},
     "(Tausendertrennzeichen '.'): schreiben Sie 1234567 statt 1.234.567"},
    {"1,234,567",
     ',',
     false,
     Kind::One,
     {1234567},
     {MarkKind::Grouping},
     "(Tausendertrennzeichen ','): schreiben Sie 1234567 statt 1,234,567"},
    {"4.085,14",
     ',',
     false,
     Kind::One,
     {4085.14},
     {MarkKind::Grouping},
     "(Tausendertrennzeichen '.'): schreiben Sie 4085,14 statt 4.085,14"},
    {"4.085,14",
     '.',
     false,
     Kind::One,
     {4085.14},
     {MarkKind::Grouping, MarkKind::OtherSeparator},
     "(Tausendertrennzeichen '.', Dezimaltrennzeichen ',' statt '.'): schreiben Sie 4085.14 statt 4.085,14"},
    {"1,234.5",
     ',',
     false,
     Kind::One,
     {1234.5},
     {MarkKind::Grouping, MarkKind::OtherSeparator},
     "(Tausendertrennzeichen ',', Dezimaltrennzeichen '.' statt ','): schreiben Sie 1234,5 statt 1,234.5"},
    {"4\xC2\xA0"
     "085,14",
     ',',
     true,
     Kind::One,
     {4085.14},
     {MarkKind::Grouping},
     "(gesch\xFCtztes Leerzeichen (U+00A0) als Tausendertrennzeichen an Stelle 2): schreiben Sie 4085,14 "
     "statt "
     "4\xA0"
     "085,14"},
    {"4\xA0"
     "085,14",
     ',',
     false,
     Kind::One,
     {4085.14},
     {MarkKind::Grouping},
     "(gesch\xFCtztes Leerzeichen (U+00A0) als Tausendertrennzeichen an Stelle 2): schreiben Sie 4085,14 "
     "statt "
     "4\xA0"
     "085,14"},
    {"1\xE2\x80\xAF"
     "234\xE2\x80\xAF"
     "567,5",
     ',',
     true,
     Kind::One,
     {1234567.5},
     {MarkKind::Grouping},
     "(schmales gesch\xFCtztes Leerzeichen (U+202F) als Tausendertrennzeichen an Stelle 2): schreiben Sie "
     "1234567,5 statt 1?234?567,5"},
    {"1 234,5",
     ',',
     false,
     Kind::One,
     {1234.5},
     {MarkKind::Grouping},
     "(Leerzeichen als Tausendertrennzeichen an Stelle 2): schreiben Sie 1234,5 statt 1 234,5"},
    {"1'234.50",
     '.',
     false,
     Kind::One,
     {1234.5},
     {MarkKind::Grouping},
     "(Apostroph ' (U+0027) als Tausendertrennzeichen an Stelle 2): schreiben Sie 1234.50 statt 1'234.50"},
    // The Swiss apostrophe as a word processor writes it, and the narrow
    // blanks of typesetting: thousands separators like the plain ones.
    {"1\xE2\x80\x99"
     "234.50",
     '.',
     true,
     Kind::One,
     {1234.5},
     {MarkKind::Grouping},
     "(typografischer Apostroph \x92 (U+2019) als Tausendertrennzeichen an Stelle 2): schreiben Sie 1234.50 "
     "statt 1\x92"
     "234.50"},
    {"1\xE2\x80\x89"
     "234,5",
     ',',
     true,
     Kind::One,
     {1234.5},
     {MarkKind::Grouping},
     "(schmales Leerzeichen (U+2009) als Tausendertrennzeichen an Stelle 2): schreiben Sie 1234,5 statt "
     "1?234,5"},
    {"1\xE2\x80\x87"
     "234\xE2\x80\x87"
     "567,5",
     ',',
     true,
     Kind::One,
     {1234567.5},
     {MarkKind::Grouping},
     "(Ziffernleerzeichen (U+2007) als Tausendertrennzeichen an Stelle 2): schreiben Sie 1234567,5 statt "
     "1?234?567,5"},
    {"722,60\xC2\xA0",
     ',',
     true,
     Kind::One,
     {722.6},
     {MarkKind::InvisibleOrQuote},
     "(gesch\xFCtztes Leerzeichen (U+00A0) an Stelle 7): schreiben Sie 722,60 statt 722,60\xA0 (ohne das "
     "Zeichen)"},
    {"\xE2\x80\x9E"
     "3354,48\xE2\x80\x9C",
     ',',
     true,
     Kind::One,
     {3354.48},
     {MarkKind::InvisibleOrQuote, MarkKind::InvisibleOrQuote},
     "(typografisches Anf\xFChrungszeichen \x84 (U+201E) an Stelle 1, typografisches Anf\xFChrungszeichen "
     "\x93 "
     "(U+201C) an Stelle 9): schreiben Sie 3354,48 statt \x84"
     "3354,48\x93 (ohne die Zeichen)"},
    {"\x84"
     "3354,48\x93",
     ',',
     false,
     Kind::One,
     {3354.48},
     {MarkKind::InvisibleOrQuote, MarkKind::InvisibleOrQuote},
     "(typografisches Anf\xFChrungszeichen \x84 (U+201E) an Stelle 1, typografisches Anf\xFChrungszeichen "
     "\x93 "
     "(U+201C) an Stelle 9): schreiben Sie 3354,48 statt \x84"
     "3354,48\x93 (ohne die Zeichen)"},
    {"12,5 \x80",
     ',',
     false,
     Kind::One,
     {12.5},
     {MarkKind::Currency},
     "(W\xE4hrungszeichen '\x80'): schreiben Sie 12,5 statt 12,5 \x80"},
    {"\xE2\x82\xAC-12,5",
     ',',
     true,
     Kind::One,
     {-12.5},
     {MarkKind::Currency},
     "(W\xE4hrungszeichen '\x80'): schreiben Sie -12,5 statt \x80-12,5"},
    {"EUR 12",
     '.',
     false,
     Kind::One,
     {12},
     {MarkKind::Currency},
     "(W\xE4hrungsangabe 'EUR'): schreiben Sie 12 statt EUR 12"},
    {"-12,50 eur",
     ',',
     false,
     Kind::One,
     {-12.5},
     {MarkKind::Currency},
     "(W\xE4hrungsangabe 'eur'): schreiben Sie -12,50 statt -12,50 eur"},
    {"12,5 kg",
     ',',
     false,
     Kind::One,
     {12.5},
     {MarkKind::Text},
     "(Text nach der Zahl: 'kg'): schreiben Sie 12,5 statt 12,5 kg"},
    {"- 12,50",
     ',',
     false,
     Kind::One,
     {-12.5},
     {MarkKind::InvisibleOrQuote},
     "(Leerzeichen an Stelle 2): schreiben Sie -12,50 statt - 12,50 (ohne das Zeichen)"},
    {"12 kg",
     ',',
     false,
     Kind::One,
     {12},
     {MarkKind::Text},
     "(Text nach der Zahl: 'kg'): schreiben Sie 12 statt 12 kg"},
    {"12\t5",
     ',',
     false,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Tabulator an Stelle 3): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die Zahl ohne "
     "es"},
    {"12 5",
     ',',
     false,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Leerzeichen an Stelle 3): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die Zahl ohne "
     "es"},
    {"4 08,14",
     ',',
     true,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Leerzeichen an Stelle 2): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die Zahl ohne "
     "es"},
    {"12,5%",
     ',',
     false,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Zeichen '%' (U+0025) an Stelle 5): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die "
     "Zahl ohne es"},
    {"\xE2\x88\x92"
     "5,5",
     ',',
     true,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Minuszeichen (U+2212) an Stelle 1): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die "
     "Zahl ohne es"},
    {"--5",
     ',',
     false,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Zeichen '-' (U+002D) an Stelle 2): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die "
     "Zahl ohne es"},
    // Characters without a name of their own: by their code, in as many
    // hexadecimal digits as it takes.
    {"12\x01",
     ',',
     false,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Steuerzeichen (U+0001) an Stelle 3): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die "
     "Zahl ohne es"},
    {"12\x7F",
     ',',
     false,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Steuerzeichen (U+007F) an Stelle 3): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die "
     "Zahl ohne es"},
    {"12\xC2\x85",
     ',',
     true,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Steuerzeichen (U+0085) an Stelle 3): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die "
     "Zahl ohne es"},
    {"5\xD7",
     ',',
     false,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Zeichen '\xD7' (U+00D7) an Stelle 2): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie "
     "die Zahl ohne es"},
    {"5\xF7",
     ',',
     false,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Zeichen '\xF7' (U+00F7) an Stelle 2): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie "
     "die Zahl ohne es"},
    {"5\xD0\x96",
     ',',
     true,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Zeichen U+0416 an Stelle 2): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die Zahl "
     "ohne es"},
    {"5\xF0\x9F\x98\x80",
     ',',
     true,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Zeichen U+1F600 an Stelle 2): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die Zahl "
     "ohne es"},
    {"5\xF4\x80\x80\x80",
     ',',
     true,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Zeichen U+100000 an Stelle 2): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die Zahl "
     "ohne es"},
    {"5\xFF",
     ',',
     true,
     Kind::Unexpected,
     {},
     {MarkKind::Unexpected},
     "(Byte, das kein Zeichen ist an Stelle 2): orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie "
     "die Zahl ohne es"},
    {"1,2,3", ',', false, Kind::None, {}, {}, ""},
    {"1.2.3", ',', false, Kind::None, {}, {}, ""},
    {"abc", ',', false, Kind::None, {}, {}, ""},
    {"1E5000", ',', false, Kind::None, {}, {}, ""},
    {"3130,47", ',', false, Kind::Reads, {}, {}, ""},
    {"-0", ',', false, Kind::Reads, {}, {}, ""},
};

// Leaves signs, separators, letters and blanks out, so 4.085,14 and 4085,14 both give 408514.
// Bytes above 0x7F fall outside the range whether char is signed or not. Digits of an exponent are
// kept like the others.
std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// Narrows the parsed value to double so that it can be compared with the literals in the table. A
// text that doesn't parse gives nullopt, which equals no double, so a comparison with an expected
// amount fails without a separate check.
std::optional<double> Read(const std::string& text, char separator) {
  const std::optional<Extended> value = ParseRealNumber(text, separator);
  if (!value) return std::nullopt;
  return value->ToDouble();
}

// Checks the number of amounts but not their values; those are left to the next test, which reads
// them back.
TEST(AmountReading, EachCaseGivesItsReadingsMarksAndAdvice) {
  for (const Case& c : kCases) {
    // The failure messages below don't name the text, so the trace has to tell which case of the
    // table failed.
    SCOPED_TRACE(c.text);
    const AmountReading reading = check::ReadAmount(c.text, c.separator, c.utf8);
    EXPECT_EQ(reading.kind, c.kind);
    // Only the kinds are compared here. What else a mark carries, such as the character and its
    // position, shows up in the advice text checked below.
    std::vector<MarkKind> marks;
    for (const check::Mark& mark : reading.marks) marks.push_back(mark.kind);
    EXPECT_EQ(marks, c.marks);
    ASSERT_EQ(reading.amounts.size(), c.meant.size());
    // AmountCause and AmountAdvice are not told the encoding, so it must be set for each case
    // before they are called. Otherwise a UTF-8 case would be shown with the setting of the case
    // before it.
    check::ShowFileTextAsUtf8(c.utf8);
    // A text that reads as it stands, or that has no reading to offer, has nothing to report. The
    // empty string then stands in for the advice, matching the table.
    const bool told = reading.kind != Kind::Reads && reading.kind != Kind::None;
    // Joins cause and advice in the form the table uses: for 573,17- the cause is the trailing
    // minus in parentheses, followed by a colon and the proposed -573,17.
    EXPECT_EQ(told ? "(" + check::text::AmountCause(c.text, reading, c.separator) +
                         "): " + check::text::AmountAdvice(c.text, reading)
                   : std::string(),
              c.advice);
  }
  // The setting outlasts the loop, so it is put back for tests that run later in the same process.
  check::ShowFileTextAsUtf8(false);
}

// Every suggested amount reads, with the separator in use, to the amount
// the text means; keeps every digit of the text in order, and its sign.
TEST(AmountReading, EverySuggestionReadsToTheAmountMeant) {
  // Counts the suggestions checked, since the inner loop passes silently when a reading has no
  // amounts.
  size_t suggestions = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const AmountReading reading = check::ReadAmount(c.text, c.separator, c.utf8);
    // Bounded by both lists: a wrong number of amounts is reported by the test above and must not
    // lead to reading past the end here.
    for (size_t k = 0; k < reading.amounts.size() && k < c.meant.size(); ++k) {
      const std::string& amount = reading.amounts[k];
      // Compared exactly, without a tolerance. The separator in use matters: 1,5E3 has to give
      // 1500 when read with ','.
      EXPECT_EQ(Read(amount, c.separator), c.meant[k]) << amount;
      // Also guards trailing zeros: 722,60 must not be shortened to 722,6, which would be equal as
      // a number.
      EXPECT_EQ(DigitsOf(amount), DigitsOf(c.text)) << amount;
      // A negative amount must carry its minus in front, however the text marked it: both 573,17-
      // and (4085,14) are suggested with a leading '-'.
      EXPECT_EQ(std::signbit(c.meant[k]), amount[0] == '-') << amount;
      ++suggestions;
    }
  }
  // The table lists 38 amounts, so a few cases may go, but a reader that stopped giving
  // suggestions would fail here.
  EXPECT_GE(suggestions, 30u);
}

// Unambiguous is narrower than Kind::One. The texts (4085,14) and 12,5 kg each have one amount in
// the table above, yet are expected to be false here, while a trailing minus, another separator,
// grouping or a currency keep it true. A text that already reads, such as 12,5, is false too.
TEST(AmountReading, OnlyOneClearAmountIsUnambiguous) {
  const struct {
    const char* text;
    char separator;
    bool unambiguous;
  } cases[] = {
      {"573,17-", ',', true},
      {"4085.14", ',', true},
      {"4.085,14", ',', true},
      {"12,5 \x80", ',', true},
      {"EUR 12", ',', true},
      {"4.085", ',', false},
      {"(4085,14)", ',', false},
      {"722,60\xA0", ',', false},
      {"12,5 kg", ',', false},
      {"12\t5", ',', false},
      {"1,2,3", ',', false},
      {"12,5", ',', false},
      {"1 234,5", ',', true},
      {"\x84"
       "1,5\x93",
       ',', false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check::ReadAmount(c.text, c.separator, false).Unambiguous(), c.unambiguous) << c.text;
}

// Value texts put together from the pieces people write around amounts:
// whatever the reading, an amount it gives keeps every digit and reads.
TEST(AmountReading, RandomTextsKeepTheirDigits) {
  // The bytes above 0x7F are single Windows-1252 characters, which is why the texts are read with
  // utf8 off. The three-digit pieces make thousands groups turn up often.
  const std::vector<std::string> pieces = {"0", "1", "12",   "234",  "085",  ",", ".",    "-",
                                           "+", "(", ")",    " ",    "\xA0", "'", "\x80", "EUR",
                                           "E", "3", "\x84", "\x93", "\t",   "%", "kg"};
  // A fixed seed gives the same texts in each run, so a failure can be repeated. The engine's
  // sequence is set by the C++ standard; taking remainders instead of using a library distribution
  // keeps the choices the same across standard libraries.
  std::mt19937_64 rng(28);
  size_t amounts = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // One to seven pieces, so a text is never empty.
    const size_t count = 1 + static_cast<size_t>(rng() % 7);
    for (size_t k = 0; k < count; ++k) text += pieces[static_cast<size_t>(rng() % pieces.size())];
    // Each text is tried both ways, because the separator changes the outcome: 1,234 is a plain
    // number with ',' but has two possible amounts with '.'.
    for (const char separator : {',', '.'}) {
      const AmountReading reading = check::ReadAmount(text, separator, false);
      for (const std::string& amount : reading.amounts) {
        // There is no expected value for a random text, so only the fact that the suggestion
        // parses can be checked.
        ASSERT_TRUE(Read(amount, separator).has_value()) << text << " -> " << amount;
        ASSERT_EQ(DigitsOf(amount), DigitsOf(text)) << text << " -> " << amount;
        ++amounts;
      }
    }
  }
  // Of the 40000 readings many give no amount and check nothing. This bound makes sure that enough
  // of them reached the two assertions above.
  EXPECT_GT(amounts, 1000u);
}

}  // namespace
}  // namespace orv

/*
 * Tests how orvcheck judges a value text against the code that reads it. Random texts go through
 * the check and through ReadReal or ParseRealNumber, and both must agree; tables then fix the
 * exact cause, text and similar key for chosen inputs. The last tests cover the comparison of
 * names, the form of month keys and the index from names to numbers. The generators have fixed
 * seeds, so a failing text comes up again in the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check/names.h"
#include "check/walk.h"
#include "failure/failure.h"
#include "platform/platform.h"
#include "settings/ini_file.h"
#include "settings/real_number.h"
#include "support/locale_scope.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

using check::ClassifyValueText;
using check::DiagnoseNotANumber;
using check::NotANumberCause;
using check::ValueStatus;

// Value texts built from pieces that reach every branch of the number form
// and of the diagnosis: both separators, exponents near both limits, long
// digit runs, words, prefixes, units and grouping characters.
std::string RandomValueText(std::mt19937_64& rng) {
  // The list is static so that it is built once and not for each of the many thousand texts.
  static const std::vector<std::string> pieces = {
      "0",     "1",        "7",    "12",    "234",   "999",   "99999999999999999999",
      ",",     ".",        ",5",   ".5",    "E",     "e",     "E+",
      "E-",    "E308",     "E309", "e-400", "E4932", "E4933", "E4999",
      "E5000", "E0004999", "+",    "-",     " ",     "  ",    "\t",
      "x",     "0x",       "$",    "&H",    "1F",    "Inf",   "NaN",
      "#INF",  "%",        "\x80", " EUR",  "\xA0",  "'",     "a",
      "=",     ";"};
  std::string text;
  // Between 0 and 6 pieces are joined. Zero pieces give the empty text, without which the outcome
  // Empty would hardly occur.
  for (int n = static_cast<int>(rng() % 7); n > 0; --n)
    text += pieces[static_cast<size_t>(rng() % pieces.size())];
  // About one text in 400 starts with a 1 and 4932 to 4934 zeros, which reaches the upper limit of
  // the extended range by digits alone, without an exponent. 1E4932 still fits, 1E4933 does not.
  if (rng() % 400 == 0) text = "1" + std::string(4932 + static_cast<size_t>(rng() % 3), '0') + text;
  // Blanks at the ends are cut because the test later compares the text with what the lookup
  // returns for the entry.
  return std::string(ini_text::Trim(text));
}

// The classification must agree with the run's own ReadReal on the same
// settings object: read exactly when ReadReal gives a value of its own, too
// large exactly when it raises EOverflow.
TEST(ClassifyValueText, AgreesWithReadRealOnEveryText) {
  // The generator is not reset between the two locales, so each gets its own 20,000 texts.
  std::mt19937_64 rng(0xC4EC);
  for (const char* locale : {"de_DE.UTF-8", "C"}) {
    testing::LocaleScope scope(locale);
    // The separator must be asked for after the scope has set the locale: it is a comma under
    // de_DE.UTF-8 and a point under C.
    const char separator = platform::DecimalSeparator();
    std::vector<std::string> texts;
    std::string content;
    for (int i = 0; i < 20'000; ++i) {
      texts.push_back(RandomValueText(rng));
      // Each text gets a section of its own, V0, V1 and so on, so that the key Summe can repeat in
      // one file without one entry hiding another.
      content += "[V" + std::to_string(i) + "]\r\nSumme=" + texts.back() + "\r\n";
    }
    testing::TempDir dir;
    testing::WriteFile(dir.File("A_Orvalek.orv"), content);
    const TMemIniFile ini(dir.File("A_Orvalek.orv"));
    std::map<ValueStatus, int> seen;
    int failures = 0;
    // The loop ends after ten wrong classifications, which keeps a basic error from filling the
    // output with thousands of messages.
    for (size_t i = 0; i < texts.size() && failures < 10; ++i) {
      const std::string section = "V" + std::to_string(i);
      const check::ValueFinding finding = check::LookUpValue(ini, section, "Summe", separator);
      ++seen[finding.status];
      ValueStatus expected = ValueStatus::Read;
      try {
        // ReadReal gives back the default when it cannot read the text. NaN works as a marker
        // because no value text reads as NaN; even the text "NaN" is not a number here.
        const double value = ini.ReadReal(section, "Summe", std::numeric_limits<double>::quiet_NaN());
        // The default comes back for an empty entry as well as for an unreadable one, so the text
        // itself has to tell the two apart.
        if (std::isnan(value)) expected = texts[i].empty() ? ValueStatus::Empty : ValueStatus::NotANumber;
      } catch (const EOverflow&) {
        expected = ValueStatus::TooLarge;
      }
      if (finding.status != expected) ++failures;
      EXPECT_EQ(finding.status, expected) << "'" << texts[i] << "' with separator " << separator;
      EXPECT_EQ(finding.text, texts[i]);
    }
    // The texts reach every outcome.
    for (ValueStatus status :
         {ValueStatus::Read, ValueStatus::Empty, ValueStatus::NotANumber, ValueStatus::TooLarge})
      EXPECT_GT(seen[status], 20) << static_cast<int>(status) << " under " << locale;
  }
}

TEST(DiagnoseNotANumber, NamesTheOtherSeparatorExactlyWhenItWouldRead) {
  std::mt19937_64 rng(0x5E9A);
  for (const char separator : {',', '.'}) {
    const char other = check::OtherSeparatorOf(separator);
    for (int i = 0; i < 40'000; ++i) {
      const std::string text = RandomValueText(rng);
      // Only texts that fail with the run's own separator are diagnosed. ParseRealNumber returns
      // an optional, so the test asks whether there is a value, and a text that reads as 0 is
      // skipped too.
      if (text.empty() || ParseRealNumber(text, separator)) continue;
      const bool otherReads = ParseRealNumber(text, other).has_value();
      const check::Diagnosis diagnosis = DiagnoseNotANumber(text, separator);
      // The comparison works both ways: the cause must be named when the other separator would
      // read the text, and must not be named when it would not.
      ASSERT_EQ(diagnosis.cause == NotANumberCause::OtherSeparator, otherReads) << text;
      if (otherReads) {
        ASSERT_EQ(diagnosis.mark, other);
      }
    }
  }
}

TEST(DiagnoseNotANumber, Causes) {
  const struct {
    std::string text;
    char separator;
    NotANumberCause cause;
    // The character at fault, or 0 where the cause does not come down to a single separator or
    // grouping character.
    char mark;
    // The text that is in the way, without the blanks around it: "12,5 EUR" gives "EUR". It is
    // filled only for text before or after the number.
    std::string detail;
  } cases[] = {
      {"3130.47", ',', NotANumberCause::OtherSeparator, '.', ""},
      {"3130,47", '.', NotANumberCause::OtherSeparator, ',', ""},
      {"-,5E3", '.', NotANumberCause::OtherSeparator, ',', ""},
      {"1.234,56", ',', NotANumberCause::ThousandsSeparator, '.', ""},
      {"1,234.56", '.', NotANumberCause::ThousandsSeparator, ',', ""},
      {"1.234.567", ',', NotANumberCause::ThousandsSeparator, '.', ""},
      {"1.234.567", '.', NotANumberCause::ThousandsSeparator, '.', ""},
      {"1,234,567.5", ',', NotANumberCause::ThousandsSeparator, ',', ""},
      {"-1 234,5", ',', NotANumberCause::ThousandsSeparator, ' ', ""},
      {"1\xA0"
       "234,5",
       ',', NotANumberCause::ThousandsSeparator, '\xA0', ""},
      {"1'234.5", '.', NotANumberCause::ThousandsSeparator, '\'', ""},
      {"1,2,3", ',', NotANumberCause::SecondSeparator, ',', ""},
      {"1.2.3", '.', NotANumberCause::SecondSeparator, '.', ""},
      {"12,5 \x80", ',', NotANumberCause::TrailingText, 0, "\x80"},
      {"12,5%", ',', NotANumberCause::TrailingText, 0, "%"},
      {"12,5 EUR", ',', NotANumberCause::TrailingText, 0, "EUR"},
      {"1.2.3", ',', NotANumberCause::TrailingText, 0, ".2.3"},
      {"1E1,5", ',', NotANumberCause::TrailingText, 0, ",5"},
      {"1EE5", ',', NotANumberCause::TrailingText, 0, "E5"},
      {"12 5", ',', NotANumberCause::BlankInside, 0, ""},
      {"- 12,5", ',', NotANumberCause::BlankInside, 0, ""},
      {"1\t234", ',', NotANumberCause::BlankInside, 0, ""},
      {"12 EUR", ',', NotANumberCause::TrailingText, 0, "EUR"},
      {"\x80 12,5", ',', NotANumberCause::LeadingText, 0, "\x80"},
      {"EUR12,5", ',', NotANumberCause::LeadingText, 0, "EUR"},
      {"ca. -5", ',', NotANumberCause::LeadingText, 0, "ca."},
      {"0x1F", ',', NotANumberCause::Hexadecimal, 0, ""},
      {"-0X10", ',', NotANumberCause::Hexadecimal, 0, ""},
      {"$1F", ',', NotANumberCause::Hexadecimal, 0, ""},
      {"&h1f", ',', NotANumberCause::Hexadecimal, 0, ""},
      {"Inf", ',', NotANumberCause::NonFinite, 0, ""},
      {"-INFINITY", ',', NotANumberCause::NonFinite, 0, ""},
      {"NaN", ',', NotANumberCause::NonFinite, 0, ""},
      {"nan(ind)", ',', NotANumberCause::NonFinite, 0, ""},
      {"1.#INF", ',', NotANumberCause::NonFinite, 0, ""},
      {"-1,#IND", ',', NotANumberCause::NonFinite, 0, ""},
      {"1.#QNAN", '.', NotANumberCause::NonFinite, 0, ""},
      {"1E5000", ',', NotANumberCause::ExponentAbove4999, 0, ""},
      {"1E-5000", ',', NotANumberCause::ExponentAbove4999, 0, ""},
      {"1E00005000", ',', NotANumberCause::ExponentAbove4999, 0, ""},
      {"1E4999", ',', NotANumberCause::BeyondExtendedRange, 0, ""},
      {"2E4932", ',', NotANumberCause::BeyondExtendedRange, 0, ""},
      {"1" + std::string(4933, '0'), ',', NotANumberCause::BeyondExtendedRange, 0, ""},
      {"abc", ',', NotANumberCause::NoNumber, 0, ""},
      {"-", ',', NotANumberCause::NoNumber, 0, ""},
      {"E5", ',', NotANumberCause::LeadingText, 0, "E"},
      {"=12", ',', NotANumberCause::LeadingText, 0, "="},
  };
  // Close pairs in the table show where the causes part. With a comma as separator, "1.234.567"
  // has groups of three and counts as thousands separators, while "1.2.3" has not and leaves
  // ".2.3" as trailing text. Likewise "-1 234,5" is grouped by a blank, but "12 5" just has a
  // blank inside.
  for (const auto& c : cases) {
    // A text that could be read would have no cause to diagnose, so a wrong row in the table stops
    // the test here.
    ASSERT_FALSE(ParseRealNumber(c.text, c.separator)) << c.text;
    const check::Diagnosis d = DiagnoseNotANumber(c.text, c.separator);
    EXPECT_EQ(d.cause, c.cause) << c.text << " with " << c.separator;
    EXPECT_EQ(d.mark, c.mark) << c.text;
    EXPECT_EQ(d.detail, c.detail) << c.text;
  }
}

// Why a key of an existing section is not read, from its entry lines.
TEST(LookUpValue, ExplainsAMissingKeyFromTheEntryLines) {
  const struct {
    // One or more lines of the section, parted by \r\n. With the same key twice the last entry
    // counts, in any case of letters: "Summe=1" followed by "summe=x" is not a number. Of two
    // lines without an equals sign the first is reported.
    const char* lines;
    ValueStatus status;
    const char* text;
    // The similar key is given only when the key is missing altogether. A bare line with the right
    // name goes first: "Summe" followed by "Sumen=1" reports the bare line and no similar key.
    const char* similar;
  } cases[] = {
      {"Summe=1,5", ValueStatus::Read, "1,5", ""},
      {"X=1", ValueStatus::Missing, "", ""},
      {"Summe", ValueStatus::Bare, "Summe", ""},
      {"SUMME 12,5", ValueStatus::Bare, "SUMME 12,5", ""},
      {"Summe:\t12,5", ValueStatus::Bare, "Summe:\t12,5", ""},
      {"Summen 12", ValueStatus::Missing, "", ""},
      {"Summe-12", ValueStatus::Missing, "", ""},
      {"Sum", ValueStatus::Missing, "", ""},
      {"Summe 1\r\nSumme 2", ValueStatus::Bare, "Summe 1", ""},
      // A long key that holds the name is no slip of the pen.
      {"SummeDerMonatlichenZahlungenAnDieKasseEinschliesslichDerNachzahlungen=1", ValueStatus::Missing, "",
       ""},
      {"Summen=12", ValueStatus::Missing, "", "Summen"},
      {"Sume = 12", ValueStatus::Missing, "", "Sume"},
      {"Monatssumme=12", ValueStatus::Missing, "", "Monatssumme"},
      {"Umsatz=12", ValueStatus::Missing, "", ""},
      {"Summe\r\nSumen=1", ValueStatus::Bare, "Summe", ""},
      {"Summe=", ValueStatus::Empty, "", ""},
      {"Summe=1\r\nsumme=x", ValueStatus::NotANumber, "x", ""},
      {"Summe=x\r\nSumme=1", ValueStatus::Read, "1", ""},
      {"Summe=1E400", ValueStatus::TooLarge, "1E400", ""},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    // Each case overwrites the same file, so the settings object has to be created after the
    // write.
    testing::WriteFile(dir.File("A_Orvalek.orv"), std::string("[Monat200401]\r\n") + c.lines + "\r\n");
    const TMemIniFile ini(dir.File("A_Orvalek.orv"));
    // The separator is passed in, so this test needs no locale scope.
    const check::ValueFinding finding = check::LookUpValue(ini, "Monat200401", "Summe", ',');
    EXPECT_EQ(finding.status, c.status) << c.lines;
    EXPECT_EQ(finding.text, c.text) << c.lines;
    EXPECT_EQ(finding.similarKey, c.similar) << c.lines;
  }
}

TEST(CheckNames, SimilarAndRegular) {
  // One letter too many, two letters swapped and a difference in case on top are still taken for
  // the same name mistyped.
  EXPECT_TRUE(check::SimilarName("Sozialanteile", "Sozialanteil"));
  EXPECT_TRUE(check::SimilarName("sozialantiel", "Sozialanteil"));
  EXPECT_TRUE(check::SimilarName("Mnoat", "Monat"));
  EXPECT_FALSE(check::SimilarName("SUMME", "Summe"));  // the same name
  EXPECT_FALSE(check::SimilarName("Umsatz", "Summe"));
  EXPECT_FALSE(check::SimilarName("S", "Summe"));
  EXPECT_FALSE(check::SimilarName("", "Summe"));
  EXPECT_FALSE(check::SimilarName("Summe", ""));
  // Longer names are never taken for a slip of the pen, whichever side.
  const std::string longName(65, 'S');
  // The limit lies at 64 characters: 65 against 64 is refused in either order, while 64 against 63
  // is compared and found similar.
  EXPECT_FALSE(check::SimilarName(longName, longName.substr(1)));
  EXPECT_FALSE(check::SimilarName(longName.substr(1), longName));
  EXPECT_TRUE(check::SimilarName(longName.substr(1), longName.substr(2)));
  // A key is regular with exactly six digits and a month from 01 to 12. The year is not limited,
  // so 000101 passes.
  for (const char* key : {"202301", "202312", "000101"}) EXPECT_TRUE(check::IsRegularMonthKey(key)) << key;
  // These fail by month 00, month 13, five and seven characters, letters, and a blank in place of
  // a digit.
  for (const char* key : {"202300", "202313", "20231", "2023011", "2023AB", " 20230"})
    EXPECT_FALSE(check::IsRegularMonthKey(key)) << key;
}

// Names in any case find their number, also after the index has grown
// many times from the smallest size; a name set again keeps its slot.
TEST(CheckNames, TheIndexFindsEveryNameInAnyCaseAfterGrowing) {
  std::vector<std::string> names;
  // The names run from Monat200000 to Monat201999, so Monat202000 further down is the first one
  // not in the index.
  for (int i = 0; i < 2000; ++i) names.push_back("Monat" + std::to_string(200000 + i));
  check::NameIndex index;
  // Set returns the number the name had before, and kNone for a new name.
  for (size_t i = 0; i < names.size(); ++i)
    ASSERT_EQ(index.Set(names[i], static_cast<uint32_t>(i)), check::NameIndex::kNone) << names[i];
  const std::string upper = check::CapitalForm(names[1234]);
  // The capital form finds the existing entry: Set returns the old 1234 and puts 7 in its place,
  // which Find then gives for the original spelling.
  EXPECT_EQ(index.Set(upper, 7), 1234u);
  EXPECT_EQ(index.Find(names[1234]), 7u);
  size_t found = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    // This name now has the number 7 and was checked above.
    if (i == 1234) continue;
    ASSERT_EQ(index.Find(check::CapitalForm(names[i])), i) << names[i];
    ++found;
  }
  EXPECT_EQ(found, names.size() - 1);
  EXPECT_EQ(index.Find("Monat202000"), check::NameIndex::kNone);
  // The beginning that all names share must not be found as a name itself.
  EXPECT_EQ(index.Find("Monat"), check::NameIndex::kNone);
}

}  // namespace
}  // namespace orv

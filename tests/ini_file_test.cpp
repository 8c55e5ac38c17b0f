/*
 * Checks TMemIniFile in three ways: tables of small files with the answers written beside them,
 * random files against a plain second reading of the same rules, and objects asked many questions
 * against objects asked nothing before. The fixture writes a text into a temporary folder and
 * loads it from there. PlainLoad, Capitals and the lambdas built on them give the expected
 * sections, lines and values, so a change of the loading rules must be made there too. Tests whose
 * numbers have a decimal comma set the German locale before they load.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "failure/failure.h"
#include "settings/ini_lines.h"
#include "settings/real_number.h"
#include "support/locale_scope.h"
#include "support/random_count.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

using testing::TempDir;
using testing::WriteFile;

class IniFileTest : public ::testing::Test {
 protected:
  // Writes over the same file at each call, so a test that goes on asking an earlier object after
  // a later Load gives both the same content. The object is returned as a temporary and so is
  // built directly in the caller's variable, without a copy or a move.
  TMemIniFile Load(const std::string& content) {
    WriteFile(dir_.File("A_Orvalek.orv"), content);
    return TMemIniFile(dir_.File("A_Orvalek.orv"));
  }
  TempDir dir_;
};

// The first Buchungsmonat line stands before any header and belongs to no section, so the 200401
// under [Startdaten] is the one read. The header's inner spaces, the lower-case key and the white
// around "=" must not matter either.
TEST_F(IniFileTest, TheExampleFile) {
  testing::LocaleScope german("de_DE.UTF-8");
  const TMemIniFile ini = Load(
      "; sums and shares\r\n"
      "Buchungsmonat=200312\r\n"
      "[Startdaten]\r\n"
      "Buchungsmonat = 200401\r\n"
      "\r\n"
      "[ Monat200401 ]\r\n"
      "Summe=152,75\r\n"
      "sozialanteil =   9,5\r\n"
      "Bemerkung\r\n"
      "[Monat200402]\r\n"
      "; still open\r\n");
  EXPECT_EQ(ini.ReadText("Startdaten", "Buchungsmonat", "D"), "200401");
  EXPECT_TRUE(ini.HasSection("Monat200401"));
  // The section's header is there, but a comment is no entry, so it answers like Monat200403,
  // which has no header at all.
  EXPECT_FALSE(ini.HasSection("Monat200402"));
  EXPECT_FALSE(ini.HasSection("Monat200403"));
  EXPECT_EQ(ini.ReadReal("Monat200401", "Summe", -1), 152.75);
  EXPECT_EQ(ini.ReadReal("Monat200401", "Sozialanteil", -1), 9.5);
  // "Bemerkung" has no "=" and therefore no value: number and text both give the default, although
  // the line does count as an entry of its section.
  EXPECT_EQ(ini.ReadReal("Monat200401", "Bemerkung", -1), -1);
  EXPECT_EQ(ini.ReadText("Monat200401", "Bemerkung", "D"), "D");
}

TEST_F(IniFileTest, NoFileOrADirectoryGivesAnEmptyObject) {
  // Built from the path directly, without Load, so that nothing exists there yet. The directory
  // made below takes the same path, so this part has to come first.
  const TMemIniFile missing(dir_.File("A_Orvalek.orv"));
  EXPECT_FALSE(missing.HasSection("Startdaten"));
  EXPECT_EQ(missing.ReadText("Startdaten", "Buchungsmonat", "D"), "D");
  EXPECT_EQ(missing.ReadReal("Monat", "Summe", -2.0), -2.0);
  std::filesystem::create_directory(dir_.File("A_Orvalek.orv"));
  const TMemIniFile directory(dir_.File("A_Orvalek.orv"));
  // The empty name is asked for too, since it is a name a section can have: a file with the header
  // [] answers true to it.
  EXPECT_FALSE(directory.HasSection(""));
  EXPECT_FALSE(directory.HasSection("Startdaten"));
}

// Files, each asked for the section Monat200401 and its key Summe.
TEST_F(IniFileTest, FileRules) {
  const struct {
    const char* name;
    // A std::string rather than a C string, since two cases hold a byte 0 and must state their
    // length. In the second, \0003 is byte 0 in three octal digits and then the digit 3: 13 bytes
    // of header, 2 of line end, 8 of "Summe=12", the byte 0 and the 3 make 25.
    std::string content;
    // True as soon as the last section of the name has one line that is neither white nor a
    // comment, even a bare one. A header that comes again without entries makes it false, whatever
    // the earlier section held.
    bool hasSection;
    const char* summe;  // ReadText with the default "D"
  } cases[] = {
      {"empty file", "", false, "D"},
      {"no header at all", "Summe=1\r\n", false, "D"},
      {"CR LF", "[Monat200401]\r\nSumme=1\r\n", true, "1"},
      {"LF alone", "[Monat200401]\nSumme=1\n", true, "1"},
      {"CR alone", "[Monat200401]\rSumme=1\r", true, "1"},
      {"mixed, LF CR is two ends", "[Monat200401]\n\rSumme=1\r\n\nSumme=2\r", true, "2"},
      {"byte 0 ends the text", std::string("[Monat200401]\r\nSumme=1\0\r\nSumme=2\r\n", 32), true, "1"},
      {"byte 0 inside a value", std::string("[Monat200401]\r\nSumme=12\0003\r\n", 25), true, "12"},
      {"last line without line end", "[Monat200401]\r\nSumme=3", true, "3"},
      {"keyed lines before the first header", "Summe=9\r\n[Monat200401]\r\nX=1\r\n", true, "D"},
      {"UTF-8 byte-order mark before the header", "\xEF\xBB\xBF[Monat200401]\r\nSumme=1\r\n", false, "D"},
      {"comment", "[Monat200401]\r\n   ;Summe=1\r\nX=1\r\n", true, "D"},
      {"only comments", "[Monat200401]\r\n;Summe=1\r\n\r\n", false, "D"},
      {"# starts no comment", "[Monat200401]\r\n#Summe=1\r\n", true, "D"},
      {"padded header", "[ Monat200401 ]\r\nSumme=4\r\n", true, "4"},
      {"lower-case header", "[monat200401]\r\nSumme=5\r\n", true, "5"},
      {"upper-case header", "[MONAT200401]\r\nSumme=6\r\n", true, "6"},
      {"header with a comment behind it is a bare line", "[Monat200401] ; Januar\r\nSumme=1\r\n", false, "D"},
      {"... of the section above", "[Monat200401]\r\nSumme=1\r\n[Monat200402] ; Feb\r\nSumme=2\r\n", true,
       "2"},
      {"a lone [ is no header", "[Monat200401]\r\n[\r\n", true, "D"},
      {"header directly followed by the next", "[Monat200401]\r\n[Monat200402]\r\nSumme=1\r\n", false, "D"},
      {"only a bare line", "[Monat200401]\r\nSumme\r\n", true, "D"},
      {"second header without entries hides the first",
       "[Monat200401]\r\nSumme=1\r\n[Monat200402]\r\nX=1\r\n[monat200401]\r\n", false, "D"},
      {"two headers with entries: the second counts",
       "[Monat200401]\r\nSumme=1\r\nX=1\r\n[Monat200401]\r\nY=2\r\n", true, "D"},
      {"space inside the name counts", "[Monat 200401]\r\nSumme=1\r\n", false, "D"},
  };
  for (const auto& c : cases) {
    const TMemIniFile ini = Load(c.content);
    EXPECT_EQ(ini.HasSection("Monat200401"), c.hasSection) << c.name;
    // "D" alone could mean a missing section, a missing key or a line without "="; together with
    // the answer of HasSection above it tells the first from the other two.
    EXPECT_EQ(ini.ReadText("Monat200401", "Summe", "D"), c.summe) << c.name;
  }
}

// Names are compared by capital forms that reach beyond ASCII: \xE4 matches \xC4, \x8A matches
// \x9A and \x9F matches \xFF. The sharp s matches itself and not "SS". The literals are split
// after \xDF because the "e" that follows would be read as one more hexadecimal digit.
TEST_F(IniFileTest, NamesMatch) {
  const TMemIniFile ini = Load(
      "[]\r\nSumme=empty\r\n"
      "[Startdaten]\r\nBuchungsmonat=1\r\n"
      "[Monat\xC4\x9A\xFF]\r\nSumme=accents\r\n"
      "[Stra\xDF"
      "e]\r\nSumme=sharp s\r\n"
      "[a\xF7]\r\nSumme=division sign\r\n");
  const struct {
    std::string section;
    // The division sign \xF7 lies 0x20 above \xD7, the distance between small and capital letters
    // in that range, so a rule that merely subtracts 0x20 would wrongly find "accents"' neighbour
    // [a\xF7] under "A\xD7".
    const char* summe;
  } cases[] = {
      {"", "empty"},
      {"STARTDATEN", "D"},  // the section exists; it has no Summe
      {"Monat\xE4\x8A\x9F", "accents"},
      {"MONAT\xE4\x9A\xFF", "accents"},
      {"Stra\xDF"
       "e",
       "sharp s"},
      {"STRASSE", "D"},
      {"a\xF7", "division sign"},
      {"A\xD7", "D"},  // the division sign is no small letter
      {"a\xD7", "D"},
      {" Startdaten", "D"},
  };
  for (const auto& c : cases) EXPECT_EQ(ini.ReadText(c.section, "Summe", "D"), c.summe) << c.section;
  EXPECT_EQ(ini.ReadText("startdaten", "BUCHUNGSMONAT", "D"), "1");
  // Headers and keys in the file are trimmed, but a name asked for is taken as it is: one trailing
  // space is enough to miss the section here, and the key in the next line.
  EXPECT_EQ(ini.ReadText("Startdaten ", "Buchungsmonat", "D"), "D");
  EXPECT_EQ(ini.ReadText("Startdaten", "Buchungsmonat ", "D"), "D");
  // True because the file really has a header [] with an entry below it.
  EXPECT_TRUE(ini.HasSection(""));
}

// The list holds headers, not distinct names: repeated ones, those without entries and the empty
// name all stay, in the spelling of the file, trimmed at the ends and with inner spaces kept.
// HasSection judges differently, so the two need not agree.
TEST_F(IniFileTest, SectionNamesInFileOrder) {
  const struct {
    const char* name;
    std::string content;
    std::vector<std::string_view> names;
  } cases[] = {
      {"empty file", "", {}},
      {"no header", "Summe=1\r\n", {}},
      {"trimmed, repeated, empty and without entries",
       "[ Monat200401 ]\r\nSumme=1\r\n[Monat 200402]\r\n[]\r\n[monat200401]\r\n",
       {"Monat200401", "Monat 200402", "", "monat200401"}},
      {"a header with a comment behind it is none", "[A]\r\n[B] ; x\r\n[C]\n", {"A", "C"}},
      {"a header on the last line without line end", "[A]\r\nX=1\r\n[B]", {"A", "B"}},
  };
  // The loaded object is a temporary that lives until the comparison is done. To keep the views
  // for longer, keep the object as well.
  for (const auto& c : cases) EXPECT_EQ(Load(c.content).SectionNames(), c.names) << c.name;
}

// An empty value is a value, so "Summe=" gives "" where "Summe" gives the default. The line is
// split at its first "=", which leaves "1=2" whole, and of two matching lines the later one
// counts.
TEST_F(IniFileTest, TextValues) {
  const struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"Summe=12,5", "12,5"}, {"SUMME \t =  12,5  ", "12,5"}, {"Summe=", ""}, {"Summe", "D"},
      {"Summe=1=2", "1=2"},   {"Summe=1\r\nSumme=2", "2"},    {"=5", "D"},
  };
  for (const auto& c : cases) {
    const TMemIniFile ini = Load(std::string("[Monat200401]\r\n") + c.line + "\r\n");
    EXPECT_EQ(ini.ReadText("Monat200401", "Summe", "D"), c.text) << c.line;
  }
  // A line that starts with "=" has the empty key: it was no answer for Summe above, and asking
  // for "" finds it.
  const TMemIniFile ini = Load("[S]\r\n=5\r\n");
  EXPECT_EQ(ini.ReadText("S", "", "D"), "5");
}

// Separates three outcomes. Text that is no number for this locale gives the default, as "12.5"
// does. A number too large for a double but within the extended format, whose range ends near
// 1.19E4932, throws: 1E400 does. One beyond that range, such as 1E4999, gives the default again.
// On the small side 1E-400 becomes 0, while 1E-5000 gives the default.
TEST_F(IniFileTest, RealValuesWithADecimalComma) {
  testing::LocaleScope german("de_DE.UTF-8");
  // No text in the table stands for this number, so getting it back can only mean that the default
  // was used.
  const double kDefault = -2147483648.0;
  const struct {
    const char* text;
    double value;  // ignored when overflow is expected
    bool overflow;
  } cases[] = {
      {"12,5", 12.5, false},
      {"", kDefault, false},
      {"12.5", kDefault, false},
      {"1.234,5", kDefault, false},
      {"1 234,5", kDefault, false},
      {",5", 0.5, false},
      {"5,", 5, false},
      {",", 0, false},
      {"+5", 5, false},
      {"1E3", 1000, false},
      {"1e-3", 0.001, false},
      {"1E", 1, false},
      {"1E+", 1, false},
      {"1E4999", kDefault, false},
      {"1E5000", kDefault, false},
      {"1E-5000", kDefault, false},
      {"1E-400", 0, false},
      {"0x10", kDefault, false},
      {"Inf", kDefault, false},
      {"NaN", kDefault, false},
      {"12,5%", kDefault, false},
      {"1,79E308", 1.79e308, false},
      {"1E400", 0, true},
      {"2E308", 0, true},
      {"-1E309", 0, true},
      {"1E0499", 0, true},
      {"-2E308", 0, true},
      {"1,8e308", 0, true},
  };
  for (const auto& c : cases) {
    const TMemIniFile ini = Load(std::string("[Monat200401]\r\nSumme=") + c.text + "\r\n");
    if (c.overflow) {
      try {
        // The result is dropped because the call has to throw; the next line is reached only if it
        // did not.
        ini.ReadReal("Monat200401", "Summe", kDefault);
        ADD_FAILURE() << c.text << " gave no failure";
      } catch (const EOverflow& e) {
        // The message is in a single-byte encoding. The literal is split after \xFC because "be"
        // would otherwise be taken as further hexadecimal digits.
        EXPECT_EQ(e.Message(),
                  "Gleitkomma\xFC"
                  "berlauf");
      }
    } else {
      EXPECT_EQ(ini.ReadReal("Monat200401", "Summe", kDefault), c.value) << c.text;
    }
  }
  const TMemIniFile negativeZero = Load("[S]\r\nA=-0\r\nB=-,\r\n");
  // -0.0 == 0.0 holds, so EXPECT_EQ could not see a lost sign. "-," has no digit at all and still
  // gives a negative zero.
  EXPECT_TRUE(std::signbit(negativeZero.ReadReal("S", "A", 1)));
  EXPECT_TRUE(std::signbit(negativeZero.ReadReal("S", "B", 1)));
  // The file is still usable after an overflow.
  const TMemIniFile ini = Load("[S]\r\nA=1E400\r\nB=2\r\n");
  EXPECT_THROW(ini.ReadReal("S", "A", 0), EOverflow);
  EXPECT_EQ(ini.ReadReal("S", "B", 0), 2);
}

// The mirror of the comma test: in the "C" locale the point is the decimal sign, and "12,5", a
// number under the German locale, falls back to the default.
TEST_F(IniFileTest, ADecimalPointWhereTheLocaleSaysPoint) {
  testing::LocaleScope plain("C");
  const TMemIniFile ini = Load("[S]\r\nA=12,5\r\nB=12.5\r\n");
  EXPECT_EQ(ini.ReadReal("S", "A", -1), -1);
  EXPECT_EQ(ini.ReadReal("S", "B", -1), 12.5);
}

// The word-at-a-time searches for a line end, for the first "=" before it
// and for the first byte that is not white against byte loops, on texts of CR, LF, "=" and bytes one bit away
// from them, from every place in them.
TEST(IniTextLineEnd, FindsTheFirstCrOrLfAndEquals) {
  // Bytes that differ from CR (0x0D), LF (0x0A) or "=" (0x3D) in one bit, such as 0x8D, 0x0B and
  // 0x3C, show up a word search that loses a bit or lets a carry run into the next byte. 0x20 and
  // 0x21, and 0xA0 and 0xA1, do the same for the bound between white and other bytes.
  const char alphabet[] = {'\r',   '\n',   '=',    'a',    ' ',    '\x8D', '\x8A', '\xBD',
                           '\x0C', '\x0B', '\x3C', '\x1D', '\x2A', '\x4D', '\t',   '\x0E',
                           '\x8E', '\x01', '\x20', '\x21', '\xA0', '\xA1', '\x7F', '\x5F'};
  std::mt19937_64 rng(10);
  for (int i = 0; i < testing::RandomCount(100'000); ++i) {
    // Lengths of 0 to 39 bytes, together with every start below, give texts shorter than a word,
    // whole words and words with a rest.
    std::string text(static_cast<size_t>(rng() % 40), ' ');
    // One byte in four is drawn from the first three entries alone, so the sought bytes must stay
    // at the front of the alphabet. With their share of the other draws they make up about a third
    // of the text: 1/4 + 3/4 * 3/24 is 0.34.
    for (char& c : text) c = alphabet[rng() % (rng() % 4 == 0 ? 3 : std::size(alphabet))];
    const char* end = text.data() + text.size();
    // Runs up to and including the length, so that an empty rest is searched too; there the
    // searches must give end.
    for (size_t from = 0; from <= text.size(); ++from) {
      ASSERT_EQ(ini_text::LineEnd(text.data() + from, end) - text.data(),
                std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                             [](char c) { return c == '\r' || c == '\n'; }) -
                    text.begin())
          << ::testing::PrintToString(text) << " from " << from;
      // The cast matters: where char is signed, bytes from 0x80 on are negative and would count as
      // white.
      ASSERT_EQ(ini_text::SkipWhite(text.data() + from, end) - text.data(),
                std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                             [](char c) { return static_cast<unsigned char>(c) > 32; }) -
                    text.begin())
          << ::testing::PrintToString(text) << " from " << from;
      const char* equals = nullptr;
      const char* lineEnd = ini_text::LineEndAndEquals(text.data() + from, end, equals);
      const size_t sign = text.find('=', from);
      // An "=" beyond the line end counts as none. In "a\r=" from place 0, the sign is at 2 and
      // the line ends at 1, so equals must be null, which is compared here as the text's size, 3.
      ASSERT_EQ(equals == nullptr ? text.size() : static_cast<size_t>(equals - text.data()),
                sign != std::string::npos && text.data() + sign < lineEnd ? sign : text.size())
          << ::testing::PrintToString(text) << " from " << from;
    }
  }
}

// The loading rules written out plainly: split at CR, LF and CR LF, trim,
// judge each line; sections with their entry lines, in file order.
struct PlainSection {
  std::string name;
  // Trimmed lines without comments and white lines. Bare lines without "=" are kept, since they
  // decide whether the section has entries.
  std::vector<std::string> lines;
};
// Keeps each header as a section of its own, repeated names included. Which of several counts is
// left to the callers, which take the last.
std::vector<PlainSection> PlainLoad(const std::string& text) {
  auto white = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  auto trim = [&](std::string t) {
    while (!t.empty() && white(t.back())) t.pop_back();
    size_t b = 0;
    while (b < t.size() && white(t[b])) ++b;
    // For a text that is all white, b has reached the size, and substr there gives an empty string
    // instead of throwing.
    return t.substr(b);
  };
  std::vector<PlainSection> sections;
  // Without a byte 0, find gives npos and substr takes the whole text.
  const std::string cut = text.substr(0, text.find('\0'));
  size_t p = 0;
  while (p < cut.size()) {
    size_t q = p;
    while (q < cut.size() && cut[q] != '\r' && cut[q] != '\n') ++q;
    const std::string line = trim(cut.substr(p, q - p));
    if (!line.empty() && line[0] != ';') {
      // Judged on the trimmed line, so " [s1] " is a header and "[S1] ; Januar" is not. "[]" has
      // just the two characters and gives an empty name.
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        sections.push_back({trim(line.substr(1, line.size() - 2)), {}});
      } else if (!sections.empty()) {
        sections.back().lines.push_back(line);
      }
    }
    // The last line has no line end; going on would read past the text in the next step.
    if (q == cut.size()) break;
    // Steps over CR LF as one end and over anything else as one byte. "\n\r" is therefore two
    // ends, and "\r\r\n" is a CR end followed by a CR LF end, with an empty line between them.
    p = q + (cut[q] == '\r' && q + 1 < cut.size() && cut[q + 1] == '\n' ? 2 : 1);
  }
  return sections;
}

std::string Capitals(std::string t) {
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// Random files of headers, comments, entries and white lines, with a "["
// and "]" wherever they can mislead, checked against the plain rules.
TEST_F(IniFileTest, LoadsLikeThePlainRules) {
  // One piece can be more than one line: "k\r=9" is a bare "k" and then an entry with the empty
  // key.
  const char* pieces[] = {"[S1]",
                          " [s1] ",
                          "\t[S2]\x0B",
                          "[S1] ; Januar",
                          "[",
                          "[]",
                          "[ S2 ]",
                          "[[S3]]",
                          "[S3",
                          "S3]",
                          ";x",
                          " ;[S1]",
                          "; [S2]",
                          "k=v",
                          "K = w",
                          " k\t=\t=x ",
                          "bare",
                          "x[S1]",
                          "=[S2]",
                          "k=[S3]",
                          "",
                          " ",
                          "\t \x0C",
                          "\x01[S1]",
                          "kk=1",
                          "k k=2",
                          "k",
                          "k\x0B=3",
                          "k =",
                          "k=",
                          "[k]=4",
                          "[k=5",
                          ";k=6",
                          "k;=7",
                          "\x0Bk=8",
                          "k\r=9",
                          "sozialAnteil = 10",
                          "Sozialanteil=",
                          "Sozialanteile=11",
                          "kkkkkkkkkkkkkkkkk=12",
                          "k==13",
                          "k=\t"};
  const char* ends[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
  // "[S3]" is the name that "[[S3]]" gives, since only the outer brackets are taken off. No piece
  // is a header for S4, so it is always asked in vain.
  const char* names[] = {"S1", "s1", "S2", "", "S3", "[S3]", "S4"};
  std::mt19937_64 rng(21);
  for (int i = 0; i < testing::RandomCount(3000); ++i) {
    std::string text;
    for (int n = static_cast<int>(rng() % 30); n > 0; --n) {
      text += pieces[rng() % std::size(pieces)];
      // Pieces are always parted by a line end, but the last one has one only half the time, so
      // that files also end inside a line.
      if (n > 1 || rng() % 2) text += ends[rng() % std::size(ends)];
    }
    // In one file of eight a byte 0 goes in anywhere, the very start and end included; PlainLoad
    // and the object must both stop there.
    if (rng() % 8 == 0) text.insert(static_cast<size_t>(rng() % (text.size() + 1)), 1, '\0');
    const std::vector<PlainSection> plain = PlainLoad(text);
    // The expected answers to HasSection and ReadText. Sections of one name are not merged: last
    // ends at the final one, and if that has no lines it hides the others, giving false and "D".
    auto expected = [&](const char* name, const char* key) {
      const PlainSection* last = nullptr;
      for (const PlainSection& s : plain) {
        if (Capitals(s.name) == Capitals(name)) last = &s;
      }
      std::optional<std::string> value;
      if (last != nullptr) {
        for (const std::string& line : last->lines) {
          const size_t equals = line.find('=');
          if (equals == std::string::npos) continue;
          std::string lineKey = line.substr(0, equals);
          while (!lineKey.empty() && static_cast<unsigned char>(lineKey.back()) <= 32) lineKey.pop_back();
          if (Capitals(lineKey) != Capitals(key)) continue;
          size_t b = equals + 1;
          while (b < line.size() && static_cast<unsigned char>(line[b]) <= 32) ++b;
          // Overwritten by each matching line, so the last one counts; a matching line with
          // nothing after "=" gives an empty value, not the default.
          value = line.substr(b);
        }
      }
      return std::pair(last != nullptr && !last->lines.empty(), value.value_or("D"));
    };
    // A name without a section and one whose last section has no entries both give an empty list.
    auto expectedLines = [&](const char* name) {
      std::vector<std::string> lines;
      for (const PlainSection& s : plain) {
        if (Capitals(s.name) == Capitals(name)) lines = s.lines;
      }
      return lines;
    };
    // Keys that lines can have, and with them one that none can.
    // Keys of more than two words, or holding an "=" or a line end, are
    // looked for otherwise than the rest.
    const std::vector<const char*> keySets[] = {{"k", "kk", "K K", ""},
                                                {"K", " k", "k k", "[k]"},
                                                {"SOZIALANTEIL", "sozialanteile", "k ", "k"},
                                                {"kkkkkkkkkkkkkkkkk", "k\r", "Sozialanteil", "k="}};
    WriteFile(dir_.File("A_Orvalek.orv"), text);
    // The index finds its headers by a search of its own; its names are
    // those of the plain rules and those of the header rule of ini_text,
    // applied line by line.
    std::vector<std::string> plainNames, ruleNames;
    for (const PlainSection& s : plain) plainNames.push_back(s.name);
    // Gets the whole text, with a byte 0 if there is one, so the names agree only if the splitter
    // lets no header after it through.
    ini_text::LineSplitter splitter(text);
    for (ini_text::NumberedLine line; splitter.Next(line);) {
      const std::string_view trimmed = ini_text::Trim(line.text);
      if (ini_text::KindOf(trimmed) == ini_text::LineKind::Header)
        ruleNames.emplace_back(ini_text::HeaderName(trimmed));
    }
    {
      const TMemIniFile ini(dir_.File("A_Orvalek.orv"));
      std::vector<std::string> indexed;
      for (const std::string_view name : ini.SectionNames()) indexed.emplace_back(name);
      ASSERT_EQ(indexed, plainNames) << ::testing::PrintToString(text);
      ASSERT_EQ(indexed, ruleNames) << ::testing::PrintToString(text);
    }
    for (const auto& keys : keySets) {
      // A new object for each set, so that what it has learned of its keys comes from this set
      // alone and each set meets it fresh. Within a set the same object answers for all sections
      // in turn.
      const TMemIniFile ini(dir_.File("A_Orvalek.orv"));
      for (const char* name : names) {
        for (const char* key : keys) {
          const auto [has, value] = expected(name, key);
          ASSERT_EQ(ini.HasSection(name), has) << name << " in " << ::testing::PrintToString(text);
          ASSERT_EQ(ini.ReadText(name, key, "D"), value)
              << name << " " << key << " in " << ::testing::PrintToString(text);
        }
        std::vector<std::string> lines;
        // The lines come as views, so they are copied before the comparison.
        ini.ReadSectionLines(name).ForEach([&](std::string_view line) { lines.emplace_back(line); });
        ASSERT_EQ(lines, expectedLines(name)) << name << " in " << ::testing::PrintToString(text);
      }
    }
  }
}

// The object remembers the section asked last and the values of the keys
// asked in it; whatever the order of the questions, every answer is that of
// an object asked nothing before. Seven keys in several spellings are more
// than are remembered.
TEST_F(IniFileTest, AnswersDoNotDependOnTheQuestionsOrHintsBefore) {
  // A and B each come twice, with other keys the second time. Answers kept from a wrong section
  // would show: k0 in "A" is 7 from the later [a], not 3, and k3 in "b" is the default, since the
  // last [B] has only k2.
  const std::string content =
      "[A]\r\nk0=1\r\nK1=2\r\nbare\r\nk0=3\r\n"
      "[b]\r\nK2=4\r\n k3 = 5 \r\nk4=\r\n"
      "[C]\r\n; only a comment\r\n"
      "[a]\r\nk5=6\r\nK0=7\r\nk6=8\r\nk1\r\n"
      "[D]\r\nk6=9\r\n=10\r\nK5=11=12\r\n"
      "[B]\r\nk2=13\r\n"
      "[E]\r\nbare only\r\n";
  const TMemIniFile asked = Load(content);
  const char* sections[] = {"A", "a", "B", "b", "C", "D", "d", "E", "F", ""};
  // The empty key has a line in [D] alone, "bare" never has a value and k7 is nowhere, so failed
  // searches take their turn among the remembered ones.
  const char* keys[] = {"k0", "K0", "k1", "K2", "k3", "K4", "k5", "K5", "k6", "", "bare", "k7"};
  std::mt19937_64 rng(12);
  const char* section = "A";
  for (int i = 0; i < 600; ++i) {
    // Often the same section again, as a run asks.
    if (rng() % 2 == 0) section = sections[rng() % std::size(sections)];
    const char* key = keys[rng() % std::size(keys)];
    // Asked a single question and then dropped, so nothing from earlier rounds can affect its
    // answer.
    const TMemIniFile fresh = Load(content);
    // A hint of a section to come changes no answer.
    if (rng() % 4 == 0) asked.Anticipate(sections[rng() % std::size(sections)]);
    if (rng() % 3 == 0) {
      EXPECT_EQ(asked.HasSection(section), fresh.HasSection(section)) << section;
    } else {
      EXPECT_EQ(asked.ReadText(section, key, "D"), fresh.ReadText(section, key, "D"))
          << section << " " << key;
    }
  }
}

// A key asked for by the place AskFor gave it reads as by its name: in
// any case of its letters, the last matching line counting, in sections
// asked again and anew, with the keys beyond the remembered ones too.
TEST_F(IniFileTest, AKeyAskedByItsPlaceReadsAsByItsName) {
  testing::LocaleScope german("de_DE.UTF-8");
  // The last [MONAT200401] has no Sozialanteil, so that key must give the default there and not
  // the 2 of the first section. "k5=x" and the empty "Summe=" give the default as well, being no
  // numbers.
  const std::string content =
      "[Monat200401]\r\nSumme=1,5\r\nsozialanteil = 2\r\nSUMME=3\r\nbare\r\n"
      "[monat200402]\r\nSozialanteil=4,25\r\nk5=x\r\n"
      "[Monat200403]\r\n; only a comment\r\n"
      "[Monat200404]\r\nk4=5\r\nK5=6\r\nSumme=\r\n"
      "[MONAT200401]\r\nsumme=7\r\n";
  const TMemIniFile asked = Load(content);
  const char* names[] = {"Summe", "Sozialanteil", "k3", "K4", "k5", "k6"};
  std::vector<TMemIniFile::AskedKeyRef> keys;
  // The places are given out in the order of asking, which the checks below rely on. The
  // references are used only with the object that gave them.
  for (const char* name : names) keys.push_back(asked.AskFor(name));
  // Four places are remembered; the keys past them are read by name.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(keys[i].place, i);
  EXPECT_EQ(keys[4].place, keys[5].place);
  EXPECT_NE(keys[4].place, keys[3].place);
  const char* sections[] = {"Monat200401", "monat200401", "Monat200402", "Monat200403", "Monat200404", "x"};
  std::mt19937_64 rng(30);
  const char* section = sections[0];
  for (int i = 0; i < 600; ++i) {
    if (rng() % 2 == 0) section = sections[rng() % std::size(sections)];
    const auto key = static_cast<size_t>(rng() % std::size(names));
    const TMemIniFile fresh = Load(content);
    // The new object looks the same key up by its name, without AskFor.
    EXPECT_EQ(asked.ReadReal(section, keys[key], -1), fresh.ReadReal(section, names[key], -1))
        << section << " " << names[key];
  }
}

// Lines of the asked keys as a run meets them and in every form that is
// read otherwise: a key written exactly and directly followed by "=" with
// a value of no white byte up to its line's end is read from the line's
// raw bytes, and its number from one word; every other line, and every
// line in the text's last 16 bytes, by the capital forms. Each file's
// answers, by the run's lookups and by name, against the plain rules,
// the file cut short at random to end inside a line.
TEST_F(IniFileTest, TheAskedKeysReadAsThePlainRules) {
  testing::LocaleScope german("de_DE.UTF-8");
  // The plain form draws from the first two keys, so these must stay in front. The rest are other
  // spellings and near misses, a letter longer or shorter or with white or other bytes added.
  const char* keys[] = {"Summe",  "Sozialanteil", "summe",         "SOZIALANTEIL", "Summe ",
                        "Summen", "Summ",         "Sozialanteile", "Sozialantei",  "Summe\t",
                        " Summe", "Su mme",       "Summe;x"};
  // "=" stands three times to be drawn more often. The empty sign joins key and value into a bare
  // line, unless the value brings its own "=".
  const char* signs[] = {"=", "=", "=", " =", "\t= ", "==", "= ", ""};
  // The plain form draws from the first six: digits with at most one comma, of lengths on both
  // sides of eight bytes, such as "12345678" and "1234567,8". The others include values with a
  // sign, an exponent, white inside or nothing at all.
  const char* values[] = {"80704,44", "2036,82", "1", "12345678", "1234567,8", "123456789",  ",5",   "5,",
                          "-5,5",     "+3",      "0", "",         " 7",        "7 ",         "7\t8", "7 8",
                          "1E5",      "x",       ")", "/4",       "1,2,3",     "1234,56789", "\x0B"};
  const char* ends[] = {"\r\n", "\n", "\r", "\n\r", " \r\n", "\t\n"};
  const char* others[] = {"; Summe=9", "[no header", "bare", "", "[Monat200401] x"};
  std::mt19937_64 rng(0x2036);
  int exactLines = 0;
  for (int i = 0; i < testing::RandomCount(5000); ++i) {
    std::string text = "[Monat200401]\r\n";
    for (int n = static_cast<int>(rng() % 6) + 1; n > 0; --n) {
      if (rng() % 6 == 0) {
        text += others[rng() % std::size(others)];
      } else {
        // The run's form most often.
        const bool plain = rng() % 2 == 0;
        const char* key = keys[plain ? rng() % 2 : rng() % std::size(keys)];
        const char* sign = signs[plain ? 0 : rng() % std::size(signs)];
        const char* value = values[plain ? rng() % 6 : rng() % std::size(values)];
        text += std::string(key) + sign + value;
        exactLines += plain;
      }
      text += ends[rng() % 2 == 0 ? 0 : rng() % std::size(ends)];
    }
    // In a third of the files the section ends at another header instead of at the end of the
    // text, and the Summe=3 behind it must not be read.
    if (rng() % 3 == 0) text += "[Monat200402]\r\nSumme=3\r\n";
    // Keeps the 15 bytes of the first header line and cuts at any place from there to the full
    // length, so PlainLoad always finds the section and last below is never null.
    if (rng() % 2 == 0) text.resize(15 + static_cast<size_t>(rng() % (text.size() - 14)));
    // The plain rules: each entry line of the last section of the name,
    // trimmed, its key and value split at its first "=" and trimmed, the
    // last one of the key counting.
    const std::vector<PlainSection> sections = PlainLoad(text);
    const PlainSection* last = nullptr;
    for (const PlainSection& s : sections) {
      if (s.name == "Monat200401") last = &s;
    }
    const auto expected = [&](std::string_view key) -> std::optional<std::string> {
      std::optional<std::string> found;
      for (const std::string& line : last->lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string lineKey(ini_text::Trim(std::string_view(line).substr(0, equals)));
        if (Capitals(lineKey) == Capitals(std::string(key)))
          found = std::string(ini_text::Trim(std::string_view(line).substr(equals + 1)));
      }
      return found;
    };
    const auto number = [](const std::optional<std::string>& value) {
      if (!value || value->empty()) return -1.0;
      const std::optional<Extended> parsed = ParseRealNumber(*value, ',');
      return parsed ? *parsed->ToDouble() : -1.0;
    };
    const TMemIniFile ini = Load(text);
    const TMemIniFile::AskedKeyRef sum = ini.AskFor("Summe");
    const TMemIniFile::AskedKeyRef share = ini.AskFor("Sozialanteil");
    // False when the files's lines are all white or comments, and also when the cut falls just
    // behind the "]" of "[Monat200401] x": what was a bare line is then a second header, with no
    // entries, that hides the first.
    const bool has = !last->lines.empty();
    ASSERT_EQ(ini.SelectForAsked("Monat200401"), has) << ::testing::PrintToString(text);
    if (!has) continue;
    const std::optional<std::string> sumText = expected("Summe"), shareText = expected("Sozialanteil");
    ASSERT_EQ(ini.ReadSelectedReal(sum, -1), number(sumText)) << ::testing::PrintToString(text);
    ASSERT_EQ(ini.ReadSelectedReal(share, -1), number(shareText)) << ::testing::PrintToString(text);
    // A second object that is never given keys by AskFor, so its answers come by name alone and
    // are compared as text, before any number is made of them.
    const TMemIniFile byName = Load(text);
    for (const auto& [key, value] : {std::pair("Summe", sumText), std::pair("Sozialanteil", shareText)}) {
      ASSERT_EQ(byName.ReadText("Monat200401", key, "D"), value.value_or("D"))
          << key << " in " << ::testing::PrintToString(text);
    }
    // Two keys of one capital form both read every line of theirs, the
    // lines written exactly as one of them among them; and a third past
    // the keys taken in, read by its name.
    const TMemIniFile twice = Load(text);
    // "k" and "K K" take up the third and fourth place, which leaves "sUMME" without one. All
    // three spellings of Summe must still give the same number.
    const TMemIniFile::AskedKeyRef sums[] = {twice.AskFor("SUMME"), twice.AskFor("Summe"), twice.AskFor("k"),
                                             twice.AskFor("K K"), twice.AskFor("sUMME")};
    ASSERT_TRUE(twice.SelectForAsked("Monat200401"));
    for (const TMemIniFile::AskedKeyRef* key : {&sums[0], &sums[1], &sums[4]})
      ASSERT_EQ(twice.ReadSelectedReal(*key, -1), number(sumText)) << ::testing::PrintToString(text);
  }
  // Guards the test itself, so that the plain form stays common. A file has 3.5 lines on average,
  // of which 5/6 * 1/2 are plain: about 1.46 a file, against the one a file asked for here.
  EXPECT_GT(exactLines, testing::RandomCount(5000));
}

// The file is read a stretch at a time, and each stretch looked at for a
// byte 0 as it comes: the first one ends the text wherever it lies, at a
// stretch's first or last byte or far on, and a header after it is none.
TEST_F(IniFileTest, AByte0EndsTheTextInAnyStretch) {
  constexpr size_t kStretch = platform::kWatchedStretch;
  const std::string first = "[A]\r\nSumme=1\r\n";
  const std::string last = "\r\n[B]\r\nSumme=2\r\n";
  // SIZE_MAX stands for no byte 0 at all; the text is then three stretches long before its last
  // section.
  for (const size_t zero : {size_t{0}, kStretch - 1, kStretch, kStretch + 1, 2 * kStretch + 7, SIZE_MAX}) {
    const size_t length = zero == SIZE_MAX ? 3 * kStretch : zero;
    std::string text = first;
    while (text.size() < length) text += "; " + std::string(60, 'x') + "\r\n";
    // The 64-byte comment lines overshoot the length; cutting them back makes the text end exactly
    // where the byte 0 is to go. For zero 0 the 14 bytes of the first section stay, and the byte
    // goes in front of them.
    text.resize(std::max(length, first.size()), ';');
    if (zero != SIZE_MAX) text.insert(zero, 1, '\0');
    // last begins with a line end because the cut may lie inside a comment, which would otherwise
    // swallow the header of B. C is added only where a byte 0 comes before it.
    text += last + (zero == SIZE_MAX ? "" : std::string(1, '\0') + "[C]\r\nSumme=3\r\n");
    const TMemIniFile ini = Load(text);
    const std::string_view expected = std::string_view(text).substr(0, text.find('\0'));
    EXPECT_EQ(ini.Text().size(), expected.size()) << zero;
    // Compared by EXPECT_TRUE, so that a failure does not print both texts in full.
    EXPECT_TRUE(ini.Text() == expected) << zero;
    EXPECT_EQ(ini.HasSection("A"), zero >= first.size()) << zero;
    EXPECT_EQ(ini.ReadText("B", "Summe", "none"), zero == SIZE_MAX ? "2" : "none") << zero;
    EXPECT_FALSE(ini.HasSection("C")) << zero;
  }
}

TEST_F(IniFileTest, HostileInputNeitherCrashesNorReadsOutside) {
  std::mt19937_64 rng(7);
  std::string junk(1 << 20, '\0');
  // Values from 1 to 255: a byte 0 would end the text and leave the rest of the junk unread.
  for (char& c : junk) c = static_cast<char>(rng() % 255 + 1);
  const std::string digits(100'000, '7');
  const std::string zeros(100'000, '0');
  const struct {
    const char* name;
    std::string content;
    const char* section;
    // Length alone is no error: 100,000 leading zeros, in the number or in its exponent, change
    // nothing. Too many digits before the decimal sign give the default rather than an EOverflow,
    // as does the huge negative exponent, while the tiny fraction becomes 0. That case is written
    // with a point, as no German locale is set here.
    double summe;
  } cases[] = {
      {"binary junk", junk, "Monat200401", -1},
      {"one huge line", "[Monat200401]\r\nSumme=" + std::string(5'000'000, 'x'), "Monat200401", -1},
      {"a million empty headers",
       [] {
         std::string s;
         for (int i = 0; i < 1'000'000; ++i) s += "[M" + std::to_string(i) + "]\n";
         return s + "[Monat200401]\nSumme=3\n";
       }(),
       "Monat200401", 3},
      {"100,000 digits overflow the extended range", "[S]\r\nSumme=" + digits, "S", -1},
      {"100,000 zeros then a one", "[S]\r\nSumme=" + zeros + "1", "S", 1},
      {"100,000 fraction digits", "[S]\r\nSumme=0." + zeros + "1", "S", 0},
      {"a long exponent of leading zeros", "[S]\r\nSumme=1E" + zeros + "3", "S", 1000},
      {"an exponent of many thousand digits", "[S]\r\nSumme=1E-" + digits, "S", -1},
  };
  for (const auto& c : cases) {
    const TMemIniFile ini = Load(c.content);
    EXPECT_EQ(ini.ReadReal(c.section, "Summe", -1), c.summe) << c.name;
    // The answers to these two questions are not looked at; the calls only have to return on each
    // of the texts, for a name that none of the written cases holds and for an empty section and
    // key.
    ini.HasSection("Startdaten");
    ini.ReadText("", "", "");
  }
}

}  // namespace
}  // namespace orv

/*
 * Runs orvcheck on small settings files and compares its listing, exit status and error report
 * with exact German texts. A test writes A_Orvalek.orv into the fixture's directory with Settings,
 * starts the program through Check or CheckAll and cuts the captured output into lines with Lines.
 * Where orvcheck must agree with orvexport, Export runs on the same file, and the two reports, or
 * the statuses and the written series, are compared. The settings file has to be in place before a
 * program starts, and it stays there for later runs in the same test until it is overwritten or
 * removed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/export_settings.h"
#include "support/program_folder.h"
#include "support/run_program.h"
#include "support/settings_text.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

using testing::Month;
using testing::RunOptions;
using testing::RunResult;
using testing::Start;

// LC_ALL outranks LANG and the single LC_ variables, so the expected texts do not depend on the
// locale of the machine. This one gives UTF-8 output and the decimal comma.
const std::vector<std::string> kGerman = {"LC_ALL=de_DE.UTF-8"};

// orvcheck and orvexport, each run in the same fresh directory.
class CheckRunTest : public testing::ProgramFolderTest {
 protected:
  // The month-by-month listing of --alle alone, without the findings before
  // it and the summary after it.
  RunResult CheckAll(RunOptions options = {}) {
    // The options are a copy, so the caller's arguments stay as they were. The switch goes in
    // front, which leaves a file name or another switch given by the caller at the end.
    options.arguments.insert(options.arguments.begin(), "--alle");
    RunResult r = Check(options);
    std::string listing;
    size_t lines = 0;
    // Walks the output line by line and keeps each line's newline, so that the listing is put
    // together byte for byte as it was written. Only the findings drop out.
    for (size_t at = 0; at < r.out.size();) {
      const size_t end = r.out.find('\n', at);
      const std::string line = r.out.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
      // With position 0, rfind can match only at the start of the line, so this asks whether the
      // line begins with the prefix. A mention of the file further along a line does not make it a
      // finding.
      if (line.rfind("A_Orvalek.orv:", 0) != 0) {
        listing += line;
        ++lines;
      }
      at = end == std::string::npos ? r.out.size() : end + 1;
    }
    // The last line sums up.
    if (lines > 0) listing.erase(listing.rfind('\n', listing.size() - 2) + 1);
    r.out = listing;
    return r;
  }
};

// Treats end as a terminator, not a separator: "a\n\nb\n" gives "a", "" and "b" with no empty
// entry after it, and an unterminated last line still counts. Empty text gives an empty vector, so
// callers that use front or back rely on there being output. The terminator must not be empty, or
// the position would never advance.
std::vector<std::string> Lines(const std::string& text, const char* end = "\n") {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t next = text.find(end, at);
    if (next == std::string::npos) next = text.size();
    lines.push_back(text.substr(at, next - at));
    at = next + std::string(end).size();
  }
  return lines;
}

// The second line of a failure report: the failure's message.
std::string ReportMessage(const std::string& err) {
  // Searches for the "Exception " line instead of taking a fixed index, because orvcheck puts a
  // line of its own before the report and orvexport does not. The message is the line after it, so
  // both programs' reports can be compared directly. The bound i + 1 keeps that access inside the
  // vector.
  const std::vector<std::string> lines = Lines(err, "\r\n");
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind("Exception ", 0) == 0) return lines[i + 1];
  }
  // Returned in place of a message so that a failed comparison shows what was on the error stream.
  // Two runs that both wrote nothing there give the same text and so compare equal.
  return "(no report: " + err + ")";
}

// What orvcheck writes before the report orvexport would give.
constexpr const char* kAsTheRunWould = "orvcheck: so bricht orvexport mit dieser Datei ab:";

TEST_F(CheckRunTest, OneFindingOfEachKind) {
  // The bytes are Windows-1252: \xFC is ü and \x80 is the euro sign. The first literal is split
  // after \xFC because the f that follows is a hexadecimal digit and would be taken into the
  // escape. [Monat202301] is given twice on purpose: the values 3130,47 and empty come from the
  // later copy, not the 1 of the earlier one.
  Settings(
      "; Pr\xFC"
      "fdatei\r\n" +
      Month("202301", "Summe=1\r\n") + Start("202301") +
      Month("202301", "Summe=3130,47\r\nSozialanteil=\r\n") +
      Month("202302", "Summe=12,5 \x80\r\nSozialanteile=573,17\r\n") +
      Month("202303", "Summe 2893,12\r\nSozialanteil=1.234,56\r\n") +
      Month("202304", "Summe=4085.14\r\nSozialanteil=1,2,3\r\n") +
      Month("202305", "Summe=0x1F\r\nSozialanteil=NaN\r\n") +
      Month("202306", "Summe=1E5000\r\nSozialanteil=1E4999\r\n") +
      Month("202307", "Summe=EUR 12\r\nSozialanteil=abc\r\n") + Month("202308", "Summe=1\r\n") +
      "[Monat 202309]\r\nSumme=2\r\n" + Month("202311", "Summe=3\r\n") + Month("202212", "Summe=4\r\n") +
      "[Notizen]\r\nText=frei\r\n");
  // The walk covers 202301 to 202308, eight months with two values each, so 16 values. Two are
  // read: Summe of 202301 and Summe of 202308. The section written with a space, [Monat 202309],
  // does not count as that month, so the walk stops there and 202311 lies behind the gap.
  const RunResult r = CheckAll({.environment = kGerman});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(
      r.out,
      "Dezimaltrennzeichen ',', Startmonat 202301\n"
      "Monat 202301, Summe: gelesen (3130,47)\n"
      "Monat 202301, Sozialanteil: leer\n"
      "Monat 202302, Summe: '12,5 €' ist keine Zahl (Text nach der Zahl: '€')\n"
      "Monat 202302, Sozialanteil: fehlt (ähnlicher Schlüssel 'Sozialanteile')\n"
      "Monat 202303, Summe: Zeile ohne \"=\" ('Summe 2893,12')\n"
      "Monat 202303, Sozialanteil: '1.234,56' ist keine Zahl (Tausendertrennzeichen '.')\n"
      "Monat 202304, Summe: '4085.14' ist keine Zahl (Dezimaltrennzeichen '.' statt ',')\n"
      "Monat 202304, Sozialanteil: '1,2,3' ist keine Zahl (zweites Dezimaltrennzeichen)\n"
      "Monat 202305, Summe: '0x1F' ist keine Zahl (hexadezimal)\n"
      "Monat 202305, Sozialanteil: 'NaN' ist keine Zahl (kein endlicher Wert)\n"
      "Monat 202306, Summe: '1E5000' ist keine Zahl (Exponent über 4999)\n"
      "Monat 202306, Sozialanteil: '1E4999' ist keine Zahl (größer als die größte 80-Bit-Gleitkommazahl)\n"
      "Monat 202307, Summe: 'EUR 12' ist keine Zahl (Text vor der Zahl: 'EUR')\n"
      "Monat 202307, Sozialanteil: 'abc' ist keine Zahl (beginnt nicht mit einer Zahl)\n"
      "Monat 202308, Summe: gelesen (1)\n"
      "Monat 202308, Sozialanteil: fehlt\n"
      "Ende nach 8 Monaten (202301 bis 202308): kein Abschnitt [Monat202309]\n"
      "2 von 16 Werten gelesen; 14 Werte gehen als -2147483648 in die Reihen ein\n"
      "Abschnitt [Monat202301] wird nicht gelesen: ein späterer Abschnitt gleichen Namens gilt\n"
      "Abschnitt [Monat 202309] wird nicht erreicht: kein Name der Form MonatJJJJMM; "
      "gemeint ist wohl [Monat202309]\n"
      "Abschnitt [Monat202311] wird nicht erreicht: liegt hinter der Lücke bei 202309\n"
      "Abschnitt [Monat202212] wird nicht erreicht: liegt vor dem Startmonat 202301\n"
      "Abschnitt [Notizen] wird nicht erreicht: kein Monatsabschnitt\n");
  // The directory is fresh and only orvcheck has run in it, so a series file here could only come
  // from the check, which must not export.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("OrvA.dat")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("OrvB.dat")));
}

// A listing of many pages is written in pieces: all of it, in order.
TEST_F(CheckRunTest, AListingOfManyPagesIsWrittenWholeAndInOrder) {
  std::string settings = Start("200001");
  std::vector<std::string> expected;
  // 200 years of 12 months give 2400 sections and 4800 value lines. The keys run without a gap
  // over each turn of the year, 200012 to 200101 for instance, because one missing month would end
  // the walk early.
  for (int year = 2000; year < 2200; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const std::string key = std::to_string(year) + (month < 10 ? "0" : "") + std::to_string(month);
      settings += Month(key, "Summe=1\r\nSozialanteil=2\r\n");
      expected.push_back("Monat " + key + ", Summe: gelesen (1)");
      expected.push_back("Monat " + key + ", Sozialanteil: gelesen (2)");
    }
  }
  Settings(settings);
  const RunResult r = CheckAll({.environment = kGerman});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Makes sure the output is large enough for the case to mean something. A month's two lines take
  // 33 and 40 bytes, so 2400 months give 175,200 bytes, above the 131,072 asked for here.
  ASSERT_GT(r.out.size(), 2u * 64 * 1024);
  std::vector<std::string> months;
  // The first line and the line on how the walk ended do not begin with "Monat ", so what remains
  // can be compared with the expected list in one step, order included.
  for (const std::string& line : Lines(r.out)) {
    if (line.rfind("Monat ", 0) == 0) months.push_back(line);
  }
  EXPECT_EQ(months, expected);
  EXPECT_EQ(r.out.back(), '\n');
}

// The summary of a run that fails names the months before the failure and
// counts only the values the run reads.
TEST_F(CheckRunTest, TheSummaryOfARunThatFails) {
  // 1E309 exceeds the largest double, about 1.8E308, and makes the run fail. The failing value is
  // left out of the count: the second case has 1 and 2 in 202301 and x in 202302, so 1 of 3 is
  // missing, although four values are written. In the third case the month is read in full and the
  // step to the next month fails, so both its values count. The texts also cover singular and
  // plural.
  const struct {
    std::string settings;
    std::string summary;
  } cases[] = {
      {Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=1E309\r\n"),
       "orvexport bricht nach 1 Monat (202301) mit EOverflow ab, der eine Wert wird gelesen"},
      {Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202302", "Summe=x\r\nSozialanteil=1E309\r\n"),
       "orvexport bricht nach 2 Monaten (202301 bis 202302) mit EOverflow ab; 1 der 3 Werte fehlt und geht "
       "als -2147483648 ein (1× keine Zahl)"},
      {Start("2023AB") + Month("2023AB", "Summe=1\r\n"),
       "orvexport bricht nach 1 Monat (2023AB) mit EConvertError ab; 1 der 2 Werte fehlt und geht als "
       "-2147483648 ein (1× Schlüssel fehlt)"},
      {Start("202312") + Month("202312", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202401", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202402", "Summe=1\r\nSozialanteil=2\r\n"),
       "3 Monate werden exportiert (202312 bis 202402), alle 6 Werte werden gelesen"},
  };
  for (const auto& c : cases) {
    Settings(c.settings);
    // Runs without --alle, because CheckAll would cut off the very line looked at here: the
    // summary is the last line of the output.
    const RunResult r = Check({.environment = kGerman});
    EXPECT_EQ(Lines(r.out).back(), c.summary) << c.settings;
  }
}

// How the walk ends, and with which status; a failure of the run ends the
// check with the run's own report.
TEST_F(CheckRunTest, WhereAndWhyTheWalkEnds) {
  // The expected lines are the end of the listing once CheckAll has removed the summary. Status 1
  // means that orvexport itself would fail, even when each value was read, as with 2003AB, whose
  // next month cannot be computed. A section holding nothing but a comment counts as having no
  // entries and ends the walk like a missing one. 200312xyz steps on to 200401, so the text after
  // the digits is dropped and [Monat200312] is passed by.
  const struct {
    std::string settings;
    std::vector<std::string> lines;  // the output's last lines
    int status;
    const char* message;  // the report's second line
  } cases[] = {
      {Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") + "[Monat202302]\r\n; offen\r\n",
       {"Ende nach 1 Monat (202301): Abschnitt [Monat202302] ohne Einträge", "Alle 2 Werte gelesen"},
       0,
       ""},
      {Start("202301") + Month("202302", "Summe=1\r\n"),
       {"Ende vor dem ersten Monat: kein Abschnitt [Monat202301]",
        "Abschnitt [Monat202302] wird nicht erreicht: liegt hinter der Lücke bei 202301"},
       2,
       ""},
      {Start("2003AB") + Month("2003AB", "Summe=1\r\nSozialanteil=2\r\n"),
       {"Ende nach 1 Monat (2003AB): Monat 2003AB lässt sich nicht weiterzählen; orvexport bricht mit "
        "EConvertError ab ('AB' ist kein gültiger Integerwert)",
        "Alle 2 Werte gelesen"},
       1,
       "'AB' ist kein gültiger Integerwert."},
      {"[Monat]\r\nSumme=1\r\n",
       {"Dezimaltrennzeichen ',', kein Startmonat (Buchungsmonat in [Startdaten] fehlt): der Weg beginnt bei "
        "[Monat]",
        "Monat '', Summe: gelesen (1)", "Monat '', Sozialanteil: fehlt",
        "Ende nach 1 Monat (): Monat '' lässt sich nicht weiterzählen; orvexport bricht mit EConvertError ab "
        "('' ist kein gültiger Integerwert)",
        "1 von 2 Werten gelesen; 1 Wert geht als -2147483648 in die Reihen ein"},
       1,
       "'' ist kein gültiger Integerwert."},
      {Start("") + "[Monat]\r\nSumme=1\r\nSozialanteil=2\r\n",
       {"Dezimaltrennzeichen ',', Startmonat leer (Buchungsmonat=): der Weg beginnt bei [Monat]",
        "Monat '', Summe: gelesen (1)", "Monat '', Sozialanteil: gelesen (2)",
        "Ende nach 1 Monat (): Monat '' lässt sich nicht weiterzählen; orvexport bricht mit EConvertError ab "
        "('' ist kein gültiger Integerwert)",
        "Alle 2 Werte gelesen"},
       1,
       "'' ist kein gültiger Integerwert."},
      {Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202302", "Summe=1E400\r\nSozialanteil=2\r\n"),
       {"Monat 202302, Summe: '1E400' ist zu groß für eine 64-Bit-Gleitkommazahl",
        "Ende in Monat 202302 beim Lesen von Summe: orvexport bricht mit EOverflow ab (Gleitkommaüberlauf)",
        "2 von 3 Werten gelesen"},
       1,
       "Gleitkommaüberlauf."},
      {Start("202301") + Month("202301", "Summe=x\r\nSozialanteil=-2E308\r\n") +
           Month("202302", "Summe=1\r\n"),
       {"Monat 202301, Sozialanteil: '-2E308' ist zu groß für eine 64-Bit-Gleitkommazahl",
        "Ende in Monat 202301 beim Lesen von Sozialanteil: orvexport bricht mit EOverflow ab "
        "(Gleitkommaüberlauf)",
        "0 von 2 Werten gelesen; 1 Wert geht als -2147483648 in die Reihen ein",
        "Abschnitt [Monat202302] wird nicht erreicht: liegt hinter dem Ende bei 202301"},
       1,
       "Gleitkommaüberlauf."},
      {Start("200312xyz") + Month("200312xyz", "Summe=1\r\nSozialanteil=1\r\n") +
           Month("200312", "Summe=1\r\n"),
       {"Ende nach 1 Monat (200312xyz): kein Abschnitt [Monat200401]", "Alle 2 Werte gelesen",
        "Abschnitt [Monat200312] wird nicht erreicht: der Weg führt an ihm vorbei"},
       2,
       ""},
  };
  for (const auto& c : cases) {
    Settings(c.settings);
    const RunResult r = CheckAll({.environment = kGerman});
    EXPECT_EQ(r.status, c.status) << c.settings;
    const std::vector<std::string> lines = Lines(r.out);
    // Guards the iterator arithmetic in the next statement, which would start before the beginning
    // of a shorter vector. As an ASSERT it ends the whole test, so the cases after it are not run.
    ASSERT_GE(lines.size(), c.lines.size()) << r.out;
    // Compares only the tail, so a case need not repeat the lines for values it is not about. The
    // cast makes the unsigned size signed before it is subtracted from the iterator.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.lines.size()), lines.end()), c.lines)
        << r.out;
    if (c.status == 1) {
      // The report is orvexport's, and said to be.
      const std::vector<std::string> err = Lines(r.err, "\r\n");
      // Both err[0] and err[1] are read below, so two lines must be there.
      ASSERT_GE(err.size(), 2u) << r.err;
      EXPECT_EQ(err[0], kAsTheRunWould);
      // The address differs from build to build, so only its form of eight upper-case hexadecimal
      // digits is checked. The module has to be orvexport although orvcheck wrote the report.
      EXPECT_TRUE(
          std::regex_match(err[1], std::regex("Exception E[A-Za-z]+ in Modul orvexport bei [0-9A-F]{8}\\.")))
          << r.err;
      EXPECT_EQ(ReportMessage(r.err), c.message);
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
}

// A section the walk never reaches is named with the likely reason: a name
// close to a month's is told apart from the name of another kind of section.
TEST_F(CheckRunTest, SectionsTheWalkNeverReaches) {
  // A suggestion needs both a word close to Monat and a real month: Mnoat202305 gets one,
  // Mnoat202313 does not, since there is no month 13, and neither does Konto202305, whose word is
  // a different one. Monat2023 has the right word but too few digits, so it counts as a
  // misspelling without a suggestion.
  const struct {
    const char* header;
    const char* line;
    int status;  // 2 where the name is taken for a misspelt month's
  } cases[] = {
      {"[Mnoat202305]", "kein Name der Form MonatJJJJMM; gemeint ist wohl [Monat202305]", 2},
      {"[Monta 2023-05]", "kein Name der Form MonatJJJJMM; gemeint ist wohl [Monat202305]", 2},
      {"[Monat2023]", "kein Name der Form MonatJJJJMM", 2},
      {"[Mnoat202313]", "kein Monatsabschnitt", 0},
      {"[Konto202305]", "kein Monatsabschnitt", 0},
      {"[Notizen]", "kein Monatsabschnitt", 0},
  };
  for (const auto& c : cases) {
    // The month 202301 is complete and both its values are readable, so a status of 2 can come
    // only from the extra section.
    Settings(Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") + c.header +
             "\r\nSumme=2\r\n");
    const RunResult r = CheckAll({.environment = kGerman});
    EXPECT_EQ(r.status, c.status) << c.header;
    EXPECT_EQ(Lines(r.out).back(), std::string("Abschnitt ") + c.header + " wird nicht erreicht: " + c.line)
        << r.out;
  }
}

// orvexport writes empty series without a file: for the check that is a
// finding, and the status says that nothing is exported.
TEST_F(CheckRunTest, NoSettingsFile) {
  RunResult r = Check({.environment = kGerman});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out,
            "A_Orvalek.orv: Fehler D001: die Datei gibt es nicht, orvexport schreibt leere Reihen: legen Sie "
            "sie im "
            "aktuellen Ordner an\n"
            "Kein Monat wird exportiert: orvexport schreibt leere Reihen\n");
  std::filesystem::create_directory(dir_.File("A_Orvalek.orv"));
  // The listing for scripts has no row to show, so its header stands alone. The status still tells
  // a script that nothing is exported.
  r = Check({.environment = kGerman, .arguments = {"--tsv"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "monat\tschluessel\tstatus\ttext\tzeile\tregel\n");
  r = Check({.environment = kGerman});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(
      Lines(r.out).front(),
      "A_Orvalek.orv: Fehler D002: ist ein Ordner, orvexport schreibt leere Reihen: legen Sie an seiner "
      "Stelle die Einstellungsdatei an");
  // A FIFO in the file's place reads as an empty file and does not hang.
  std::filesystem::remove(dir_.File("A_Orvalek.orv"));
  // Opening a FIFO for reading normally waits for a writer, and here none ever comes. The result
  // of mkfifo is asserted because a missing file gives the same status and the same last line as
  // below, so the case would pass without a FIFO having been there.
  ASSERT_EQ(::mkfifo(dir_.File("A_Orvalek.orv").c_str(), 0644), 0);
  r = Check({.environment = kGerman});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(Lines(r.out).back(), "Kein Monat wird exportiert: orvexport schreibt leere Reihen");
}

TEST_F(CheckRunTest, AHintWhereOneCauseExplainsMost) {
  // Two months with a mark for each of their four values. The marks are replaced by fill.
  const std::string four = Start("202301") + Month("202301", "Summe=%1\r\nSozialanteil=%2\r\n") +
                           Month("202302", "Summe=%3\r\nSozialanteil=%4\r\n");
  // Replaces %1 to %4 in turn, searching the whole text each time, so a value must not itself
  // contain a later mark. At most four values fit: for a fifth, find would return npos and replace
  // would throw. An empty string leaves the key with nothing after its equals sign.
  auto fill = [&](std::vector<std::string> values) {
    std::string text = four;
    for (size_t i = 0; i < values.size(); ++i) {
      const std::string mark = "%" + std::to_string(i + 1);
      text.replace(text.find(mark), mark.size(), values[i]);
    }
    return text;
  };
  // A hint needs one cause behind at least two values and more than half of those not read.
  // 3130.47, 573.17 and 3354.48 are 3 of 4 and get one; 2.5 and 3.5 next to x and 1E5000 are 2 of
  // 4 and get none. Values that are read do not count: with EUR 1, 2, EUR -3,5 and x the share is
  // 2 of 3.
  const struct {
    std::string settings;
    std::vector<std::string> environment;
    const char* hint;  // the last line, or "" when none
  } cases[] = {
      {fill({"3130,47", "573,17", "3354,48", "619,40"}),
       {"LC_ALL=C"},
       "Hinweis: alle 4 nicht gelesenen Werte würden mit dem Dezimaltrennzeichen ',' gelesen; das Ihrer "
       "Sprachumgebung ist '.'"},
      {fill({"3130.47", "573.17", "3354.48", "1.234,5"}), kGerman,
       "Hinweis: 3 der 4 nicht gelesenen Werte würden mit dem Dezimaltrennzeichen '.' gelesen; das Ihrer "
       "Sprachumgebung ist ','"},
      {fill({"12,5 \x80", "1 \x80", "3 \x80", "4"}), kGerman,
       "Hinweis: alle 3 nicht gelesenen Werte haben hinter der Zahl den Text '€'; hinter der Zahl darf "
       "nichts "
       "stehen"},
      {fill({"1.234,5", "2.345,25", "x", "1"}), kGerman,
       "Hinweis: 2 der 3 nicht gelesenen Werte haben ein Tausendertrennzeichen; Zahlen werden ohne "
       "geschrieben"},
      {Start("202301") + Month("202301", "Summe=1\r\nSozialanteile=2\r\n") +
           Month("202302", "Summe=1\r\nSozialanteile=2\r\n"),
       kGerman,
       "Hinweis: alle 2 nicht gelesenen Werte stehen unter dem Schlüssel 'Sozialanteile' statt "
       "'Sozialanteil'"},
      {Start("202301") + Month("202301", "Summe=1\r\n") + Month("202302", "Summe=2\r\n"), kGerman,
       "Hinweis: alle 2 nicht gelesenen Werte fehlen ganz: kein Schlüssel 'Sozialanteil'"},
      {Start("202301") + Month("202301", "Summe 1\r\nSozialanteil=2\r\n") +
           Month("202302", "Summe: 3\r\nSozialanteil=4\r\n"),
       kGerman,
       "Hinweis: alle 2 nicht gelesenen Werte stehen in Zeilen ohne \"=\"; ein Wert wird als Summe=Wert "
       "geschrieben"},
      {fill({"", "2", "", "4"}), kGerman, "Hinweis: alle 2 nicht gelesenen Werte sind leer"},
      {fill({"EUR 1", "2", "EUR -3,5", "x"}), kGerman,
       "Hinweis: 2 der 3 nicht gelesenen Werte haben vor der Zahl den Text 'EUR'; vor der Zahl darf nichts "
       "stehen"},
      {fill({"0x1F", "$20", "&H3", "4"}), kGerman,
       "Hinweis: alle 3 nicht gelesenen Werte sind keine Zahlen (hexadezimal)"},
      {fill({"1,2,3", "4,5,6", "7", "8"}), kGerman,
       "Hinweis: alle 2 nicht gelesenen Werte sind keine Zahlen (zweites Dezimaltrennzeichen)"},
      // Texts before or after the number count alike only when they are alike.
      {fill({"EUR 1", "USD 2", "3 EUR", "4"}), kGerman, ""},
      {fill({"1", "2", "x", "4,5.6"}), kGerman, ""},       // two causes, once each
      {fill({"1", "2", "3", "y"}), kGerman, ""},           // one value alone is no pattern
      {fill({"2.5", "3.5", "x", "1E5000"}), kGerman, ""},  // exactly half
      {fill({"1,5", "2", "3", "4"}), kGerman, ""},
  };
  for (const auto& c : cases) {
    Settings(c.settings);
    const RunResult r = CheckAll({.environment = c.environment});
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    // The word is looked for in the whole listing, not just its last line. That works because
    // CheckAll has dropped the findings, whose severity can also read Hinweis.
    if (*c.hint == '\0') {
      EXPECT_EQ(r.out.find("Hinweis"), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(lines.back(), c.hint) << r.out;
    }
  }
}

TEST_F(CheckRunTest, TsvRowsForScripts) {
  Settings(Start("202301") + Month("202301", "Summe=1,5\r\nSozialanteil=a\tb\\c\r\n") +
           Month("202302", "Summe\r\nSozialanteil=\r\n") + Month("202303", "Summe=3.5\r\n") +
           Month("202304", "Summe=1E400\r\n"));
  const RunResult r = Check({.environment = kGerman, .arguments = {"--tsv"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "monat\tschluessel\tstatus\ttext\tzeile\tregel\n"
            "202301\tSumme\tgelesen\t1,5\t4\t\n"
            "202301\tSozialanteil\tkeine-zahl:beginnt-nicht-mit-zahl\ta\\tb\\\\c\t5\tW005\n"
            "202302\tSumme\tohne-gleichheitszeichen\tSumme\t7\tW003\n"
            "202302\tSozialanteil\tleer\t\t8\tW004\n"
            "202303\tSumme\tkeine-zahl:anderes-dezimaltrennzeichen\t3.5\t10\tW005\n"
            "202303\tSozialanteil\tfehlt\t\t9\tW002\n"
            "202304\tSumme\tzu-gross\t1E400\t12\tW006\n");
  EXPECT_EQ(ReportMessage(r.err), "Gleitkommaüberlauf.");
  // Five tabs make six columns. An unescaped tab from a value would add one and shift the columns
  // after it for a script.
  for (const std::string& line : Lines(r.out)) {
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 5) << line;
  }
}

// Scripts tell the causes apart by the status column alone.
TEST_F(CheckRunTest, TsvStatusOfEveryCause) {
  // The texts are copied into the expected rows unchanged, so a new one must not contain a
  // character that the listing escapes, such as a tab or a backslash.
  const struct {
    const char* text;
    const char* status;
  } cases[] = {
      {"3.5", "keine-zahl:anderes-dezimaltrennzeichen"},
      {"1.234,5", "keine-zahl:tausendertrennzeichen"},
      {"1,2,3", "keine-zahl:zweites-dezimaltrennzeichen"},
      {"EUR 12", "keine-zahl:text-vor-der-zahl"},
      {"12 EUR", "keine-zahl:text-nach-der-zahl"},
      {"0x1F", "keine-zahl:hexadezimal"},
      {"-Inf", "keine-zahl:nicht-endlich"},
      {"12 34,5", "keine-zahl:leerraum-in-der-zahl"},
      {"1E5000", "keine-zahl:exponent-ueber-4999"},
      {"1E4999", "keine-zahl:ausserhalb-des-zahlbereichs"},
      {"abc", "keine-zahl:beginnt-nicht-mit-zahl"},
  };
  std::string settings = Start("200001"), expected = "monat\tschluessel\tstatus\ttext\tzeile\tregel\n";
  // The variable line holds the number of the current month's header. Each month takes three
  // lines, so its values are at line + 1 and line + 2: 4 and 5 for 200001, then 7 and 8 for
  // 200002.
  int month = 200001, line = 3;
  for (const auto& c : cases) {
    // Plain counting is enough for the eleven cases, 200001 to 200011. With more than twelve the
    // key would become 200013, which does not follow 200012, and the walk would end before it.
    const std::string key = std::to_string(month++);
    settings += Month(key, std::string("Summe=") + c.text + "\r\nSozialanteil=1\r\n");
    expected += key + "\tSumme\t" + c.status + "\t" + c.text + "\t" + std::to_string(line + 1) + "\tW005\n" +
                key + "\tSozialanteil\tgelesen\t1\t" + std::to_string(line + 2) + "\t\n";
    line += 3;
  }
  Settings(settings);
  const RunResult r = Check({.environment = kGerman, .arguments = {"--tsv"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, expected);
}

TEST_F(CheckRunTest, TheExampleFile) {
  // The expectations below fix the contents of the example: 24 months, 48 values, one of them
  // missing. A change to that file has to be carried over into these numbers.
  std::filesystem::copy_file(ORV_EXAMPLE_FILE, dir_.File("A_Orvalek.orv"));
  const RunResult r = CheckAll({.environment = kGerman});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "");
  std::vector<std::string> notRead;
  for (const std::string& line : Lines(r.out)) {
    // Value lines begin with "Monat ", and those that were read go on with ": gelesen (", so this
    // collects the values that were not read, whatever the reason.
    if (line.rfind("Monat ", 0) == 0 && line.find(": gelesen (") == std::string::npos)
      notRead.push_back(line);
  }
  EXPECT_EQ(notRead, std::vector<std::string>{"Monat 202308, Sozialanteil: fehlt"}) << r.out;
  const std::vector<std::string> lines = Lines(r.out);
  EXPECT_EQ(lines.front(), "Dezimaltrennzeichen ',', Startmonat 202301");
  EXPECT_EQ(lines[lines.size() - 2],
            "Ende nach 24 Monaten (202301 bis 202412): kein Abschnitt [Monat202501]");
  EXPECT_EQ(lines.back(), "47 von 48 Werten gelesen; 1 Wert geht als -2147483648 in die Reihen ein");

  // Under a locale whose separator is the point, every value but the one
  // missing is no number, and the hint says why.
  const RunResult c = CheckAll({.environment = {"LC_ALL=C"}});
  EXPECT_EQ(c.status, 2);
  EXPECT_EQ(
      Lines(c.out).back(),
      "Hinweis: 47 der 48 nicht gelesenen Werte würden mit dem Dezimaltrennzeichen ',' gelesen; das Ihrer "
      "Sprachumgebung ist '.'");
  // By default the locale is named first as the likely cause, and the
  // values it explains are not told one by one to be rewritten: following
  // such advice would break the file for the user's own locale.
  const RunResult d = Check({.environment = {"LC_ALL=C"}});
  EXPECT_EQ(d.status, 2);
  EXPECT_EQ(Lines(d.out),
            (std::vector<std::string>{
                "A_Orvalek.orv: Fehler W020: alle 47 Werte, die orvexport nicht als Zahl liest (Zeilen 6, 7, "
                "10 und 44 weitere bis 99), sind mit dem Dezimaltrennzeichen ',' geschrieben, die "
                "Sprachumgebung des Laufs hat '.': wahrscheinlich ist nicht die Datei falsch, sondern die "
                "Sprachumgebung; ändern Sie die Werte nicht, sondern rufen Sie orvexport mit der "
                "Sprachumgebung der Datei auf: LC_ALL=de_DE.UTF-8 orvexport",
                "A_Orvalek.orv:33: Fehler W002: [MONAT202308] hat keinen Schlüssel Sozialanteil, der Monat "
                "geht mit -2147483648 in die Reihe ein: tragen Sie Sozialanteil=... ein",
                "24 Monate werden exportiert (202301 bis 202412); 48 der 48 Werte fehlen und gehen als "
                "-2147483648 ein (47× Dezimaltrennzeichen ',', 1× Schlüssel fehlt)",
            }))
      << d.out;
  // --alle lists the same findings: the locale's group is one finding.
  const RunResult e = Check({.environment = {"LC_ALL=C"}, .arguments = {"--alle"}});
  std::vector<std::string> all;
  for (const std::string& line : Lines(e.out)) {
    // Keeps just the findings, which begin with the file's name, and leaves out the month listing
    // and the summary.
    if (line.rfind("A_Orvalek.orv", 0) == 0) all.push_back(line);
  }
  const std::vector<std::string> shown = Lines(d.out);
  // The output without --alle is its findings followed by one summary line, so dropping that last
  // line leaves the list to compare with.
  EXPECT_EQ(all, std::vector<std::string>(shown.begin(), shown.end() - 1)) << e.out;
}

TEST_F(CheckRunTest, ExitStatuses) {
  // A failure of the run, status 1, is told apart from mere findings, status 2. 20O301 has a
  // capital letter O in place of a zero: both values can be read, yet the key cannot be counted on
  // to a next month, so the status is 1 and not 0.
  const struct {
    std::string settings;
    int status;
  } cases[] = {
      {Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"), 0},
      {Start("202301"), 2},  // nothing exported
      {Start("202301") + Month("202301", "Summe=1\r\n"), 2},
      {Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2,0.\r\n"), 2},
      {Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=1E309\r\n"), 1},
      {Start("20O301") + Month("20O301", "Summe=1\r\nSozialanteil=2\r\n"), 1},
  };
  for (const auto& c : cases) {
    Settings(c.settings);
    EXPECT_EQ(Check({.environment = kGerman}).status, c.status) << c.settings;
    // The form of the output must not change the status, so each file is checked both ways.
    EXPECT_EQ(Check({.environment = kGerman, .arguments = {"--tsv"}}).status, c.status) << c.settings;
  }
}

TEST_F(CheckRunTest, HelpVersionAndWrongArguments) {
  for (const char* asked : {"--help", "-h"}) {
    // A request for help wins even when another switch comes before it, and it succeeds although
    // the directory holds no settings file.
    const RunResult help = Check({.environment = kGerman, .arguments = {"--tsv", asked}});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Aufruf: orvcheck [--alle] [--tsv] [DATEI]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("Prüft die Einstellungsdatei DATEI"), std::string::npos) << help.out;
  }
  // Only Windows takes /? for help; here it is a path, of no file.
  EXPECT_EQ(Check({.arguments = {"/?"}}).status, 2);
  const RunResult version = Check({.arguments = {"--version"}});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("orvcheck [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  // In each list the last argument is the one complained about, which is why wrong.back() is
  // looked for: a second file name, a switch in the wrong case, a lone dash. Status 64 keeps a
  // wrong call apart from the results 0, 1 and 2. The first list names its type because the
  // compiler cannot deduce an element type from bare braces.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"-x"}, {"a.orv", "b.orv"}, {"--TSV"}, {"--alle", "-"}}) {
    const RunResult r = Check({.arguments = wrong});
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("unbekanntes Argument '" + wrong.back() + "'"), std::string::npos) << r.err;
  }
  // An empty argument names no file; the fix and the listing for scripts
  // do not go together, in either order.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{""}, {"--tsv", "--korrigieren"}, {"--tsv", "--fix"}}) {
    const RunResult r = Check({.environment = kGerman, .arguments = wrong});
    EXPECT_EQ(r.status, 64) << wrong.back();
    EXPECT_EQ(r.out, "");
    // One loop serves two messages: the empty argument is reported as unknown, the other two lists
    // as a conflict. The message names --korrigieren even when --fix was typed. Matching at
    // position 0 requires the error output to begin with it.
    EXPECT_EQ(r.err.rfind(wrong.back().empty() ? "orvcheck: unbekanntes Argument ''\n"
                                               : "orvcheck: --korrigieren und --tsv gehen nicht zusammen\n",
                          0),
              0u)
        << r.err;
  }
}

// Each rule once, with its code, its severity and its title; the same
// under either name of the switch, whatever else is asked.
TEST_F(CheckRunTest, TheListOfRules) {
  const RunResult rules = Check({.environment = kGerman, .arguments = {"--regeln"}});
  EXPECT_EQ(rules.status, 0);
  EXPECT_EQ(rules.err, "");
  const std::vector<std::string> lines = Lines(rules.out);
  ASSERT_GE(lines.size(), 10u) << rules.out;
  // Each severity is padded to eight characters, so the titles line up in one column. The + at the
  // end demands a title that is not empty.
  const std::regex line("[A-Z][0-9]{3}  (Fehler  |Warnung |Hinweis ).+");
  std::vector<std::string> codes;
  for (const std::string& l : lines) {
    EXPECT_TRUE(std::regex_match(l, line)) << l;
    codes.push_back(l.substr(0, 4));
  }
  // Sorting brings equal codes next to each other, so adjacent_find returns the end exactly when
  // no code occurs twice.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end()) << rules.out;
  EXPECT_NE(std::find(codes.begin(), codes.end(), "W005"), codes.end()) << rules.out;
  // x.orv is never created here. The output must be the same list all the same, so neither the
  // file name nor --alle has an effect beside --rules.
  EXPECT_EQ(Check({.environment = kGerman, .arguments = {"--alle", "--rules", "x.orv"}}).out, rules.out);
}

TEST_F(CheckRunTest, TheLocalesCharacterSet) {
  // The byte \x80 in the file is the euro sign whatever the output's character set. The umlauts do
  // exist in Latin-1 and are expected below as the single bytes \xE4 and \xFC.
  Settings(Start("202301") + Month("202301", "Summe=1 \x80\r\nSozialanteile=2\r\n"));
  const RunResult r = CheckAll({.environment = {"LC_ALL=de_DE.ISO-8859-1"}});
  // The euro sign Latin-1 lacks is written by its name, not as "?".
  EXPECT_NE(r.out.find("Monat 202301, Summe: '1 <Euro-Zeichen>' ist keine Zahl (Text nach der Zahl: "
                       "'<Euro-Zeichen>')\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("fehlt (\xE4hnlicher Schl\xFCssel 'Sozialanteile')\n"), std::string::npos) << r.out;
}

// The separator comes from the locale the environment names for numbers, as
// the C library reads it. A locale the C library cannot load is no shortage
// of memory: the run goes on with ".".
TEST_F(CheckRunTest, TheSeparatorOfTheUsersLocale) {
  // LC_ALL comes before LC_NUMERIC and that before LANG, so LC_NUMERIC decides in the second case
  // although LANG is C. The codeset may be written in short, as in de_DE.8859-1, but a modifier
  // that has no matching locale, as in UTF-8@euro, makes loading fail and gives the point.
  const struct {
    std::vector<std::string> environment;
    const char* separator;
  } cases[] = {
      {{"LANG=de_DE.UTF-8"}, "','"},
      {{"LANG=C", "LC_NUMERIC=de_DE.UTF-8"}, "','"},
      {{"LC_ALL=de_DE.8859-1"}, "','"},
      {{"LANG=xx_NOWHERE.8859-1@euro"}, "'.'"},
      {{"LC_ALL=de_DE.UTF-8@euro"}, "'.'"},
      // Locales are looked for only where LOCPATH says. The C library drops
      // its copy of that list when a load fails, which a leak check of a
      // sanitized build would take for the program's.
      {{"ASAN_OPTIONS=detect_leaks=0", "LC_ALL=de_DE.UTF-8", "LOCPATH=/nonexistent:/tmp"}, "'.'"},
  };
  // 1 and 2 read the same with a comma or a point, so the status is 0 in each case and the first
  // line alone shows which separator was chosen.
  Settings(Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"));
  for (const auto& c : cases) {
    const RunResult r = CheckAll({.environment = c.environment});
    EXPECT_EQ(r.status, 0) << c.environment.back() << ": " << r.err;
    EXPECT_EQ(Lines(r.out).front(), std::string("Dezimaltrennzeichen ") + c.separator + ", Startmonat 202301")
        << c.environment.back();
  }
}

TEST_F(CheckRunTest, AFailedWriteEndsWithTheUsualReportButAReaderGoneAwayIsNone) {
  Settings(Start("202301") + Month("202301", "Summe=1\r\n"));
  // Here orvcheck itself fails to write, so the report names the module orvcheck and has no line
  // in front about orvexport.
  const RunResult full = Check({.standardOutputToFullDisk = true});
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(
      std::regex_match(full.err, std::regex("Exception EInOutError in Modul orvcheck bei [0-9A-F]{8}\\.\r\n"
                                            "Zu wenig Speicherplatz\\.\r\n\r\n")))
      << full.err;
  // With nobody left to read the output there is nothing to report. The status stays the one the
  // file earns: 2, for the missing Sozialanteil.
  const RunResult gone = Check({.standardOutputToClosedPipe = true});
  EXPECT_EQ(gone.status, 2);
  EXPECT_EQ(gone.err, "");
}

TEST_F(CheckRunTest, AnUnreadableSettingsFileEndsBothAlike) {
  // The programs run below without privileges, possibly as a different user from the one who owns
  // the directory, so it is opened to everybody first.
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
  Settings(Start("202301") + Month("202301", "Summe=1\r\n"));
  // Taken away after the file is written. Only the write bit stays, so not even the owner may read
  // it. The runs are unprivileged because root would read the file regardless of its permissions.
  std::filesystem::permissions(dir_.File("A_Orvalek.orv"), std::filesystem::perms::owner_write);
  const RunResult check = Check({.unprivileged = true});
  const RunResult run = Export({.unprivileged = true});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(
      check.err.rfind(std::string(kAsTheRunWould) + "\r\nException EFOpenError in Modul orvexport bei ", 0),
      0u)
      << check.err;
  EXPECT_EQ(ReportMessage(check.err), ReportMessage(run.err));
}

// A file given by name that cannot be read is named by its full path in
// the run's report, once, wherever the check is started and however the
// name is given.
TEST_F(CheckRunTest, AnUnreadableFileGivenByNameIsNamedByItsFullPath) {
  OpenToAll();
  std::filesystem::create_directory(dir_.File("Buchungen"));
  std::filesystem::permissions(dir_.File("Buchungen"), std::filesystem::perms::all);
  const std::string file = dir_.File("Buchungen/2023.orv");
  testing::WriteFile(file, Start("202301") + Month("202301", "Summe=1\r\n"));
  std::filesystem::permissions(file, std::filesystem::perms::owner_write);
  // Three ways to write the same file. For the last one substr(1) cuts off the leading slash, so
  // /tmp/x/Buchungen/2023.orv becomes tmp/x/Buchungen/2023.orv, which is right when started in the
  // root folder. The expected message contains the full path each time.
  const struct {
    const char* name;
    std::string directory, argument;
  } cases[] = {
      {"relative", dir_.path().string(), "Buchungen/2023.orv"},
      {"absolute", "/tmp", file},
      {"relative to the root folder", "/", file.substr(1)},
  };
  for (const auto& c : cases) {
    const RunResult r =
        testing::RunCheck({.directory = c.directory, .arguments = {c.argument}, .unprivileged = true});
    EXPECT_EQ(r.status, 1) << c.name;
    // The literal is split after \xB6 because the f of "ffnet" would otherwise be read as part of
    // the hexadecimal escape. \xC3\xB6 is ö in UTF-8.
    EXPECT_EQ(ReportMessage(r.err),
              "Datei " + file + " kann nicht ge\xC3\xB6" + "ffnet werden. Permission denied.")
        << c.name;
  }
}

// 999912 steps to 1000001 and that to 100001: a walk that comes back to a
// month it has exported ends there, in orvcheck as in the run.
TEST_F(CheckRunTest, AWalkThatComesBackEndsBothAlike) {
  // The years 1000 to 9999 give 9000 times 12, or 108,000 months, and 1000001 is one more. That
  // makes the 108,001 months expected below.
  Settings(testing::WalkThatComesBack());
  const RunResult check = Check({.arguments = {"--tsv"}});
  const RunResult text = CheckAll({.environment = kGerman});
  const RunResult run = Export();
  EXPECT_EQ(text.status, 1);
  EXPECT_NE(
      text.out.find("\nEnde nach 108001 Monaten (100001 bis 1000001): Monat 100001 kam schon einmal; "
                    "orvexport bricht mit EConvertError ab (Monat '100001' wurde bereits exportiert)\n"),
      std::string::npos);
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(run.status, 1);
  // The finding stands at the header of the month the walk comes back to.
  const RunResult findings = Check({.environment = kGerman});
  EXPECT_NE(findings.out.find(
                "\nA_Orvalek.orv:3: Fehler M008: der Weg kommt nach 1000001 zu Monat 100001 zurück, "
                "orvexport bricht hier mit EConvertError ab (Monat '100001' wurde bereits "
                "exportiert): entfernen Sie die Monatsabschnitte, deren Schlüssel nicht JJJJMM ist\n"),
            std::string::npos);
  EXPECT_EQ(ReportMessage(check.err), "Monat '100001' wurde bereits exportiert.");
  EXPECT_EQ(ReportMessage(check.err), ReportMessage(run.err));
  // A header row, then two rows for each of the 108,001 months exported.
  EXPECT_EQ(Lines(check.out).size(), 1 + 2 * 108001u);
}

// The walk of orvcheck is the walk of orvexport: on every settings file of
// the export tests, a series line for every value orvcheck walks, the
// missing value exactly where it says a value is not read, and on a failure
// the same message.
TEST_F(CheckRunTest, TheWalkEndsWhereTheRunEnds) {
  std::vector<std::string> settings = testing::export_settings::All();
  // Beyond the export tests' files: a failure after the first month, and a
  // section given twice whose second copy is empty.
  settings.push_back(Start("200401") + Month("200401", "Summe=1\r\nSozialanteil=1E400\r\n") +
                     Month("200402", "Summe=1\r\n"));
  // Of two sections with the same name the later one counts, and a section without entries ends
  // the walk. Both programs must therefore stop after 200401 and leave the 2 of the first copy
  // unread.
  settings.push_back(Start("200401") + Month("200401", "Summe=1\r\n") +
                     "[Monat200402]\r\nSumme=2\r\n[Monat200402]\r\n");
  for (const std::string& content : settings) {
    // An empty string in the list stands for having no settings file at all, so the one from the
    // round before must be gone. Removing a file that is not there is no error.
    std::filesystem::remove(dir_.File("A_Orvalek.orv"));
    if (!content.empty()) Settings(content);
    // The same file is walked with a comma and with a point as the separator, so a value such as
    // 1,5 is read in one round and missing in the other, and the programs must agree in both.
    for (const char* locale : {"LC_ALL=de_DE.UTF-8", "LC_ALL=C"}) {
      const RunResult check = Check({.environment = {locale}, .arguments = {"--tsv"}});
      const RunResult run = Export({.environment = {locale}});
      // Only failure is compared, because the check's status 2 reports findings and is no failure
      // of the run.
      EXPECT_EQ(check.status == 1, run.status == 1) << content;
      EXPECT_EQ(ReportMessage(check.err), ReportMessage(run.err)) << content;
      std::vector<std::string> statusA, statusB;
      std::vector<std::string> rows = Lines(check.out);
      ASSERT_FALSE(rows.empty());
      rows.erase(rows.begin());
      for (const std::string& row : rows) {
        std::vector<std::string> fields;
        std::stringstream in(row);
        // getline yields no field after a trailing tab, so a row with an empty rule column gives
        // five fields instead of six. That is why only the three needed here are asked for.
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        ASSERT_GE(fields.size(), 3u) << row;
        if (fields[2] == "zu-gross") continue;  // the run ends before its line
        (fields[1] == "Summe" ? statusA : statusB).push_back(fields[2]);
      }
      // Each series holds one of the two keys, a line for each month in the order of the walk. The
      // statuses were sorted the same way, so entry i of one belongs to line i of the other.
      const std::vector<std::string> linesA = Lines(Series("OrvA.dat"), "\r\n"),
                                     linesB = Lines(Series("OrvB.dat"), "\r\n");
      // Equal sizes are asserted, not just expected, because the loops below use the index of a
      // series line on the statuses.
      ASSERT_EQ(linesA.size(), statusA.size()) << content << "\n" << check.out;
      ASSERT_EQ(linesB.size(), statusB.size()) << content << "\n" << check.out;
      for (size_t i = 0; i < linesA.size(); ++i) {
        // The number is -2147483648 as the series writes it, and it must appear exactly where the
        // status is not gelesen. A settings file that really contained this value would be read
        // and still look missing, so none may be added to the list.
        EXPECT_EQ(statusA[i] == "gelesen", linesA[i].find("-2.14748364800000E+0009") == std::string::npos)
            << content << " line " << i;
      }
      for (size_t i = 0; i < linesB.size(); ++i) {
        EXPECT_EQ(statusB[i] == "gelesen", linesB[i].find("-2.14748364800000E+0009") == std::string::npos)
            << content << " line " << i;
      }
    }
  }
}

}  // namespace
}  // namespace orv

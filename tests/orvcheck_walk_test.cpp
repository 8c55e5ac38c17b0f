/*
 * Exercises the walk that follows a settings file's months from its start month. One test fills a
 * WalkedMonths directly and reads it back; the others write A_Orvalek.orv into a temporary folder,
 * run the check program there and compare the lines it prints and its exit status with the
 * expected German findings. The settings texts are put together from Start and Month sections, so
 * the line numbers in the expected findings follow from the number of lines in the sections before
 * them. The folder lasts for a whole test, and each new settings text replaces the one before it,
 * so an export sees the text written last.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/walk.h"
#include "support/output_lines.h"
#include "support/run_program.h"
#include "support/settings_text.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

using testing::Month;
using testing::RunOptions;
using testing::RunResult;
using testing::Start;

// Given to each program run in this file, the check and the export alike, because the expected
// texts are German, with grouped numbers such as 5.000.
const std::vector<std::string> kGerman = {"LC_ALL=de_DE.UTF-8"};

using testing::Lines;

// GoogleTest builds a new fixture for each TEST_F, so tests share no folder. Loops inside one test
// do share it: files written in one round are still there in the next unless they are overwritten.
class CheckWalkTest : public ::testing::Test {
 protected:
  // Replaces the settings file before it runs the check, so a test can call this repeatedly with
  // different texts. The file stays behind for a following Export.
  RunResult Check(const std::string& settings) {
    testing::WriteFile(dir_.File("A_Orvalek.orv"), settings);
    return testing::RunCheck({.directory = dir_.path().string(), .environment = kGerman});
  }
  // Writes no settings of its own: it runs on what the last Check left in the folder, so a Check
  // has to come first.
  RunResult Export() {
    return testing::RunExport({.directory = dir_.path().string(), .environment = kGerman});
  }
  testing::TempDir dir_;
};

// The walk keeps its months in a few bytes each, and a key too long for
// them in a list beside. The step rules make keys of at most seven
// characters after the first, so only a caller that adds other keys, as
// here, reaches that list: every key comes back as it was added, with the
// statuses of its month, whatever its length and however many long ones
// come before it.
TEST(WalkedMonths, GivesBackEveryKeyAsItWasAdded) {
  // The keys lie on both sides of the seven-character limit: 0, 6 and 7 characters, then 8, 9 and
  // 16 bytes, the ü counting as two. The statuses vary between neighbours, so a status handed back
  // for the wrong month is likely to show.
  const struct {
    std::string key;
    check::ValueStatus sum;
    // std::nullopt is a state of its own, apart from ValueStatus::Missing. The table holds both,
    // and ShareStatus must give back the one that was added.
    std::optional<check::ValueStatus> share;
  } added[] = {
      {"200312xyz", check::ValueStatus::Read, check::ValueStatus::Missing},
      {"200401", check::ValueStatus::Empty, check::ValueStatus::Read},
      {"1000001", check::ValueStatus::Read, check::ValueStatus::Bare},
      {"10000012", check::ValueStatus::NotANumber, check::ValueStatus::Read},
      {"", check::ValueStatus::Missing, check::ValueStatus::Missing},
      {"Monatsschl\xC3\xBCssel", check::ValueStatus::Read, std::nullopt},
      {"-99901", check::ValueStatus::TooLarge, std::nullopt},
  };
  check::WalkedMonths months;
  // These three lists are the plain record of what was added, in the same order, so index i means
  // the same month in them and in the WalkedMonths.
  std::vector<std::string> keys;
  std::vector<check::ValueStatus> sums;
  std::vector<std::optional<check::ValueStatus>> shares;
  // More long keys than one byte can count, between the others.
  for (int round = 0; round < 300; ++round) {
    for (const auto& month : added) {
      // Keys of up to seven characters repeat unchanged in each round, so equal keys must be kept
      // as separate months. Longer ones get the round number from round 1 on, for example
      // 200312xyz, then 200312xyz1, so that a mix-up between two long keys is noticed. Three long
      // keys in 300 rounds make 900, more than the 255 a byte can count.
      const std::string key =
          round == 0 || month.key.size() <= 7 ? month.key : month.key + std::to_string(round);
      months.Add(key, month.sum, month.share);
      keys.push_back(key);
      sums.push_back(month.sum);
      shares.push_back(month.share);
    }
  }
  // 7 entries in 300 rounds give 2100 months. The assertion stops the test on a different size,
  // before the loop below asks for an index that may not exist.
  ASSERT_EQ(months.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(months.Key(i), keys[i]) << "month " << i;
    EXPECT_EQ(months.SumStatus(i), sums[i]) << "month " << i;
    EXPECT_EQ(months.ShareStatus(i), shares[i]) << "month " << i;
  }
}

// Two months with two values each, which gives the 4 values in the summary expected once the start
// month is corrected.
const std::string kTwoMonths =
    Month("202401", "Summe=1\r\nSozialanteil=2\r\n") + Month("202402", "Summe=3\r\nSozialanteil=4\r\n");

// A start month not written JJJJMM that plainly names a month of the file:
// the one line to write, and after writing it every month is exported.
TEST_F(CheckWalkTest, AStartMonthWrittenOtherwiseIsToldHowToWriteIt) {
  // Each spelling can be read as January 2024, and the file has no section named after the
  // spelling itself. That second point matters: with a section such as [Monat2023-01] present, the
  // walk can begin there, and the next test expects the warning S007 instead of the error S006.
  for (const std::string start : {"2401", "01.2024", "1/2024", "2024-01", "202401;", "0124"}) {
    const RunResult r = Check(Start(start) + kTwoMonths);
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "A_Orvalek.orv:2: Fehler S006: Buchungsmonat=" + start +
                                    " ist nicht von der Form JJJJMM, orvexport sucht [Monat" + start +
                                    "] und exportiert nichts: schreiben Sie Buchungsmonat=202401",
                                "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
                            }))
        << start;
    // The check reports an error although the export of the same file ends with status 0 and
    // leaves OrvA.dat empty: the loss shows only in the check. The export must run before the
    // corrected text is written below, or it would find both months.
    EXPECT_EQ(r.status, 2) << start;
    EXPECT_EQ(Export().status, 0) << start;
    EXPECT_TRUE(testing::ReadFile(dir_.File("OrvA.dat")).empty()) << start;

    // Follows the advice given in the finding, with the months unchanged, so the start month alone
    // decides between no months and two.
    const RunResult fixed = Check(Start("202401") + kTwoMonths);
    EXPECT_EQ(Lines(fixed.out),
              std::vector<std::string>{
                  "2 Monate werden exportiert (202401 bis 202402), alle 4 Werte werden gelesen"})
        << start;
    EXPECT_EQ(fixed.status, 0) << start;
  }
}

// In this table the status is 0 where there are only warnings, 2 where an error costs months or
// leaves a section unreachable but the export still ends by itself, and 1 where the export breaks
// off with EOverflow or EConvertError.
TEST_F(CheckWalkTest, EachCaseOfTheStartMonthAndOfLostMonths) {
  const struct {
    const char* name;
    std::string settings;
    // The whole output in order: a finding without a line number first, then findings by line, and
    // the summary last. The lists are compared as a whole, so an additional finding fails a case
    // just as a missing one does.
    std::vector<std::string> lines;
    int status;
  } cases[] = {
      // Two readings, two centuries: no month is guessed.
      {"TwoReadings",
       Start("2401") + Month("192401", "Summe=1\r\n") + Month("202401", "Summe=1\r\n"),
       {
           "A_Orvalek.orv:2: Fehler S006: Buchungsmonat=2401 ist nicht von der Form JJJJMM, orvexport sucht "
           "[Monat2401] und exportiert nichts: schreiben Sie den ersten Monat als JJJJMM, etwa "
           "Buchungsmonat=202301",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      // Irregular but steppable: the walk goes on from 202301.
      {"IrregularButSteppable",
       Start("2023-01") + Month("2023-01", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202302", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:2: Warnung S007: Buchungsmonat=2023-01 ist nicht von der Form JJJJMM; orvexport "
           "exportiert damit [Monat2023-01], dann [Monat202301] bis [Monat202302] und endet vor "
           "[Monat202303]: ist Buchungsmonat=202301 gemeint?",
           "3 Monate werden exportiert (2023-01 bis 202302), alle 6 Werte werden gelesen",
       },
       0},
      {"IrregularAlone",
       Start("2023-01") + Month("2023-01", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:2: Warnung S007: Buchungsmonat=2023-01 ist nicht von der Form JJJJMM; orvexport "
           "exportiert damit [Monat2023-01] und endet vor [Monat202301]",
           "1 Monat wird exportiert (2023-01), alle 2 Werte werden gelesen",
       },
       0},
      // A start not written JJJJMM whose walk then meets a value too large:
      // the run's end is told as the failure it is, not as a gap.
      {"IrregularThenTooLarge",
       Start("2023-01") + Month("2023-01", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202301", "Summe=1,5E400\r\nSozialanteil=2\r\n") +
           Month("202302", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:2: Warnung S007: Buchungsmonat=2023-01 ist nicht von der Form JJJJMM; orvexport "
           "exportiert damit [Monat2023-01], dann [Monat202301] und bricht dann mit EOverflow ab: ist "
           "Buchungsmonat=202301 gemeint?",
           "A_Orvalek.orv:7: Fehler W006: Summe=1,5E400 ist zu groß für eine 64-Bit-Gleitkommazahl, "
           "orvexport bricht hier mit EOverflow ab; [Monat202302] danach erreicht er nicht: schreiben Sie "
           "einen kleineren Wert",
           "orvexport bricht nach 2 Monaten (2023-01 bis 202301) mit EOverflow ab, alle 2 Werte werden "
           "gelesen",
       },
       1},
      // A start of seven digits that the walk comes back to after every
      // regular month: it ends in the run's EConvertError.
      {"IrregularStartThatComesBack",
       Start("1000001") + testing::WalkThatComesBack().substr(Start("100001").size()),
       {
           "A_Orvalek.orv: Hinweis H001: alle 108001 nicht gelesenen Werte fehlen ganz: kein Schlüssel "
           "'Sozialanteil'",
           "A_Orvalek.orv:2: Warnung S007: Buchungsmonat=1000001 ist nicht von der Form JJJJMM; orvexport "
           "exportiert damit [Monat1000001], dann [Monat100001] bis [Monat999912] und bricht dann mit "
           "EConvertError ab",
           "A_Orvalek.orv:216003: Fehler W002: [Monat1000001] hat keinen Schlüssel Sozialanteil, der Monat "
           "geht mit -2147483648 in die Reihe ein: tragen Sie Sozialanteil=... ein … und 108.000 weitere "
           "Abschnitte dieser Art, zuletzt in Zeile 216003",
           "A_Orvalek.orv:216003: Fehler M008: der Weg kommt nach 999912 zu Monat 1000001 zurück, orvexport "
           "bricht hier mit EConvertError ab (Monat '1000001' wurde bereits exportiert): entfernen Sie die "
           "Monatsabschnitte, deren Schlüssel nicht JJJJMM ist",
           "orvexport bricht nach 108001 Monaten (1000001 bis 999912) mit EConvertError ab; 108001 der "
           "216002 "
           "Werte fehlen und gehen als -2147483648 ein (108001× Schlüssel fehlt)",
       },
       1},
      {"StartInMonth13",
       Start("202313") + Month("202313", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202401", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:2: Warnung S007: Buchungsmonat=202313 ist nicht von der Form JJJJMM; orvexport "
           "exportiert damit [Monat202313], dann [Monat202401] und endet vor [Monat202402] (einen Monat 13 "
           "gibt es nicht)",
           "2 Monate werden exportiert (202313 bis 202401), alle 4 Werte werden gelesen",
       },
       0},
      // Written newest first: five of six months are lost.
      {"NewestFirst",
       Start("202406") + Month("202406", "Summe=6\r\nSozialanteil=6\r\n") +
           Month("202405", "Summe=5\r\nSozialanteil=5\r\n") +
           Month("202404", "Summe=4\r\nSozialanteil=4\r\n") +
           Month("202403", "Summe=3\r\nSozialanteil=3\r\n") +
           Month("202402", "Summe=2\r\nSozialanteil=2\r\n") +
           Month("202401", "Summe=1\r\nSozialanteil=1\r\n"),
       {
           "A_Orvalek.orv:6: Fehler A033: [Monat202405] und 4 weitere Monatsabschnitte liegen vor dem "
           "Startmonat "
           "202406, orvexport exportiert sie nicht: ist Buchungsmonat=202401 gemeint?",
           "1 Monat wird exportiert (202406), alle 2 Werte werden gelesen",
       },
       2},
      // Sections before the start that hold nothing lose nothing.
      {"EmptyBeforeTheStart",
       Start("202402") + Month("202401", "; noch offen\r\n") +
           Month("202402", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:3: Warnung A035: [Monat202401] liegt vor dem Startmonat 202402, orvexport "
           "exportiert "
           "ihn "
           "nicht: ist Buchungsmonat=202401 gemeint?",
           "1 Monat wird exportiert (202402), alle 2 Werte werden gelesen",
       },
       0},
      {"Month13",
       Start("202412") + Month("202412", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202413", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202501", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:6: Fehler A037: [Monat202413] nennt einen Monat 13, den es nicht gibt: auf "
           "[Monat202412] "
           "folgt [Monat202501], orvexport erreicht den Abschnitt nie: schreiben Sie den Monat mit 01 bis 12",
           "2 Monate werden exportiert (202412 bis 202501), alle 4 Werte werden gelesen",
       },
       2},
      {"Month00",
       Start("202312") + Month("202312", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202400", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202401", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:6: Fehler A037: [Monat202400] nennt einen Monat 00, den es nicht gibt: auf "
           "[Monat202312] "
           "folgt [Monat202401], orvexport erreicht den Abschnitt nie: schreiben Sie den Monat mit 01 bis 12",
           "2 Monate werden exportiert (202312 bis 202401), alle 4 Werte werden gelesen",
       },
       2},
      {"Month13WithoutValues",
       Start("202412") + Month("202412", "Summe=1\r\nSozialanteil=2\r\n") + Month("202413", "; frei\r\n"),
       {
           "A_Orvalek.orv:6: Warnung A038: [Monat202413] nennt einen Monat 13, den es nicht gibt: auf "
           "[Monat202412] folgt [Monat202501], orvexport erreicht den Abschnitt nie: schreiben Sie den Monat "
           "mit 01 bis 12",
           "1 Monat wird exportiert (202412), alle 2 Werte werden gelesen",
       },
       0},
      {"AfterAGap",
       Start("202401") + Month("202401", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202403", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:6: Fehler M006: Lücke: es gibt keinen Abschnitt [Monat202402], der Export endet "
           "nach "
           "202401; [Monat202403] danach exportiert er nicht: ergänzen Sie [Monat202402]",
           "1 Monat wird exportiert (202401), alle 2 Werte werden gelesen",
       },
       2},
  };
  // The expectations do not stop the loop, so one failing case does not hide the others; the name
  // tells which one failed.
  for (const auto& c : cases) {
    const RunResult r = Check(c.settings);
    EXPECT_EQ(Lines(r.out), c.lines) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
  }
}

// A broken header of the missing month explains the gap, which is not told
// again: also behind thousands of other broken headers, of which not every
// name is held.
TEST_F(CheckWalkTest, AGapABrokenHeaderExplainsIsNotToldBehindAnyNumberOfOthers) {
  // A small and a large number of broken headers must give the same two lines, apart from the
  // count.
  for (const size_t others : {size_t{5}, size_t{5000}}) {
    std::string broken;
    // Each line opens a bracket and never closes it, and each has a different name, so the names
    // cannot be held as one.
    for (size_t i = 0; i < others; ++i) broken += "[a" + std::to_string(i) + "\r\n";
    // The broken headers stand behind the values of 202401, and the broken [Monat202402 comes
    // after them, the last to be met. Without it this would be the gap of AfterAGap above, with
    // its finding M006.
    const RunResult r =
        Check(Start("202401") + Month("202401", "Summe=1\r\nSozialanteil=2\r\n" + broken) +
              "[Monat202402\r\nSumme=1\r\n" + Month("202403", "Summe=3\r\nSozialanteil=4\r\n"));
    const std::vector<std::string> lines = Lines(r.out);
    // One line for the broken headers and one for the summary: a third would be the gap told
    // again. It also guards the two indexes used below.
    ASSERT_EQ(lines.size(), 2u) << others << r.out;
    EXPECT_NE(lines[0].find(" Fehler A001: dem Abschnittskopf '[a0' fehlt ']'"), std::string::npos) << others;
    // The first header is quoted and the rest are counted. With 5 others there are 6 broken
    // headers, [a0 to [a4 and [Monat202402, so 5 remain; with 5000 others the count is 5000,
    // printed with a dot.
    EXPECT_NE(
        lines[0].find(" und " + std::string(others == 5 ? "5" : "5.000") + " weitere Zeilen dieser Art"),
        std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[1], "1 Monat wird exportiert (202401), alle 2 Werte werden gelesen");
    EXPECT_EQ(r.status, 2) << others;
  }
}

// --alle lists every finding in line order, also where there are too many
// to be held at once and they are listed a part at a time.
TEST_F(CheckWalkTest, EveryFindingIsListedInOrderHoweverManyThereAre) {
  // 3 pairs make 6 findings and 30000 make 60000, so the same order is checked for a short list
  // and for a very long one.
  for (const size_t pairs : {size_t{3}, size_t{30000}}) {
    std::string body = "Summe=1\r\nSozialanteil=2\r\n";
    // Each pair gives an error and then a warning on the next line. The two kinds alternate
    // throughout, so a list grouped by kind or by severity would fail at once.
    for (size_t i = 0; i < pairs; ++i) body += "[a\r\nx\r\n";
    testing::WriteFile(dir_.File("A_Orvalek.orv"), Start("202401") + Month("202401", body));
    // Runs the program directly because Check has no way to pass --alle.
    const RunResult r = testing::RunCheck(
        {.directory = dir_.path().string(), .environment = kGerman, .arguments = {"--alle"}});
    const std::vector<std::string> lines = Lines(r.out);
    // Strictly more, since the line after the last finding is read below as well.
    ASSERT_GT(lines.size(), 2 * pairs) << pairs;
    for (size_t i = 0; i < 2 * pairs; ++i) {
      const std::string expected =
          "A_Orvalek.orv:" + std::to_string(6 + i) + ": " +
          (i % 2 == 0 ? "Fehler A001: dem Abschnittskopf '[a' fehlt ']'" : "Warnung W012: 'x' hat kein '='");
      // Only the beginning is compared, so a finding may go on with further text. The assertion
      // ends the test at the first difference, where an expectation could print up to 60000
      // failures.
      ASSERT_EQ(lines[i].substr(0, expected.size()), expected) << pairs << " pairs, finding " << i;
    }
    // Directly after the last finding comes the line on the separator and start month, so no
    // finding is listed twice or added at the end.
    EXPECT_EQ(lines[2 * pairs], "Dezimaltrennzeichen ',', Startmonat 202401") << pairs;
    EXPECT_EQ(r.status, 2) << pairs;
  }
}

}  // namespace
}  // namespace orv

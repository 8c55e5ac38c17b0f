/*
 * Runs the checker as a program over a small settings file and compares what it prints, line by
 * line, with the advice a user should get. Each case supplies the file's text and the environment,
 * since the locale decides which decimal separator counts. The later tests also follow the advice:
 * they change the file as told, run the checker again and see whether another section has stopped
 * counting. The expected line numbers rest on the layout that Start and Month produce, so a change
 * there moves them all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/number_locale.h"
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

using testing::Lines;

// The test framework builds a new fixture, and with it a new directory, for each test. Within one
// test the runs share the directory, and each Check replaces the settings file of the one before.
class CheckAdviceTest : public ::testing::Test {
 protected:
  // The file name is fixed because the expected findings begin with it. The environment is passed
  // on as given, so a case with an empty list runs with no locale variable from its own table.
  RunResult Check(const std::string& settings, std::vector<std::string> environment) {
    testing::WriteFile(dir_.File("A_Orvalek.orv"), settings);
    RunOptions options;
    options.directory = dir_.path().string();
    options.environment = std::move(environment);
    return testing::RunCheck(options);
  }
  testing::TempDir dir_;
};

std::string OneMonth(const std::string& sum) {
  return Start("202301") + Month("202301", "Summe=" + sum + "\r\nSozialanteil=2\r\n");
}

// Stops before the example, which each case adds: the character as written, and what its bytes
// become when each is read as one Windows-1252 character. The bytes C2 A0, for instance, read as Â
// and a non-breaking space.
const std::string kUtf8Note =
    "A_Orvalek.orv:4: Hinweis D013: die Datei ist in UTF-8 geschrieben, orvexport liest jedes Byte als ein "
    "Zeichen (Windows-1252): ";
// The summary up to its list of causes; each case adds its own count and cause in parentheses.
const std::string kOneMissing =
    "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein ";

// One run of the checker with everything it should print. In the tables below the status is 2
// where a line reports a Fehler, and 0 in the case that has no more than a Warnung.
struct Case {
  const char* name;
  std::string settings;
  std::vector<std::string> environment;
  std::vector<std::string> lines;  // in UTF-8, as the German locales write them
  int status;
};

// The amounts people write, each with the advice that keeps every digit and
// the sign; where a text can mean two amounts, both.
TEST_F(CheckAdviceTest, AdviceKeepsEveryAmount) {
  // The decimal comma makes the point the doubtful separator: 4.085 may be 4085 or 4,085. The case
  // under LC_ALL=C turns this round, and there 1,234 may be 1234 or 1.234.
  const std::vector<std::string> german = {"LC_ALL=de_DE.UTF-8"};
  // Some literals are split after an escape because a hexadecimal escape takes in every
  // hexadecimal digit that follows: without the break, \xA0 would run on into 085. The positions
  // in the findings count characters, not bytes: the closing quote of „3354,48“ is at 9, though
  // the opening quote alone takes three bytes. A lone byte A0 is Windows-1252, so that case
  // expects the same advice without the note about UTF-8. The Latin-1 case gives its expected
  // lines as single bytes, FC for ü and D7 for ×.
  const Case cases[] = {
      {"trailing minus",
       OneMonth("573,17-"),
       german,
       {"A_Orvalek.orv:4: Fehler W005: Summe=573,17- ist für orvexport keine Zahl (Minus hinter der Zahl): "
        "schreiben Sie -573,17 statt 573,17-",
        kOneMissing + "(1× Minus hinter der Zahl)"},
       2},
      {"parentheses",
       OneMonth("(4085,14)"),
       german,
       {"A_Orvalek.orv:4: Fehler W005: Summe=(4085,14) ist für orvexport keine Zahl (Klammern um die Zahl): "
        "schreiben Sie -4085,14 statt (4085,14)",
        kOneMissing + "(1× Klammern um die Zahl)"},
       2},
      {"thousands or decimals",
       Start("202301") + Month("202301", "Summe=4.085\r\nSozialanteil=1.234\r\n"),
       german,
       {"A_Orvalek.orv: Hinweis H001: alle 2 nicht gelesenen Werte können mit '.' Tausender oder "
        "Dezimalstellen "
        "abtrennen; welcher Betrag gemeint ist, steht bei jedem Wert",
        "A_Orvalek.orv:4: Fehler W005: Summe=4.085 ist für orvexport keine Zahl ('.' kann Dezimal- oder "
        "Tausendertrennzeichen sein): schreiben Sie 4085 oder 4,085 statt 4.085, je nachdem, welcher Betrag "
        "gemeint ist",
        "A_Orvalek.orv:5: Fehler W005: Sozialanteil=1.234 ist für orvexport keine Zahl ('.' kann Dezimal- "
        "oder "
        "Tausendertrennzeichen sein): schreiben Sie 1234 oder 1,234 statt 1.234, je nachdem, welcher Betrag "
        "gemeint ist",
        "1 Monat wird exportiert (202301); 2 der 2 Werte fehlen und gehen als -2147483648 ein (2× "
        "Dezimal- oder Tausendertrennzeichen '.')"},
       2},
      {"thousands or decimals, point locale",
       OneMonth("1,234"),
       {"LC_ALL=C"},
       {"A_Orvalek.orv:4: Fehler W005: Summe=1,234 ist für orvexport keine Zahl (',' kann Dezimal- oder "
        "Tausendertrennzeichen sein): schreiben Sie 1234 oder 1.234 statt 1,234, je nachdem, welcher Betrag "
        "gemeint ist",
        kOneMissing + "(1× Dezimal- oder Tausendertrennzeichen ',')"},
       2},
      {"thousands with a decimal part",
       OneMonth("4.085,14"),
       german,
       {"A_Orvalek.orv:4: Fehler W005: Summe=4.085,14 ist für orvexport keine Zahl (Tausendertrennzeichen "
        "'.'): "
        "schreiben Sie 4085,14 statt 4.085,14",
        kOneMissing + "(1× Tausendertrennzeichen)"},
       2},
      {"a phone's non-breaking space between the thousands",
       OneMonth("4\xC2\xA0"
                "085,14"),
       german,
       {"A_Orvalek.orv:4: Fehler W005: Summe=4\xC2\xA0"
        "085,14 ist für orvexport keine Zahl (geschütztes Leerzeichen (U+00A0) als "
        "Tausendertrennzeichen an Stelle 2): schreiben Sie 4085,14 statt 4\xC2\xA0"
        "085,14",
        kUtf8Note +
            "'\xC2\xA0' ist für es 'Â\xC2\xA0'; speichern Sie die Datei als ANSI (Windows-1252), wenn "
            "Namen solche Zeichen enthalten",
        kOneMissing + "(1× Tausendertrennzeichen)"},
       2},
      {"a trailing non-breaking space",
       OneMonth("722,60\xC2\xA0"),
       german,
       {"A_Orvalek.orv:4: Fehler W005: Summe=722,60\xC2\xA0 ist für orvexport keine Zahl (geschütztes "
        "Leerzeichen (U+00A0) an Stelle 7): schreiben Sie 722,60 statt 722,60\xC2\xA0 (ohne das Zeichen)",
        kUtf8Note +
            "'\xC2\xA0' ist für es 'Â\xC2\xA0'; speichern Sie die Datei als ANSI (Windows-1252), wenn "
            "Namen solche Zeichen enthalten",
        kOneMissing + "(1× geschütztes Leerzeichen (U+00A0))"},
       2},
      {"a trailing non-breaking space, Windows-1252",
       OneMonth("722,60\xA0"),
       german,
       {"A_Orvalek.orv:4: Fehler W005: Summe=722,60\xC2\xA0 ist für orvexport keine Zahl (geschütztes "
        "Leerzeichen (U+00A0) an Stelle 7): schreiben Sie 722,60 statt 722,60\xC2\xA0 (ohne das Zeichen)",
        kOneMissing + "(1× geschütztes Leerzeichen (U+00A0))"},
       2},
      {"typographic quotes",
       OneMonth("\xE2\x80\x9E"
                "3354,48\xE2\x80\x9C"),
       german,
       {"A_Orvalek.orv:4: Fehler W005: Summe=„3354,48“ ist für orvexport keine Zahl (typografisches "
        "Anführungszeichen „ (U+201E) an Stelle 1, typografisches Anführungszeichen “ (U+201C) an Stelle 9): "
        "schreiben Sie 3354,48 statt „3354,48“ (ohne die Zeichen)",
        kUtf8Note + "'„' ist für es 'â€ž'; speichern Sie die Datei als ANSI (Windows-1252), wenn Namen "
                    "solche Zeichen enthalten",
        kOneMissing + "(1× typografisches Anführungszeichen „ (U+201E))"},
       2},
      {"a tab inside",
       OneMonth("12\t5"),
       german,
       {"A_Orvalek.orv:4: Fehler W005: Summe=12\t5 ist für orvexport keine Zahl (Tabulator an Stelle 3): "
        "orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die Zahl ohne es",
        kOneMissing + "(1× Leerraum in der Zahl)"},
       2},
      {"the Latin-1 locale",
       OneMonth("573,17-"),
       {"LC_ALL=de_DE.ISO-8859-1"},
       {"A_Orvalek.orv:4: Fehler W005: Summe=573,17- ist f\xFCr orvexport keine Zahl (Minus hinter der "
        "Zahl): "
        "schreiben Sie -573,17 statt 573,17-",
        "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1\xD7 Minus "
        "hinter "
        "der Zahl)"},
       2},
  };
  for (const Case& c : cases) {
    const RunResult r = Check(c.settings, c.environment);
    // The whole output is compared, so an additional finding fails the case as much as a missing
    // one. The checks don't stop the loop, and the name tells which case went wrong.
    EXPECT_EQ(Lines(r.out), c.lines) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
  }
}

// A German file: twelve values with the decimal comma, and one that needs
// more than the locale.
std::string GermanYear() {
  std::string settings = Start("202301");
  for (int month = 1; month <= 6; ++month)
    settings +=
        Month("20230" + std::to_string(month),
              "Summe=3130,47\r\nSozialanteil=" + std::string(month == 6 ? "573,17-" : "12,5") + "\r\n");
  return settings;
}

const std::string kLocaleCause =
    "A_Orvalek.orv: Fehler W020: 11 der 12 Werte, die orvexport nicht als Zahl liest (Zeilen 4, 5, 7 und 8 "
    "weitere "
    "bis 19), sind mit dem Dezimaltrennzeichen ',' geschrieben, die Sprachumgebung des Laufs hat '.'";
// Begins with the colon so that a case can put a clause between cause and advice, as the one with
// the missing locale does. It ends where the variable and the command follow, which differ by
// case.
const std::string kLocaleAdvice =
    ": wahrscheinlich ist nicht die Datei falsch, sondern die Sprachumgebung; ändern Sie die Werte nicht, "
    "sondern rufen Sie orvexport mit der Sprachumgebung der Datei auf: ";
// Reported beside the locale because no locale makes this value readable. The advice keeps the
// comma even when the run has the point, since the file is to be read under a German locale; the
// last case expects the same text there.
const std::string kSharpMinus =
    "A_Orvalek.orv:20: Fehler W005: Sozialanteil=573,17- ist für orvexport keine Zahl (Minus hinter der "
    "Zahl): "
    "schreiben Sie -573,17 statt 573,17-";
// The summary still counts by cause: eleven for the separator and one for the minus make the
// twelve.
const std::string kTwelveMissing =
    "6 Monate werden exportiert (202301 bis 202306); 12 der 12 Werte fehlen und gehen als -2147483648 ein "
    "(11× Dezimaltrennzeichen ',', 1× Minus hinter der Zahl)";

// A correct German file under a locale of the decimal point (cron, a fresh
// server): the locale is named first as the cause, with how to set it, and
// the values it explains are not told one by one to be rewritten.
TEST_F(CheckAdviceTest, TheLocaleIsNamedAsTheCause) {
  // The expected texts of two cases hold only where de_AT.UTF-8 is absent, so its presence is
  // looked up before the loop.
  const bool austrian = platform::HasLocale("de_AT.UTF-8");
  // LC_ALL overrides LC_NUMERIC, which overrides LANG. Where LC_ALL is set the advice has to name
  // LC_ALL again, as a lesser variable would have no effect. In the other cases with locale advice
  // LC_NUMERIC is enough, even where LANG is already German but LC_NUMERIC=C hides it.
  const Case cases[] = {
      {"LC_ALL=C",
       GermanYear(),
       {"LC_ALL=C"},
       {kLocaleCause + kLocaleAdvice + "LC_ALL=de_DE.UTF-8 orvexport", kSharpMinus, kTwelveMissing},
       2},
      {"LC_NUMERIC=C",
       GermanYear(),
       {"LC_NUMERIC=C", "LANG=de_DE.UTF-8"},
       {kLocaleCause + kLocaleAdvice + "LC_NUMERIC=de_DE.UTF-8 orvexport", kSharpMinus, kTwelveMissing},
       2},
      {"nothing set",
       GermanYear(),
       {},
       {kLocaleCause + kLocaleAdvice + "LC_NUMERIC=de_DE.UTF-8 orvexport", kSharpMinus, kTwelveMissing},
       2},
      {"a locale that is not installed",
       GermanYear(),
       {"LC_ALL=de_AT.UTF-8"},
       {kLocaleCause +
            ", denn de_AT.UTF-8 aus LC_ALL gibt es auf diesem System nicht (locale -a nennt die vorhandenen) "
            "und der Lauf nimmt die Sprachumgebung C" +
            kLocaleAdvice + "LC_ALL=de_DE.UTF-8 orvexport",
        kSharpMinus, kTwelveMissing},
       2},
      {"a file that reads, under a locale that is not installed",
       OneMonth("3130.47"),
       {"LANG=de_AT.UTF-8"},
       {"A_Orvalek.orv: Warnung W021: die Sprachumgebung de_AT.UTF-8 aus LANG gibt es auf diesem System "
        "nicht "
        "(locale -a nennt die vorhandenen), orvexport liest Zahlen daher wie in der Sprachumgebung C mit dem "
        "Dezimaltrennzeichen '.': installieren Sie sie oder nennen Sie eine vorhandene",
        "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen"},
       0},
      // As many values read with the locale's point as written with a comma:
      // the locale fits the file, and the values with a comma are told to
      // be rewritten, as another locale would lose the sums.
      {"a file of both separators",
       [] {
         std::string settings = Start("202301");
         for (int month = 1; month <= 4; ++month)
           settings += Month("20230" + std::to_string(month), "Summe=3130.47\r\nSozialanteil=12,5\r\n");
         return settings;
       }(),
       {"LC_ALL=C"},
       {"A_Orvalek.orv: Hinweis H001: alle 4 nicht gelesenen Werte würden mit dem Dezimaltrennzeichen ',' "
        "gelesen; das Ihrer Sprachumgebung ist '.'",
        "A_Orvalek.orv:5: Fehler W005: Sozialanteil=12,5 ist für orvexport keine Zahl (Dezimaltrennzeichen "
        "',' "
        "statt '.'): schreiben Sie 12.5 statt 12,5 … und 3 weitere Werte dieser Art, zuletzt in Zeile 14",
        "4 Monate werden exportiert (202301 bis 202304); 4 der 8 Werte fehlen und gehen als -2147483648 ein "
        "(4× Dezimaltrennzeichen ',')"},
       2},
      {"the German file under its own locale",
       GermanYear(),
       {"LC_ALL=de_DE.UTF-8"},
       {"A_Orvalek.orv:20: Fehler W005: Sozialanteil=573,17- ist für orvexport keine Zahl (Minus hinter der "
        "Zahl): "
        "schreiben Sie -573,17 statt 573,17-",
        "6 Monate werden exportiert (202301 bis 202306); 1 der 12 Werte fehlt und geht als -2147483648 ein "
        "(1× Minus hinter der Zahl)"},
       2},
  };
  size_t run = 0;
  for (const Case& c : cases) {
    // Matches on the case name, so a case that depends on the missing locale must have "not
    // installed" in its name to be skipped.
    if (austrian && std::string(c.name).find("not installed") != std::string::npos) continue;
    const RunResult r = Check(c.settings, c.environment);
    EXPECT_EQ(Lines(r.out), c.lines) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    ++run;
  }
  // Guards against a loop that skips nearly everything and passes: of the seven cases, five remain
  // where the Austrian locale is installed.
  EXPECT_GE(run, 4u);
}

// The lines of orvcheck's findings of a code, by their line numbers.
std::vector<size_t> FindingLines(const std::string& out, const std::string& code) {
  std::vector<size_t> lines;
  for (const std::string& line : Lines(out)) {
    // The blank before the code and the colon after it match the place where a finding states its
    // code, as in " A002: ".
    const size_t at = line.find(" " + code + ": ");
    // The prefix with its colon is 14 characters long, so the number starts at index 14 and the
    // conversion stops at the next colon. A finding on the whole file has a blank there instead of
    // a number and would make the conversion throw, so the code asked for must be one reported
    // with a line.
    if (line.rfind("A_Orvalek.orv:", 0) == 0 && at != std::string::npos)
      lines.push_back(std::stoul(line.substr(14)));
  }
  return lines;
}

// Text after a header's "]": setting it on its own line makes the line a
// header, and where a section of its name counts before it, the header
// would count instead and the run would read other values or another start
// month. There the advice names that section and leaves the choice to the
// user; where the section of the name stands later or there is none, the
// text is set on its own line.
TEST_F(CheckAdviceTest, TextAfterAHeaderIsSetApartOnlyWhereNoSectionTakesOver) {
  const std::vector<std::string> german = {"LC_ALL=de_DE.UTF-8"};
  const std::string lead = "Fehler A002: hinter ']' steht ";
  // Joins the quoted text to what becomes of the entries below the broken header: they count
  // towards the section before it, or are not read when there is none.
  const std::string kept = ", damit ist die Zeile für orvexport kein Abschnittskopf und ihre Einträge ";
  // takesOver records whether mending the header makes an earlier section of its name stop
  // counting. It has to agree with the wording in lines, and the second run below tests it against
  // the checker itself.
  const struct {
    const char* name;
    std::string settings;
    std::string broken;  // the header line with its text
    std::vector<std::string> lines;
    bool takesOver;
  } cases[] = {
      {"a second [Startdaten] after the one that counts",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           "[Startdaten] ; alt\r\nBuchungsmonat=202302\r\n" +
           Month("202302", "Summe=3\r\nSozialanteil=4\r\n"),
       "[Startdaten] ; alt",
       {"A_Orvalek.orv:6: " + lead + "'; alt'" + kept +
            "zählen zu [Monat202301]; als Abschnittskopf würde dieser Abschnitt statt [Startdaten] in Zeile "
            "1 "
            "gelten, nur der letzte Abschnitt eines Namens gilt: entscheiden Sie, welcher der beiden gelten "
            "soll, bevor Sie '; alt' in eine eigene Zeile setzen",
        "2 Monate werden exportiert (202301 bis 202302), alle 4 Werte werden gelesen"},
       true},
      {"a broken [Startdaten] before the one that counts",
       "[Startdaten] ; Vorlage\r\n" + Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"),
       "[Startdaten] ; Vorlage",
       {"A_Orvalek.orv:1: " + lead + "'; Vorlage'" + kept +
            "liest er nicht: der Abschnittskopf muss allein in seiner Zeile stehen, setzen Sie '; Vorlage' "
            "in "
            "eine eigene Zeile",
        "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen"},
       false},
      // Names are compared in capital form, as the run finds sections.
      {"a broken month header after its month",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202302", "Summe=3\r\nSozialanteil=4\r\n") + "[MONAT202301] Korrektur\r\nSumme=5\r\n",
       "[MONAT202301] Korrektur",
       {"A_Orvalek.orv:9: " + lead + "'Korrektur'" + kept +
            "zählen zu [Monat202302]; als Abschnittskopf würde dieser Abschnitt statt [Monat202301] in Zeile "
            "3 "
            "gelten, nur der letzte Abschnitt eines Namens gilt: entscheiden Sie, welcher der beiden gelten "
            "soll, bevor Sie 'Korrektur' in eine eigene Zeile setzen",
        "2 Monate werden exportiert (202301 bis 202302), alle 4 Werte werden gelesen"},
       true},
      {"no section of the name",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           "[Notizen] ; Januar\r\nGeprueft=ja\r\n",
       "[Notizen] ; Januar",
       {"A_Orvalek.orv:6: " + lead + "'; Januar'" + kept +
            "zählen zu [Monat202301]: der Abschnittskopf muss allein in seiner Zeile stehen, setzen Sie "
            "'; Januar' in eine eigene Zeile",
        "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen"},
       false},
  };
  for (const auto& c : cases) {
    const RunResult r = Check(c.settings, german);
    EXPECT_EQ(Lines(r.out), c.lines) << c.name;
    // The status is 2 even though the summary says all values are read, because the broken header
    // is itself a Fehler.
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    // The listing of all tells the same, with the same summary and status;
    // the rows for scripts end with the same status.
    RunOptions all;
    // These runs use the file that Check has just written, so they must come before the Check of
    // the moved text, which replaces it.
    all.directory = dir_.path().string();
    all.environment = german;
    all.arguments = {"--alle"};
    const RunResult listed = testing::RunCheck(all);
    EXPECT_EQ(FindingLines(listed.out, "A002"), FindingLines(r.out, "A002")) << c.name;
    // The full listing may hold further lines around the finding, so the finding is searched for
    // and the summary is compared as the last line.
    EXPECT_NE(listed.out.find(c.lines.front()), std::string::npos) << c.name << "\n" << listed.out;
    EXPECT_EQ(Lines(listed.out).back(), c.lines.back()) << c.name;
    EXPECT_EQ(listed.status, r.status) << c.name;
    all.arguments = {"--tsv"};
    EXPECT_EQ(testing::RunCheck(all).status, r.status) << c.name;
    // The text set on its own line: where the advice names a section, that
    // section no longer counts, as a later one of its name does.
    std::string moved = c.settings;
    const size_t at = moved.find(c.broken);
    ASSERT_NE(at, std::string::npos) << c.name;
    const size_t close = c.broken.find(']');
    // Keeps the header up to its bracket and drops the one character after it: "[Startdaten] ;
    // alt" becomes "[Startdaten]" and "; alt" on the next line. Each broken text in the table
    // therefore needs exactly one blank after the bracket.
    moved.replace(at, c.broken.size(), c.broken.substr(0, close + 1) + "\r\n" + c.broken.substr(close + 2));
    // at() throws when there is no finding, which fails the test instead of reading past an empty
    // vector.
    const size_t brokenLine = FindingLines(r.out, "A002").at(0);
    const std::vector<size_t> shadowed = FindingLines(Check(moved, german).out, "A010");
    const bool earlierShadowed =
        std::any_of(shadowed.begin(), shadowed.end(), [&](size_t line) { return line < brokenLine; });
    EXPECT_EQ(earlierShadowed, c.takesOver) << c.name;
  }
}

// A header without its "]" mended makes its section count: the advice to
// mend it says so where another section of its name counts before it.
TEST_F(CheckAdviceTest, AHeaderWithoutBracketIsMendedOnlyWhereNoSectionTakesOver) {
  const std::vector<std::string> german = {"LC_ALL=de_DE.UTF-8"};
  // The finding is a single line here, not the whole output: these cases pin the wording for the
  // missing bracket and leave other lines open. The expected takeovers follow the same order of
  // sections as in the test above.
  const struct {
    const char* name;
    std::string settings;
    std::string broken;  // the header line without its bracket
    std::string finding;
    bool takesOver;
  } cases[] = {
      {"a second [Startdaten] after the one that counts",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           "[Startdaten\r\nBuchungsmonat=202302\r\n" + Month("202302", "Summe=3\r\nSozialanteil=4\r\n"),
       "[Startdaten",
       "A_Orvalek.orv:6: Fehler A001: dem Abschnittskopf '[Startdaten' fehlt ']', für orvexport ist die "
       "Zeile "
       "keiner und ihre Einträge zählen zu [Monat202301]; als Abschnittskopf würde dieser Abschnitt statt "
       "[Startdaten] in Zeile 1 gelten, nur der letzte Abschnitt eines Namens gilt: entscheiden Sie, welcher "
       "der beiden gelten soll, bevor Sie [Startdaten] schreiben",
       true},
      {"a broken [Startdaten] before the one that counts",
       "[Startdaten\r\n" + Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"), "[Startdaten",
       "A_Orvalek.orv:1: Fehler A001: dem Abschnittskopf '[Startdaten' fehlt ']', für orvexport ist die "
       "Zeile "
       "keiner und ihre Einträge liest er nicht: schreiben Sie [Startdaten]",
       false},
      {"no section of the name",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") + "[Notizen\r\nGeprueft=ja\r\n",
       "[Notizen",
       "A_Orvalek.orv:6: Fehler A001: dem Abschnittskopf '[Notizen' fehlt ']', für orvexport ist die Zeile "
       "keiner und ihre Einträge zählen zu [Monat202301]: schreiben Sie [Notizen]",
       false},
  };
  for (const auto& c : cases) {
    const RunResult r = Check(c.settings, german);
    // Kept in a variable because the search needs both ends of the same vector; two calls of Lines
    // would give iterators into different ones.
    const std::vector<std::string> lines = Lines(r.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.finding), lines.end()) << c.name << "\n" << r.out;
    EXPECT_EQ(r.status, 2) << c.name;
    // Mended: where the advice names a section, that section no longer
    // counts, as a later one of its name does.
    std::string mended = c.settings;
    // The line end is part of the search because "[Startdaten" is also the beginning of the intact
    // "[Startdaten]", which stands first in one case. Without it the bracket would go into the
    // wrong header.
    const size_t at = mended.find(c.broken + "\r\n");
    ASSERT_NE(at, std::string::npos) << c.name;
    // Puts the bracket before the line end, so no line moves and the numbers of both runs can be
    // compared directly.
    mended.insert(at + c.broken.size(), "]");
    const size_t brokenLine = FindingLines(r.out, "A001").at(0);
    const std::vector<size_t> shadowed = FindingLines(Check(mended, german).out, "A010");
    const bool earlierShadowed =
        std::any_of(shadowed.begin(), shadowed.end(), [&](size_t line) { return line < brokenLine; });
    // Holds the wording to its effect: the advice leaves the choice to the user exactly in the
    // case where mending the header costs an earlier section its place.
    EXPECT_EQ(earlierShadowed, c.takesOver) << c.name;
  }
}

}  // namespace
}  // namespace orv

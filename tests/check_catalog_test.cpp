/*
 * Checks the German messages of orvcheck word for word by calling the functions in text:: directly
 * with made-up counts, names and line numbers, so a changed word, blank or number fails a test.
 * Nearly all messages are compared whole; the finding on a series file is compared by its start
 * and one later passage. Longer expectations are joined from a shared lead or tail and the part in
 * which the cases differ. The texts are in Windows-1252, where an umlaut is a single byte. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/catalog.h"
#include "check/scan.h"
#include "check/surroundings.h"

namespace orv::check {
namespace {

// Counts in the singular and the plural, and each step of --korrigieren
// that can fail, named as it failed.
TEST(CatalogFix, EachOutcomeOfTheFixInItsOwnWords) {
  // The tail starts with a blank and ends with a line feed because only the count and its noun
  // change before it. A message of this kind goes out as a finished line, while the findings
  // further down carry no line end.
  const std::string kept = " geschrieben; die Datei, wie sie war, liegt als A.orv.bak daneben\n";
  // One is the only count here with the singular: 1 gives "\xC4nderung", 2 and 12 give
  // "\xC4nderungen". \xC4 is the capital A umlaut, and the escape ends by itself before the "n",
  // which is no hexadecimal digit.
  EXPECT_EQ(text::FixWritten(1, "A.orv.bak"), "1 \xC4nderung" + kept);
  EXPECT_EQ(text::FixWritten(2, "A.orv.bak"), "2 \xC4nderungen" + kept);
  EXPECT_EQ(text::FixWritten(12, "A.orv.bak"), "12 \xC4nderungen" + kept);
  // Some literals below are split right after an escape, as in "pr\xFC" "fen". A hexadecimal
  // escape takes in every hexadecimal digit that follows it, so without the split the "f" would
  // become part of the number.
  const struct {
    // The step is passed as a plain string and picks the sentence, so these spellings must match
    // those FixFailed knows.
    const char* step;
    std::string message;
  } cases[] = {
      {"changed",
       "orvcheck: A.orv bleibt, wie sie war: sie hat sich ge\xE4ndert, w\xE4hrend orvcheck sie las; pr\xFC"
       "fen Sie sie erneut\n"},
      {"write",
       "orvcheck: A.orv bleibt, wie sie war: die neue Datei A.orv.neu l\xE4sst sich nicht schreiben "
       "(Kein Platz)\n"},
      {"backup",
       "orvcheck: A.orv bleibt, wie sie war: die Sicherung A.orv.bak l\xE4sst sich nicht anlegen "
       "(Kein Platz)\n"},
      {"replace",
       "orvcheck: A.orv bleibt, wie sie war: die neue Datei l\xE4sst sich nicht an ihre Stelle setzen "
       "(Kein Platz)\n"},
  };
  // The reason "Kein Platz" is passed for every step, but the message for "changed" leaves it out:
  // there the file was altered while being read, and no system call has a reason to give. The
  // other three show it in brackets.
  for (const auto& c : cases) EXPECT_EQ(text::FixFailed("A.orv", c.step, "Kein Platz"), c.message) << c.step;
}

// One name takes "liegt" and "benennen Sie sie", several take "liegen" and "die gemeinte", as only
// the user knows which file was meant.
TEST(CatalogFiles, LookAlikesAreListedWithCommasAndAnd) {
  const std::string lead = "die Datei gibt es nicht, orvexport schreibt leere Reihen; daneben ";
  const struct {
    // The names keep their given order. Commas join all but the last, which gets "und" without a
    // comma before it: three names read 'a.orv', 'b.orv' und 'c.orv'.
    std::vector<std::string> names;
    std::string message;
  } cases[] = {
      {{"a.orv"}, lead + "liegt 'a.orv': benennen Sie sie in A.orv um"},
      {{"a.orv", "b.orv"}, lead + "liegen 'a.orv' und 'b.orv': benennen Sie die gemeinte in A.orv um"},
      {{"a.orv", "b.orv", "c.orv"},
       lead + "liegen 'a.orv', 'b.orv' und 'c.orv': benennen Sie die gemeinte in A.orv um"},
      {{"a.orv", "b.orv", "c.orv", "d.orv"},
       lead + "liegen 'a.orv', 'b.orv', 'c.orv' und 'd.orv': benennen Sie die gemeinte in A.orv um"},
  };
  // The second argument is the name the program looks for; it appears only in the advice at the
  // end, as the target of the renaming.
  for (const auto& c : cases) EXPECT_EQ(text::FileMissingBeside(c.names, "A.orv"), c.message);
}

// The series B file fails after the run has made the series A file empty:
// the finding and the summary say so.
TEST(CatalogFiles, ASeriesBFileThatFailsNamesTheEmptiedSeriesAFile) {
  // The problem describes the failing file in path, and in seriesAPath the file that has been
  // emptied by then. The second matters only together with seriesB, as the change further down
  // shows.
  SeriesFileProblem problem;
  problem.path = "OrvB.dat";
  problem.code = 5;
  problem.kind = platform::EntryKind::File;
  problem.seriesB = true;
  problem.seriesAPath = "OrvA.dat";
  // The summary is a whole line with its line feed and names both files, since it stands without
  // the finding's explanation.
  EXPECT_EQ(text::SeriesFileSummary(problem),
            "orvexport legt OrvA.dat leer an und bricht beim Anlegen von OrvB.dat mit EInOutError ab und "
            "exportiert keinen Monat\n");
  const std::string finding = text::SeriesFileCannotBeCreated(problem);
  // rfind with position 0 can match only at the very start, so a result of 0 means that the
  // finding begins with this text, without searching the rest. The expected text stops at the
  // opening bracket, so what the brackets hold is left open.
  EXPECT_EQ(finding.rfind("OrvB.dat l\xE4sst sich nicht \xFC"
                          "berschreiben (schreibgesch\xFCtzt oder von einem anderen Programm gesperrt), "
                          "orvexport legt OrvA.dat leer an und bricht beim Anlegen mit EInOutError ab (",
                          0),
            0u)
      << finding;
  // The advice is looked for together with the closing bracket and the colon, which ties it to the
  // place right after the part left open.
  EXPECT_NE(finding.find("): heben Sie den Schreibschutz auf"), std::string::npos) << finding;
  // The same object is used again with two fields changed; path, code and seriesAPath keep their
  // values. With seriesB false the sentence goes straight on to "orvexport bricht beim", without
  // the emptied file, although seriesAPath is still set.
  problem.kind = platform::EntryKind::Missing;
  problem.seriesB = false;
  const std::string missing = text::SeriesFileCannotBeCreated(problem);
  EXPECT_EQ(missing.rfind("OrvB.dat l\xE4sst sich in seinem Ordner nicht anlegen, orvexport bricht beim", 0),
            0u)
      << missing;
  // For a file that does not exist yet there is no write protection to lift, so the advice turns
  // to the rights in the folder.
  EXPECT_NE(missing.find("): geben Sie sich das Recht, im Ordner zu schreiben"), std::string::npos)
      << missing;
}

TEST(CatalogFiles, AStartMonthNotOfTheFormGetsTheMeantMonthOrAnExample) {
  // The section searched for is built from the value as written, so 2023-01 leads to
  // [Monat2023-01]. The second argument is the month that was probably meant, and the advice
  // offers it as the complete entry.
  EXPECT_EQ(text::StartNotOfTheForm("2023-01", "202301"),
            "Buchungsmonat=2023-01 ist nicht von der Form JJJJMM, orvexport sucht [Monat2023-01] und "
            "exportiert nichts: schreiben Sie Buchungsmonat=202301");
  // An empty second argument means that no month could be made out of the value. The advice then
  // explains the form and marks 202301 as an example with "etwa", so it is not mistaken for a
  // correction.
  EXPECT_EQ(text::StartNotOfTheForm("Jan", ""),
            "Buchungsmonat=Jan ist nicht von der Form JJJJMM, orvexport sucht [MonatJan] und exportiert "
            "nichts: schreiben Sie den ersten Monat als JJJJMM, etwa Buchungsmonat=202301");
}

// How the locale is set depends on where the run takes it from and which
// separator the file is written with; the lines are named shortly.
TEST(CatalogAmounts, TheLocaleAsTheCauseSaysHowToSetIt) {
  // The opening bracket is closed inside each case, after the line numbers, because "Zeile" or
  // "Zeilen" depends on how many there are.
  const std::string values = " Werte, die orvexport nicht als Zahl liest (";
  // The advice not to touch the values comes before the remedy: changing them would damage a file
  // that is probably right.
  const std::string lead =
      ": wahrscheinlich ist nicht die Datei falsch, sondern die Sprachumgebung; \xE4ndern Sie die Werte "
      "nicht, ";
  // The four cases vary what shapes the message: all or some values affected, how many lines are
  // listed, where the locale comes from, and whether it exists.
  const struct {
    const char* name;
    // The number is the total of values and the list holds the lines of the unreadable ones. Two
    // lines of 2 give "alle 2", six of 9 give "6 der 9". Four lines are still listed in full, as
    // 3, 4, 7 und 9; of six, the first three are shown and the rest counted up to the last: "5, 6,
    // 8 und 3 weitere bis 38".
    LocaleCause cause;
    // The fields are the source, the variable, the locale's name and whether that locale is
    // missing. The variable returns in the advice, so LC_ALL is answered with LC_ALL=..., but LANG
    // with LC_NUMERIC=.... With the region settings both strings are empty and the advice names
    // the Windows setting instead.
    platform::NumberLocale locale;
    // This is the separator of the run; the one in the cause is that of the file. They differ in
    // every case, since otherwise the locale could not be the cause.
    char separator;
    // It matters only where the advice names de_DE.UTF-8. The third case has false as well, but
    // its file is written with points, so the advice is LC_NUMERIC=C and nothing is said about
    // installing.
    bool germanInstalled;
    std::string message;
  } cases[] = {
      {"all, LANG, German installed",
       {true, ',', 2, {5, 6}},
       {platform::NumberLocale::Environment, "LANG", "C.UTF-8", false},
       '.',
       true,
       "alle 2" + values +
           "Zeilen 5 und 6), sind mit dem Dezimaltrennzeichen ',' geschrieben, die Sprachumgebung des Laufs "
           "hat '.'" +
           lead +
           "sondern rufen Sie orvexport mit der Sprachumgebung der Datei auf: LC_NUMERIC=de_DE.UTF-8 "
           "orvexport"},
      {"some, LC_ALL, German not installed",
       {true, ',', 9, {5, 6, 8, 9, 20, 38}},
       {platform::NumberLocale::Environment, "LC_ALL", "C", false},
       '.',
       false,
       "6 der 9" + values +
           "Zeilen 5, 6, 8 und 3 weitere bis 38), sind mit dem Dezimaltrennzeichen ',' geschrieben, die "
           "Sprachumgebung des Laufs hat '.'" +
           lead +
           "sondern rufen Sie orvexport mit der Sprachumgebung der Datei auf: LC_ALL=de_DE.UTF-8 orvexport "
           "(de_DE.UTF-8 ist hier nicht installiert, locale -a nennt die vorhandenen)"},
      {"a point in the file, the locale missing",
       {true, '.', 4, {3, 4, 7, 9}},
       {platform::NumberLocale::Environment, "LC_NUMERIC", "de_AT.UTF-8", true},
       ',',
       false,
       "alle 4" + values +
           "Zeilen 3, 4, 7 und 9), sind mit dem Dezimaltrennzeichen '.' geschrieben, die Sprachumgebung des "
           "Laufs hat ','"
           ", denn de_AT.UTF-8 aus LC_NUMERIC gibt es auf diesem System nicht (locale -a nennt die "
           "vorhandenen) und der Lauf nimmt die Sprachumgebung C" +
           lead + "sondern rufen Sie orvexport mit der Sprachumgebung der Datei auf: LC_NUMERIC=C orvexport"},
      {"the region settings",
       {true, ',', 3, {7}},
       {platform::NumberLocale::RegionSettings, "", "", false},
       '.',
       false,
       "1 der 3" + values +
           "Zeile 7), sind mit dem Dezimaltrennzeichen ',' geschrieben, die Sprachumgebung des Laufs hat "
           "'.'" +
           lead +
           "sondern stellen Sie in den Regionseinstellungen von Windows das Dezimaltrennzeichen ',' ein"},
  };
  // The name of the case is added to a failure because the long messages are hard to tell apart.
  for (const auto& c : cases)
    EXPECT_EQ(text::LocaleIsTheCause(c.cause, c.locale, c.separator, c.germanInstalled), c.message) << c.name;
}

TEST(CatalogAmounts, OnlyAMissingLocaleIsTold) {
  // An empty string means there is nothing to report, so a caller can test the result for being
  // empty.
  EXPECT_EQ(text::MissingLocale({platform::NumberLocale::Environment, "LANG", "de_DE.UTF-8", false}, '.'),
            "");
  EXPECT_EQ(text::MissingLocale({platform::NumberLocale::Environment, "LANG", "de_CH.UTF-8", true}, '.'),
            "die Sprachumgebung de_CH.UTF-8 aus LANG gibt es auf diesem System nicht (locale -a nennt die "
            "vorhandenen), orvexport liest Zahlen daher wie in der Sprachumgebung C mit dem "
            "Dezimaltrennzeichen '.': installieren Sie sie oder nennen Sie eine vorhandene");
}

// One of a kind is told in the singular, more in the plural.
TEST(Catalog, OneAndMoreAreToldInTheirOwnNumber) {
  // The line number is passed but not shown for a single line.
  EXPECT_EQ(text::BeforeFirstHeader(1, 1),
            "die Zeile steht vor dem ersten Abschnittskopf, orvexport liest sie nicht: setzen Sie sie unter "
            "den Abschnitt, zu dem sie geh\xF6rt");
  EXPECT_EQ(text::BeforeFirstHeader(3, 4),
            "3 Zeilen vor dem ersten Abschnittskopf (bis Zeile 4) liest orvexport nicht: setzen Sie sie "
            "unter die Abschnitte, zu denen sie geh\xF6ren");
  // The second argument counts all sections before the start month, including the one named. So 1
  // adds nothing, 2 gives "1 weiterer" and 3 gives "2 weitere".
  EXPECT_EQ(text::BeforeStart("Monat202212", 1, "202301", "202212"),
            "[Monat202212] liegt vor dem Startmonat 202301, orvexport exportiert ihn nicht: ist "
            "Buchungsmonat=202212 gemeint?");
  EXPECT_EQ(text::BeforeStart("Monat202211", 2, "202301", "202211"),
            "[Monat202211] und 1 weiterer Monatsabschnitt liegen vor dem Startmonat 202301, orvexport "
            "exportiert sie nicht: ist Buchungsmonat=202211 gemeint?");
  EXPECT_EQ(text::BeforeStart("Monat202210", 3, "202301", "202210"),
            "[Monat202210] und 2 weitere Monatsabschnitte liegen vor dem Startmonat 202301, orvexport "
            "exportiert sie nicht: ist Buchungsmonat=202210 gemeint?");
  // Here the count leaves out the message already shown, unlike in BeforeStart: 1 gives "1
  // weiterer". The byte \x85 is the ellipsis in Windows-1252.
  EXPECT_EQ(text::AndMoreOfTheKind("m", 1, Unit::Value, 9),
            "m \x85 und 1 weiterer Wert dieser Art, zuletzt in Zeile 9");
  EXPECT_EQ(text::AndMoreOfTheKind("m", 2, Unit::Section, 9),
            "m \x85 und 2 weitere Abschnitte dieser Art, zuletzt in Zeile 9");
  // The ending follows the gender of the noun: "1 weiterer Wert", but "1 weitere Stelle".
  EXPECT_EQ(text::AndMoreOfOtherKinds("m", 1, Unit::File, 9),
            "m \x85 und 1 weitere Stelle anderer Art (orvcheck --alle nennt jeden), zuletzt in Zeile 9");
  EXPECT_EQ(text::SeverityWord(Severity::Error), "Fehler");
  EXPECT_EQ(text::SeverityWord(Severity::Warning), "Warnung");
  EXPECT_EQ(text::SeverityWord(Severity::Note), "Hinweis");
}

TEST(Catalog, AMonthNameGetsTheMeantNameOrHowToWriteIt) {
  // The mistyped name has the letter O in place of a zero, and the advice gives the corrected
  // header in its brackets.
  EXPECT_EQ(text::NotMonthName("Monat2023O1", "Monat202301", ""),
            "[Monat2023O1] ist kein Name der Form MonatJJJJMM, orvexport erreicht den Abschnitt nie: "
            "schreiben Sie [Monat202301]");
  // The third argument is put in unchanged after "nie", so it must bring its own comma and blank.
  // With no meant name the advice describes the form.
  EXPECT_EQ(text::NotMonthName("MonatJan", "", ", der Export endet vorher"),
            "[MonatJan] ist kein Name der Form MonatJJJJMM, orvexport erreicht den Abschnitt nie, der Export "
            "endet vorher: schreiben Sie Jahr und Monat mit sechs Ziffern");
  // An empty month is still shown, as a pair of quotes, so that the sentence does not lose its
  // object.
  EXPECT_EQ(text::CannotStep("", "Fehler", ""),
            "Monat '' l\xE4sst sich nicht weiterz\xE4hlen, orvexport bricht nach ihm mit EConvertError ab "
            "(Fehler): schreiben Sie den Monat als JJJJMM, etwa 202301");
  EXPECT_EQ(text::WriteDecimal(), "schreiben Sie die Zahl dezimal");
}

// A header with text after its bracket: its entries count to the section
// before it, or to none; the advice tells where a header would take over.
TEST(Catalog, EntriesUnderABrokenHeaderCountToTheSectionBeforeOrToNone) {
  const std::string lead = "hinter ']' steht 'x', damit ist die Zeile f\xFCr orvexport kein Abschnittskopf";
  const std::string advice =
      ": der Abschnittskopf muss allein in seiner Zeile stehen, setzen Sie 'x' in eine eigene Zeile";
  // The section before is optional: with a name the entries count to it, with std::nullopt they
  // are read by nobody.
  EXPECT_EQ(text::TextAfterBracket("x", "Monat202301", "", std::nullopt),
            lead + " und ihre Eintr\xE4ge z\xE4hlen zu [Monat202301]" + advice);
  EXPECT_EQ(text::TextAfterBracket("x", std::nullopt, "", std::nullopt),
            lead + " und ihre Eintr\xE4ge liest er nicht" + advice);
  // Where a section of its name counts before it, the line made a header
  // would count instead.
  EXPECT_EQ(
      text::TextAfterBracket("x", "Monat202301", "", text::CountingBefore{"Startdaten", 1}),
      lead +
          " und ihre Eintr\xE4ge z\xE4hlen zu [Monat202301]; als Abschnittskopf w\xFCrde dieser Abschnitt "
          "statt [Startdaten] in Zeile 1 gelten, nur der letzte Abschnitt eines Namens gilt: entscheiden "
          "Sie, "
          "welcher der beiden gelten soll, bevor Sie 'x' in eine eigene Zeile setzen");
}

// A key that stands only in an earlier section of the month's name is told
// with its line; an empty section that ends the export, where it ends.
TEST(Catalog, AMissingKeyAndAnEmptySectionSayWhatTheyCost) {
  // The value named is what the month gets in place of the missing one, so the message shows that
  // the export goes on with it.
  const std::string tail = ", der Monat geht mit -2147483648 in die Reihe ein: tragen Sie Summe=... ein";
  EXPECT_EQ(text::ValueNoKey("Monat202301", "Summe", 0),
            "[Monat202301] hat keinen Schl\xFCssel Summe" + tail);
  // A line number of 0 means that no earlier section has the key. Any other number adds the
  // bracket, which explains why a key the user can see in the file is not found.
  EXPECT_EQ(
      text::ValueNoKey("Monat202301", "Summe", 4),
      "[Monat202301] hat keinen Schl\xFCssel Summe (Summe steht nur im fr\xFCheren Abschnitt in Zeile 4, "
      "der nicht gilt)" +
          tail);
  // The flag tells whether the empty section is the first month, in which case nothing is
  // exported. The last argument is put in as it stands after the semicolon.
  EXPECT_EQ(
      text::SectionEmptyEnds("Monat202301", true, "f"),
      "[Monat202301] hat keine Eintr\xE4ge, der Export endet vor dem ersten Monat; f: tragen Sie Summe= "
      "und Sozialanteil= ein");
  EXPECT_EQ(text::SectionEmptyEnds("Monat202302", false, "f"),
            "[Monat202302] hat keine Eintr\xE4ge, der Export endet davor; f: tragen Sie Summe= und "
            "Sozialanteil= ein");
}

}  // namespace
}  // namespace orv::check

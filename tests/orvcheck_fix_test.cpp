/*
 * Runs orvcheck --korrigieren on settings files and compares its messages, the file it leaves, the
 * backup and the exit status. Fix writes the text, runs the program and hands back the result, and
 * the tests then read the folder. The table holds exact bytes for chosen forms of mistake. The
 * random test reads the values in process with the program's own parsing classes, before and after
 * the fix, and so checks that values which were readable keep their amount. Further tests cover a
 * refused write, the file's permissions and a wrong call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "check/scan.h"
#include "check/walk.h"
#include "settings/ini_file.h"
#include "settings/real_number.h"
#include "support/output_lines.h"
#include "support/random_count.h"
#include "support/run_program.h"
#include "support/settings_text.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

using testing::Month;
using testing::ReadFile;
using testing::RunOptions;
using testing::RunResult;
using testing::Start;

using testing::Lines;

class CheckFixTest : public ::testing::Test {
 protected:
  std::string File() const { return dir_.File("A_Orvalek.orv"); }
  std::string Backup() const { return dir_.File("A_Orvalek.orv.bak"); }
  // The options are a copy, so the additions stay within the call. The switch goes in front of the
  // caller's arguments: {"--tsv"} is run as --korrigieren --tsv.
  RunResult Fix(const std::string& settings, RunOptions options = {}) {
    // Written anew on each call, so a loop does not start from the file the previous fix left. The
    // backup is not touched here; loops remove it themselves.
    testing::WriteFile(File(), settings);
    options.directory = dir_.path().string();
    options.arguments.insert(options.arguments.begin(), "--korrigieren");
    return testing::RunCheck(options);
  }
  bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

  testing::TempDir dir_;
};

const std::vector<std::string> kGerman = {"LC_ALL=de_DE.UTF-8"};
// Follows the count in the line that closes the list of changes, as in "4 Änderungen" and then
// this text.
const std::string kWritten = " geschrieben; die Datei, wie sie war, liegt als A_Orvalek.orv.bak daneben";

struct Case {
  const char* name;
  // Bytes as they stand in the file; \x80 and \xA0 are the euro sign and the no-break space of
  // Windows-1252.
  std::string before;
  std::vector<std::string> environment;
  std::string after;               // the file as --korrigieren leaves it
  std::vector<std::string> lines;  // what it says; the check of the new file follows
  // In these cases 0 where the check of the new file finds no Fehler, and 2 where one is left,
  // even if other lines were mended.
  int status;
};

TEST_F(CheckFixTest, OnlyTheUnambiguousChangesAreWritten) {
  // The case with a byte 0 gives the length of its literal, since a conversion from a plain C
  // string would stop at that byte: 1 for the zero, 11 for "Summe=4.085", 2 for the line end and 1
  // for \xFF make 15.
  const Case cases[] = {
      {"a trailing minus, a currency, thousands and the other separator",
       Start("202301") + Month("202301", "Summe=573,17-\r\nSozialanteil=12,50 \x80\r\n") +
           Month("202302", "Summe=4.085,14\r\nSozialanteil=3130.47\r\n"),
       kGerman,
       Start("202301") + Month("202301", "Summe=-573,17\r\nSozialanteil=12,50\r\n") +
           Month("202302", "Summe=4085,14\r\nSozialanteil=3130,47\r\n"),
       {"A_Orvalek.orv:4: Hinweis W005: geändert: Summe=573,17- ist jetzt Summe=-573,17",
        "A_Orvalek.orv:5: Hinweis W005: geändert: Sozialanteil=12,50 € ist jetzt Sozialanteil=12,50",
        "A_Orvalek.orv:7: Hinweis W005: geändert: Summe=4.085,14 ist jetzt Summe=4085,14",
        "A_Orvalek.orv:8: Hinweis W005: geändert: Sozialanteil=3130.47 ist jetzt Sozialanteil=3130,47",
        "4 Änderungen" + kWritten,
        "2 Monate werden exportiert (202301 bis 202302), alle 4 Werte werden gelesen"},
       0},
      {"ambiguous values and characters that fit nowhere are left",
       Start("202301") + Month("202301", "Summe=4.085\r\nSozialanteil=(12,5)\r\n") +
           Month("202302", "Summe=722,60\xA0\r\nSozialanteil=2\r\n"),
       kGerman,
       Start("202301") + Month("202301", "Summe=4.085\r\nSozialanteil=(12,5)\r\n") +
           Month("202302", "Summe=722,60\xA0\r\nSozialanteil=2\r\n"),
       {"Nichts geändert: keine Korrektur ist eindeutig, die Datei bleibt, wie sie ist",
        "A_Orvalek.orv:4: Fehler W005: Summe=4.085 ist für orvexport keine Zahl ('.' kann Dezimal- oder "
        "Tausendertrennzeichen sein): schreiben Sie 4085 oder 4,085 statt 4.085, je nachdem, welcher Betrag "
        "gemeint ist",
        "A_Orvalek.orv:5: Fehler W005: Sozialanteil=(12,5) ist für orvexport keine Zahl (Klammern um die "
        "Zahl): "
        "schreiben Sie -12,5 statt (12,5)",
        "A_Orvalek.orv:7: Fehler W005: Summe=722,60\xC2\xA0 ist für orvexport keine Zahl (geschütztes "
        "Leerzeichen (U+00A0) an Stelle 7): schreiben Sie 722,60 statt 722,60\xC2\xA0 (ohne das Zeichen)",
        "2 Monate werden exportiert (202301 bis 202302); 3 der 4 Werte fehlen und gehen als -2147483648 ein "
        "(1× Dezimal- oder Tausendertrennzeichen '.', 1× Klammern um die Zahl, 1× geschütztes Leerzeichen "
        "(U+00A0))"},
       2},
      {"a BOM, text after a header, line ends of every kind and a last line without one",
       "\xEF\xBB\xBF; Kopf\n[Startdaten]\r\nBuchungsmonat=202301\r[Monat202301] ; Januar \xC3\xA4\n"
       "Summe=1.234,5\r\nSozialanteil=7",
       kGerman,
       "; Kopf\n[Startdaten]\r\nBuchungsmonat=202301\r[Monat202301]\n; Januar \xC3\xA4\nSumme=1234,5\r\n"
       "Sozialanteil=7",
       {"A_Orvalek.orv:1: Hinweis D012: geändert: die UTF-8-Signatur (BOM) am Anfang der Datei ist entfernt",
        "A_Orvalek.orv:4: Hinweis A002: geändert: '; Januar ä' hinter [Monat202301] steht jetzt in einer "
        "eigenen Zeile",
        "A_Orvalek.orv:6: Hinweis W005: geändert: Summe=1.234,5 ist jetzt Summe=1234,5",
        "3 Änderungen" + kWritten,
        "A_Orvalek.orv:5: Hinweis D013: die Datei ist in UTF-8 geschrieben, orvexport liest jedes Byte als "
        "ein "
        "Zeichen (Windows-1252): 'ä' ist für es 'Ã¤'; speichern Sie die Datei als ANSI (Windows-1252), wenn "
        "Namen solche Zeichen enthalten",
        "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen"},
       0},
      {"bytes after a byte 0, which the run does not read",
       std::string(Start("202301") + Month("202301", "Summe=573,17-\r\nSozialanteil=2\r\n") +
                   std::string("\0Summe=4.085\r\n\xFF", 15)),
       kGerman,
       std::string(Start("202301") + Month("202301", "Summe=-573,17\r\nSozialanteil=2\r\n") +
                   std::string("\0Summe=4.085\r\n\xFF", 15)),
       {"A_Orvalek.orv:4: Hinweis W005: geändert: Summe=573,17- ist jetzt Summe=-573,17",
        "1 Änderung" + kWritten, "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen"},
       0},
      {"a phone's thousands in Windows-1252",
       Start("202301") + Month("202301",
                               "Summe=4\xA0"
                               "085,14\r\nSozialanteil=2\r\n"),
       kGerman,
       Start("202301") + Month("202301", "Summe=4085,14\r\nSozialanteil=2\r\n"),
       {"A_Orvalek.orv:4: Hinweis W005: geändert: Summe=4\xC2\xA0"
        "085,14 ist jetzt Summe=4085,14",
        "1 Änderung" + kWritten, "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen"},
       0},
      // The moved text takes the file's own line end, also after a last
      // line without one.
      {"text after the header of the last line, in a file of LF line ends",
       "[Startdaten]\nBuchungsmonat=202301\n[Monat202301]\nSumme=1\nSozialanteil=2\n[Monat202302] ; Februar",
       kGerman,
       "[Startdaten]\nBuchungsmonat=202301\n[Monat202301]\nSumme=1\nSozialanteil=2\n[Monat202302]\n; Februar",
       {"A_Orvalek.orv:6: Hinweis A002: geändert: '; Februar' hinter [Monat202302] steht jetzt in einer "
        "eigenen Zeile",
        "1 Änderung" + kWritten, "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen"},
       0},
      {"an empty value stays empty",
       Start("202301") + Month("202301", "Summe=\r\nSozialanteil=573,17-\r\n"),
       kGerman,
       Start("202301") + Month("202301", "Summe=\r\nSozialanteil=-573,17\r\n"),
       {"A_Orvalek.orv:5: Hinweis W005: geändert: Sozialanteil=573,17- ist jetzt Sozialanteil=-573,17",
        "1 Änderung" + kWritten,
        "A_Orvalek.orv:4: Fehler W004: Summe ist leer, der Monat geht mit -2147483648 in die Reihe ein: "
        "tragen Sie einen Wert ein",
        "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× leer)"},
       2},
      // Freeing the second [Startdaten] would start the walk a month later:
      // the header stays, and the value is still mended.
      {"a move that would change the start month",
       Start("202301") + Month("202301", "Summe=573,17-\r\nSozialanteil=2\r\n") +
           "[Startdaten] ; alt\r\nBuchungsmonat=202302\r\n" +
           Month("202302", "Summe=3\r\nSozialanteil=4\r\n"),
       kGerman,
       Start("202301") + Month("202301", "Summe=-573,17\r\nSozialanteil=2\r\n") +
           "[Startdaten] ; alt\r\nBuchungsmonat=202302\r\n" +
           Month("202302", "Summe=3\r\nSozialanteil=4\r\n"),
       {"A_Orvalek.orv:4: Hinweis W005: geändert: Summe=573,17- ist jetzt Summe=-573,17",
        "1 Änderung" + kWritten,
        "A_Orvalek.orv:6: Fehler A002: hinter ']' steht '; alt', damit ist die Zeile für orvexport kein "
        "Abschnittskopf und ihre Einträge zählen zu [Monat202301]; als Abschnittskopf würde dieser Abschnitt "
        "statt [Startdaten] in Zeile 1 gelten, nur der letzte Abschnitt eines Namens gilt: entscheiden Sie, "
        "welcher der beiden gelten soll, bevor Sie '; alt' in eine eigene Zeile setzen",
        "2 Monate werden exportiert (202301 bis 202302), alle 4 Werte werden gelesen"},
       2},
      // Under a locale of the decimal point, a German file keeps its commas:
      // the locale is the cause, and only what it does not explain is mended.
      {"the locale is the cause",
       Start("202301") + Month("202301", "Summe=3130,47\r\nSozialanteil=12,5\r\n") +
           Month("202302", "Summe=2983,83\r\nSozialanteil=573,17-\r\n"),
       {"LC_ALL=C"},
       Start("202301") + Month("202301", "Summe=3130,47\r\nSozialanteil=12,5\r\n") +
           Month("202302", "Summe=2983,83\r\nSozialanteil=-573,17\r\n"),
       {"A_Orvalek.orv:8: Hinweis W005: geändert: Sozialanteil=573,17- ist jetzt Sozialanteil=-573,17",
        "1 Änderung" + kWritten,
        "A_Orvalek.orv: Fehler W020: alle 4 Werte, die orvexport nicht als Zahl liest (Zeilen 4, 5, 7 und "
        "8), "
        "sind mit dem Dezimaltrennzeichen ',' geschrieben, die Sprachumgebung des Laufs hat '.': "
        "wahrscheinlich ist nicht die Datei falsch, sondern die Sprachumgebung; ändern Sie die Werte nicht, "
        "sondern rufen Sie orvexport mit der Sprachumgebung der Datei auf: LC_ALL=de_DE.UTF-8 orvexport",
        "2 Monate werden exportiert (202301 bis 202302); 4 der 4 Werte fehlen und gehen als -2147483648 ein "
        "(4× Dezimaltrennzeichen ',')"},
       2},
  };
  for (const Case& c : cases) {
    // A backup of the case before would otherwise be taken for one written in a case that changes
    // nothing.
    std::filesystem::remove(Backup());
    const RunResult r = Fix(c.before, {.environment = c.environment});
    EXPECT_EQ(Lines(r.out), c.lines) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(ReadFile(File()), c.after) << c.name;
    // Follows from the table itself: where the text before and after are equal, there must be no
    // backup either.
    const bool changed = c.after != c.before;
    EXPECT_EQ(Exists(Backup()), changed) << c.name;
    if (changed) {
      // The backup has to hold the file byte for byte as it was, with its BOM and mixed line ends.
      EXPECT_EQ(ReadFile(Backup()), c.before) << c.name;
    }
    // The name the new content is written under first; nothing of it may remain once the fix has
    // ended.
    EXPECT_FALSE(Exists(File() + ".neu")) << c.name;
  }
}

// Moving the text after a header would give the month above it other
// values than the run reads now: the header is left as it is.
TEST_F(CheckFixTest, AMoveThatWouldChangeAValueReadIsNotMade) {
  // The line with "; Februar" is no header, so its entries count to [Monat202301], where the later
  // ones hold: the run reads 3 and 4,5. With the text moved away that month would read 1 and 2.
  const std::string before = Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
                             "[Monat202302] ; Februar\r\nSumme=3\r\nSozialanteil=4,5\r\n";
  const RunResult r = Fix(before, {.environment = kGerman});
  // The input again, written out in full: not a byte may differ.
  EXPECT_EQ(ReadFile(File()), Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
                                  "[Monat202302] ; Februar\r\nSumme=3\r\nSozialanteil=4,5\r\n")
      << r.out;
  EXPECT_NE(r.out.find("Nichts geändert"), std::string::npos) << r.out;
}

TEST_F(CheckFixTest, AFileThatCannotBeWrittenStaysAsItWas) {
  const std::string before = Start("202301") + Month("202301", "Summe=573,17-\r\nSozialanteil=2\r\n");
  struct {
    const char* name;
    // Decides both the preparation and the rights of the run: the closed folder needs an
    // unprivileged user, the folder in the backup's place stops the fix for anyone.
    bool readOnlyFolder;
    const char* said;
  } cases[] = {
      {"a folder the user may not write", true,
       "die neue Datei A_Orvalek.orv.neu lässt sich nicht schreiben"},
      {"a backup that is a folder", false, "die Sicherung A_Orvalek.orv.bak lässt sich nicht anlegen"},
  };
  for (const auto& c : cases) {
    // remove_all, since the backup may be a directory with a file in it, which remove would
    // refuse.
    std::filesystem::remove_all(Backup());
    if (!c.readOnlyFolder) {
      std::filesystem::create_directory(Backup());
      // The file inside keeps the directory from being removed the way an empty one could be.
      testing::WriteFile(Backup() + "/darin", "x");
    }
    testing::WriteFile(File(), before);
    // Only the owner may write in the folder now. The unprivileged run can still read the settings
    // file, so it gets as far as the write that is refused.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));
    const RunResult r = Fix(before, {.environment = kGerman, .unprivileged = c.readOnlyFolder});
    // Different from the 0 and 2 of a fix that has run through, so a script can tell that nothing
    // was written.
    EXPECT_EQ(r.status, 73) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    // rfind with position 0 tests for a beginning. The reason in the parentheses is left out of
    // the comparison.
    EXPECT_EQ(r.err.rfind("orvcheck: A_Orvalek.orv bleibt, wie sie war: " + std::string(c.said) + " (", 0),
              0u)
        << c.name << ": " << r.err;
    EXPECT_EQ(ReadFile(File()), before) << c.name;
    EXPECT_FALSE(Exists(File() + ".neu")) << c.name;
    // In the other case the backup path is the directory made above, so its existence says nothing
    // there.
    if (c.readOnlyFolder) {
      EXPECT_FALSE(Exists(Backup())) << c.name;
    }
    std::filesystem::remove_all(Backup());
  }
}

TEST_F(CheckFixTest, TheNewFileKeepsTheOldOnesPermissions) {
  testing::WriteFile(File(), "");
  const std::string before = Start("202301") + Month("202301", "Summe=573,17-\r\nSozialanteil=2\r\n");
  testing::WriteFile(File(), before);
  // With the common umask of 022 a newly created file would get 0644, so finding 0640 afterwards
  // shows that the mode was carried over.
  ASSERT_EQ(::chmod(File().c_str(), 0640), 0);
  const RunResult r = Fix(before, {.environment = kGerman});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  struct stat info;
  ASSERT_EQ(::stat(File().c_str(), &info), 0);
  // The mask drops the bits for the file type from st_mode and keeps the permissions with the
  // set-id and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Amounts as people write them, each with the amount it means; NaN where
// it may mean two or holds what fits nowhere, which is never changed.
struct Written {
  const char* text;
  double meant;
};
// The decimal separator is ",", so "1,234" is read as it stands and means 1.234, while "4.085" may
// be a decimal or thousands and gets NaN. "1E3" and "7" are also readable already and must come
// through untouched.
const Written kWrittenAmounts[] = {
    {"3130,47", 3130.47},
    {"3130.47", 3130.47},
    {"573,17-", -573.17},
    {"573.17-", -573.17},
    {"4.085,14", 4085.14},
    {"1.234.567", 1234567},
    {"12,50 \x80", 12.5},
    {"EUR 12", 12},
    {"-12,5 EUR", -12.5},
    {"4\xA0"
     "085,14",
     4085.14},
    {"1 234,5", 1234.5},
    {"0.5", 0.5},
    {"4.085", NAN},
    {"1,234", 1.234},
    {"(4085,14)", NAN},
    {"722,60\xA0", NAN},
    {"12\t5", NAN},
    {"12,5%", NAN},
    {"1,2,3", NAN},
    {"abc", NAN},
    {"", NAN},
    {"7", 7},
    {"-0,5", -0.5},
    {"1E3", 1000},
    {"\x84"
     "12,5\x93",
     NAN},
    {"12,5 kg", NAN},
};

std::optional<double> Read(std::string_view text) {
  const std::optional<Extended> value = ParseRealNumber(text, ',');
  return value ? value->ToDouble() : std::nullopt;
}

// Drawn anew for each line, so one file mixes the three kinds.
std::string LineEnd(std::mt19937_64& rng) {
  static const char* const kEnds[] = {"\r\n", "\n", "\r"};
  return kEnds[rng() % 3];
}

// A random settings file: months with amounts of every form, some headers
// with text behind them, a BOM now and then, line ends of every kind.
std::string RandomSettings(std::mt19937_64& rng, std::vector<const Written*>& used) {
  std::string text = rng() % 8 == 0 ? "\xEF\xBB\xBF" : "";
  text += "[Startdaten]" + LineEnd(rng) + "Buchungsmonat=202301" + LineEnd(rng);
  // One to eight months, all in 2023 and in order from the start month, so the walk is cut short
  // by a header with text behind it and not by a gap.
  const int months = 1 + static_cast<int>(rng() % 8);
  for (int m = 1; m <= months; ++m) {
    const std::string key = "2023" + std::string(m < 10 ? "0" : "") + std::to_string(m);
    text += "[Monat" + key + "]" + (rng() % 6 == 0 ? " ; Monat " + std::to_string(m) : "") + LineEnd(rng);
    for (const char* name : {"Summe", "Sozialanteil"}) {
      // About one key in ten is left out, so months with one value or none occur too.
      if (rng() % 10 == 0) continue;
      const Written* value = &kWrittenAmounts[rng() % std::size(kWrittenAmounts)];
      // Records the amounts in the order of the file, as pointers into the constant table; the
      // test later walks the fixed file in the same order.
      used.push_back(value);
      text += std::string(name) + "=" + value->text + LineEnd(rng);
    }
  }
  return text;
}

// What the run reads of each month it walks, as doubles; nullopt for a
// value it does not read.
std::vector<std::pair<std::string, std::optional<double>>> ReadValues(const std::string& path) {
  const TMemIniFile settings(path);
  const check::ScannedFile file = check::ScanSettingsText(settings.Text());
  // The separator has to be the one of kGerman, or the values read here would not be those of the
  // program's run.
  const check::WalkReport report = check::WalkMonths(settings, file, ',');
  std::vector<std::pair<std::string, std::optional<double>>> values;
  for (const check::MonthFindings& month : report.months) {
    // A month may have no share finding, and a null pointer stands for it. The order is sum before
    // share within each month, which lets two results be compared by index.
    for (const check::ValueFinding* finding : {&month.sum, month.share ? &*month.share : nullptr}) {
      if (finding == nullptr) continue;
      values.emplace_back(std::string(finding->text),
                          finding->status == check::ValueStatus::Read ? Read(finding->text) : std::nullopt);
    }
  }
  return values;
}

// Compares the bits, which is stricter than ==: 0.0 and -0.0 count as different.
bool SameDouble(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// On random files: every value the run read before reads to the same
// double after --korrigieren, and every value it changed reads to the
// amount its form means; a value that may mean two amounts is never
// changed.
TEST_F(CheckFixTest, AfterTheFixEveryValueReadIsTheSameAndEveryChangeTheAmountMeant) {
  // The fixed seed gives the same files on each run, so a failure can be repeated.
  std::mt19937_64 rng(9);
  const int rounds = testing::RandomCount(300);
  // Counted so that the test cannot pass on files in which hardly a value is changed or kept.
  size_t changed = 0, kept = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<const Written*> used;
    const std::string settings = RandomSettings(rng, used);
    testing::WriteFile(File(), settings);
    const auto before = ReadValues(File());
    const RunResult r = Fix(settings, {.environment = kGerman});
    // Any other status would mean that the fix or the check of the new file did not run through.
    ASSERT_TRUE(r.status == 0 || r.status == 2) << r.out << r.err;
    const auto after = ReadValues(File());
    // A header that becomes readable can lengthen the walk, so there may be more values
    // afterwards. The earlier ones keep their index.
    ASSERT_GE(after.size(), before.size()) << settings;
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i].second) {
        ASSERT_TRUE(after[i].second && SameDouble(*after[i].second, *before[i].second)) << settings;
        ++kept;
      }
    }
    // The values of the new file in the order written, against their forms.
    const std::string fixed = ReadFile(File());
    // 14 is the length of "Buchungsmonat=", so the search starts behind the one "=" that belongs
    // to no amount.
    size_t at = fixed.find("Buchungsmonat=") + 14;
    for (const Written* value : used) {
      // Neither the headers with their added text nor the amounts contain "=", so the next one
      // found belongs to the next recorded amount.
      const size_t line = fixed.find('=', at);
      ASSERT_NE(line, std::string::npos) << fixed;
      const size_t end = fixed.find_first_of("\r\n", line);
      const std::string now = fixed.substr(line + 1, end == std::string::npos ? end : end - line - 1);
      at = line + 1;
      // Left as written, either because it was readable or because no single correction fits;
      // neither is judged here.
      if (now == value->text) continue;
      // NaN marks a form that must not be changed, so a changed one is an error whatever it has
      // become.
      ASSERT_FALSE(std::isnan(value->meant)) << value->text << " became " << now;
      ASSERT_TRUE(Read(now).has_value() && SameDouble(*Read(now), value->meant))
          << value->text << " -> " << now;
      ++changed;
    }
  }
  // About one in three values of a round is changed and one in three kept,
  // at full counts and at an emulator's fewer rounds alike.
  EXPECT_GT(changed, static_cast<size_t>(rounds) / 3);
  EXPECT_GT(kept, static_cast<size_t>(rounds) / 3);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The listing for scripts and the fix do not go together: a wrong call,
// and the file is left alone.
TEST_F(CheckFixTest, TheFixAndTheTsvListingAreAWrongCall) {
  // The fix would change 573,17- in this file, so an untouched file shows that the wrong call
  // ended before any correction.
  const std::string before = Start("202301") + Month("202301", "Summe=573,17-\r\nSozialanteil=2\r\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--tsv"}, std::vector<std::string>{"--fix", "--tsv"}}) {
    const RunResult r = Fix(before, {.environment = kGerman, .arguments = arguments});
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.out, "");
    // The comparison covers the beginning, so further text may follow the message.
    EXPECT_EQ(r.err.rfind("orvcheck: --korrigieren und --tsv gehen nicht zusammen\n", 0), 0u) << r.err;
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_FALSE(Exists(Backup()));
  }
}

}  // namespace
}  // namespace orv

/*
 * Runs orvcheck in a temporary folder where the settings file is misnamed or absent, or where a
 * series file cannot be created, and compares its output, status and error text. Check and Export
 * start the two programs with the same folder, environment and rights, so what the check announces
 * can be held against what the export then does. The series files are inspected after the check
 * and before the export, because the export may create them. The last test varies the locale of
 * the output instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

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

namespace fs = std::filesystem;

// The expected sentences hold umlauts as UTF-8, so the programs must run under a UTF-8 locale for
// a byte comparison to hold.
const std::vector<std::string> kGerman = {"LC_ALL=de_DE.UTF-8"};
// One month with both values readable: the contents give no finding, so whatever the check reports
// comes from the folder.
const std::string kSettings = Start("202401") + Month("202401", "Summe=1\r\nSozialanteil=2\r\n");

using testing::Lines;

// What the check finds in the folder around the settings file: the file
// itself under another name, series files the run cannot create.
class CheckFilesTest : public ::testing::Test {
 protected:
  // Opens the folder to every user, so that its mode is no reason for a refusal when a run has
  // unprivileged set. Tests of a closed folder take the rights away themselves.
  void SetUp() override { fs::permissions(dir_.path(), fs::perms::all); }
  // The mode is set explicitly after writing, as the umask would otherwise decide whether another
  // user may write the file.
  void Write(const std::string& name, const std::string& content) {
    testing::WriteFile(dir_.File(name), content);
    fs::permissions(dir_.File(name), fs::perms(0666));
  }
  // A superuser writes past mode bits, so a read-only file or folder refuses a write only in a run
  // without those rights.
  RunResult Check(bool unprivileged = false) {
    return testing::RunCheck(
        {.directory = dir_.path().string(), .environment = kGerman, .unprivileged = unprivileged});
  }
  RunResult Export(bool unprivileged = false) {
    return testing::RunExport(
        {.directory = dir_.path().string(), .environment = kGerman, .unprivileged = unprivileged});
  }
  bool Exists(const std::string& name) const { return fs::exists(dir_.File(name)); }
  testing::TempDir dir_;
};

// The settings are valid under each wrong name, yet the status is 2 and no month is exported. The
// last case also puts OrvA.dat in the folder: the finding does not mention it, so a series file is
// not taken for a look-alike.
TEST_F(CheckFilesTest, ALookAlikeBesideAMissingSettingsFileIsNamed) {
  const struct {
    std::vector<std::string> beside;
    // The end of the first output line, from the part that names the neighbour; the loop puts the
    // common beginning before it.
    std::string finding;
  } cases[] = {
      {{"a_orvalek.orv"}, "daneben liegt 'a_orvalek.orv': benennen Sie sie in A_Orvalek.orv um"},
      {{"A_Orvalek.orv.txt"}, "daneben liegt 'A_Orvalek.orv.txt': benennen Sie sie in A_Orvalek.orv um"},
      {{"A_ORVALEK.ORV.TXT"}, "daneben liegt 'A_ORVALEK.ORV.TXT': benennen Sie sie in A_Orvalek.orv um"},
      {{"A_Orvalek.ini"}, "daneben liegt 'A_Orvalek.ini': benennen Sie sie in A_Orvalek.orv um"},
      {{"A_Orvalek.orv.txt", "a_orvalek.orv", "OrvA.dat"},
       "daneben liegen 'A_Orvalek.orv.txt' und 'a_orvalek.orv': benennen Sie die gemeinte in A_Orvalek.orv "
       "um"},
  };
  for (const auto& c : cases) {
    for (const std::string& name : c.beside) Write(name, kSettings);
    const RunResult r = Check();
    EXPECT_EQ(Lines(r.out),
              (std::vector<std::string>{
                  "A_Orvalek.orv: Fehler D001: die Datei gibt es nicht, orvexport schreibt leere Reihen; " +
                      c.finding,
                  "Kein Monat wird exportiert: orvexport schreibt leere Reihen"}))
        << c.beside.front();
    EXPECT_EQ(r.status, 2) << c.beside.front();
    // The cases share one folder, and a file left here would be named in the next case's finding.
    for (const std::string& name : c.beside) fs::remove(dir_.File(name));
  }
  // Names that only begin alike are none.
  for (const char* name : {"A_Orvalek.orv.bak.txt", "A_Orvalek2.orv", "Orvalek.orv", "A_Orvalek"}) {
    Write(name, kSettings);
    const RunResult r = Check();
    // With no look-alike the advice is to create the file. The first line alone decides that, so
    // the summary is not compared.
    EXPECT_EQ(Lines(r.out).front(),
              "A_Orvalek.orv: Fehler D001: die Datei gibt es nicht, orvexport schreibt leere Reihen: legen "
              "Sie sie im "
              "aktuellen Ordner an")
        << name;
    fs::remove(dir_.File(name));
  }
}

// Each series file the run cannot create: the finding, status 1 and the
// run's own report, the same message as orvexport's; the check changes
// nothing, creates nothing.
TEST_F(CheckFilesTest, ASeriesFileTheRunCannotCreateEndsTheCheckWithTheRunsReport) {
  // The address after "bei" is matched as eight hexadecimal digits of any value. regex_match takes
  // the whole error text, so nothing may stand before or after the report.
  const std::regex report(
      "orvcheck: so bricht orvexport mit dieser Datei ab:\r\n"
      "Exception EInOutError in Modul orvexport bei [0-9A-F]{8}\\.\r\n"
      "Dateizugriff verweigert\\.\r\n\r\n");
  // Shared by the cases that fail at OrvA.dat. The case of OrvB.dat spells its text out, because
  // there the message says in between that OrvA.dat is created empty.
  const std::string refused =
      ", orvexport bricht beim Anlegen mit EInOutError ab (Dateizugriff verweigert): ";
  const struct {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing and get the folder as
    // their argument.
    void (*prepare)(const fs::path& dir);
    // False for the folder named OrvA.dat: a directory cannot be opened for writing by any user,
    // so no rights need to be dropped.
    bool unprivileged;
    std::vector<std::string> lines;
  } cases[] = {
      {"SeriesAIsAFolder",
       [](const fs::path& dir) { fs::create_directory(dir / "OrvA.dat"); },
       false,
       {"A_Orvalek.orv: Fehler D003: OrvA.dat ist ein Ordner" + refused +
            "benennen Sie den Ordner um oder starten Sie orvexport in einem anderen Ordner",
        "orvexport bricht beim Anlegen von OrvA.dat mit EInOutError ab und exportiert keinen Monat"}},
      {"SeriesAIsReadOnly",
       [](const fs::path& dir) {
         testing::WriteFile((dir / "OrvA.dat").string(), "kept");
         // The content goes in first; after this mode an ordinary owner could no longer write it.
         fs::permissions(dir / "OrvA.dat", fs::perms(0444));
       },
       true,
       {"A_Orvalek.orv: Fehler D003: OrvA.dat lässt sich nicht überschreiben (schreibgeschützt oder von "
        "einem anderen Programm "
        "gesperrt)" +
            refused +
            "heben Sie den Schreibschutz auf oder schließen Sie das Programm, das die Datei offen hält",
        "orvexport bricht beim Anlegen von OrvA.dat mit EInOutError ab und exportiert keinen Monat"}},
      {"SeriesBIsReadOnly",
       [](const fs::path& dir) {
         testing::WriteFile((dir / "OrvB.dat").string(), "kept");
         fs::permissions(dir / "OrvB.dat", fs::perms(0444));
       },
       true,
       {"A_Orvalek.orv: Fehler D003: OrvB.dat lässt sich nicht überschreiben (schreibgeschützt oder von "
        "einem anderen Programm "
        "gesperrt), orvexport legt OrvA.dat leer an und bricht beim Anlegen mit EInOutError ab "
        "(Dateizugriff verweigert): heben Sie den Schreibschutz auf oder schließen Sie das Programm, das die "
        "Datei offen hält",
        "orvexport legt OrvA.dat leer an und bricht beim Anlegen von OrvB.dat mit EInOutError ab und "
        "exportiert keinen Monat"}},
      {"ReadOnlyFolder",
       [](const fs::path& dir) { fs::permissions(dir, fs::perms(0555)); },
       true,
       {"A_Orvalek.orv: Fehler D003: OrvA.dat lässt sich in seinem Ordner nicht anlegen" + refused +
            "geben Sie sich das Recht, im Ordner zu schreiben, oder starten Sie orvexport in einem anderen",
        "orvexport bricht beim Anlegen von OrvA.dat mit EInOutError ab und exportiert keinen Monat"}},
  };
  // Each case gets a folder of its own instead of dir_, as the directories and modes one case
  // leaves would alter the next.
  for (const auto& c : cases) {
    testing::TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    testing::WriteFile(dir.File("A_Orvalek.orv"), kSettings);
    fs::permissions(dir.File("A_Orvalek.orv"), fs::perms(0644));
    // Runs after the settings file is in place, because ReadOnlyFolder takes away the right to
    // create files there.
    c.prepare(dir.path());
    std::vector<std::string> entries;
    // The order of a directory_iterator is unspecified, so the lists are compared by size. With
    // OrvB.dat read-only the folder holds two entries, and an OrvA.dat left by the check would
    // make three.
    for (const auto& entry : fs::directory_iterator(dir.path())) entries.push_back(entry.path().filename());
    const RunOptions options{
        .directory = dir.path().string(), .environment = kGerman, .unprivileged = c.unprivileged};
    const RunResult check = testing::RunCheck(options);
    EXPECT_EQ(Lines(check.out), c.lines) << c.name;
    EXPECT_EQ(check.status, 1) << c.name;
    EXPECT_TRUE(std::regex_match(check.err, report)) << c.name << ": " << check.err;
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(dir.path())) after.push_back(entry.path().filename());
    EXPECT_EQ(after.size(), entries.size()) << c.name;
    // In the first case OrvA.dat is a directory and in others it is absent, so the content is
    // compared just where a file exists. This has to come before the export, which creates an
    // empty OrvA.dat when OrvB.dat is the one refused.
    if (fs::is_regular_file(dir.File("OrvA.dat"))) {
      EXPECT_EQ(testing::ReadFile(dir.File("OrvA.dat")), "kept") << c.name;
    }
    if (fs::is_regular_file(dir.File("OrvB.dat"))) {
      EXPECT_EQ(testing::ReadFile(dir.File("OrvB.dat")), "kept") << c.name;
    }
    // The run fails as the check said.
    const RunResult run = testing::RunExport(options);
    EXPECT_EQ(run.status, 1) << c.name;
    // The check's error text has an introducing line before the exception line, the export's has
    // none. Both are therefore cut at the end of the exception line, which leaves the address out
    // and compares the message that follows.
    const size_t reportInCheck = check.err.find("\r\n") + 2;
    EXPECT_EQ(run.err.substr(run.err.find("\r\n")), check.err.substr(check.err.find("\r\n", reportInCheck)))
        << c.name;
    // An ordinary user cannot remove entries from a folder of mode 0555, so it is opened again
    // before the TempDir goes out of scope.
    fs::permissions(dir.path(), fs::perms::all);
  }
}

TEST_F(CheckFilesTest, SeriesFilesThatCanBeWrittenAreLeftAsTheyAre) {
  Write("A_Orvalek.orv", kSettings);
  Write("OrvA.dat", "old A");
  // Taken before the check: the time would also betray a rewrite with the same content.
  const fs::file_time_type written = fs::last_write_time(dir_.File("OrvA.dat"));
  const RunResult r = Check(true);
  EXPECT_EQ(Lines(r.out),
            std::vector<std::string>{"1 Monat wird exportiert (202401), alle 2 Werte werden gelesen"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(testing::ReadFile(dir_.File("OrvA.dat")), "old A");
  EXPECT_EQ(fs::last_write_time(dir_.File("OrvA.dat")), written);
  // OrvB.dat did not exist before, so finding out whether it can be created must leave no file
  // behind.
  EXPECT_FALSE(Exists("OrvB.dat"));
}

// Without a settings file the run still creates the series files.
TEST_F(CheckFilesTest, AMissingSettingsFileAndASeriesFileThatIsAFolder) {
  fs::create_directory(dir_.File("OrvA.dat"));
  const RunResult r = Check();
  EXPECT_EQ(
      Lines(r.out),
      (std::vector<std::string>{
          "A_Orvalek.orv: Fehler D001: die Datei gibt es nicht, orvexport schreibt leere Reihen: legen Sie "
          "sie im "
          "aktuellen Ordner an",
          "A_Orvalek.orv: Fehler D003: OrvA.dat ist ein Ordner, orvexport bricht beim Anlegen mit "
          "EInOutError ab "
          "(Dateizugriff verweigert): benennen Sie den Ordner um oder starten Sie orvexport in einem "
          "anderen Ordner",
          "orvexport bricht beim Anlegen von OrvA.dat mit EInOutError ab und exportiert keinen Monat"}));
  // D001 alone gives status 2, as the first test shows; the failure at OrvA.dat takes precedence
  // with 1.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Export().status, 1);
  // The table of values has none, and ends as the run does.
  const RunResult tsv =
      testing::RunCheck({.directory = dir_.path().string(), .environment = kGerman, .arguments = {"--tsv"}});
  EXPECT_EQ(Lines(tsv.out), std::vector<std::string>{"monat\tschluessel\tstatus\ttext\tzeile\tregel"});
  EXPECT_EQ(tsv.status, 1);
  EXPECT_TRUE(
      std::regex_match(tsv.err, std::regex("orvcheck: so bricht orvexport mit dieser Datei ab:\r\n"
                                           "Exception EInOutError in Modul orvexport bei [0-9A-F]{8}\\.\r\n"
                                           "Dateizugriff verweigert\\.\r\n\r\n")))
      << tsv.err;
}

// A file given with a folder is checked with the series files beside it.
TEST_F(CheckFilesTest, TheSeriesFilesBesideAFileGivenByName) {
  fs::create_directory(dir_.File("buch"));
  testing::WriteFile(dir_.File("buch/A_Orvalek.orv"), kSettings);
  fs::create_directory(dir_.File("buch/OrvB.dat"));
  // The path is relative to the folder the program runs in, and the series files are named with
  // the same "buch/" in front.
  const RunResult r = testing::RunCheck(
      {.directory = dir_.path().string(), .environment = kGerman, .arguments = {"buch/A_Orvalek.orv"}});
  EXPECT_EQ(
      Lines(r.out).back(),
      "orvexport legt buch/OrvA.dat leer an und bricht beim Anlegen von buch/OrvB.dat mit EInOutError ab "
      "und exportiert keinen Monat");
  EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A character the console's character set lacks is written by its name, so
// that a "€" before a value is not a "?" the reader cannot tell.
TEST_F(CheckFilesTest, ACharacterTheConsoleLacksIsWrittenByItsName) {
  // The bytes are Windows-1252: 0x80 is the euro sign, 0x84 and 0x93 are the quotation marks. The
  // literal is split after \x84 because a hexadecimal escape would take the following digit 1 into
  // itself.
  Write("A_Orvalek.orv", Start("202401") + Month("202401",
                                                 "Summe=\x80 4085\r\nSozialanteil=\x84"
                                                 "1\x93\r\n"));
  const RunResult latin1 =
      testing::RunCheck({.directory = dir_.path().string(), .environment = {"LC_ALL=de_DE.ISO-8859-1"}});
  const std::vector<std::string> lines = Lines(latin1.out);
  ASSERT_EQ(lines.size(), 3u) << latin1.out;
  // The output is ISO-8859-1 here, so "ü" is the single byte 0xFC and "ä" is 0xE4.
  EXPECT_EQ(lines[0],
            "A_Orvalek.orv:4: Fehler W005: Summe=<Euro-Zeichen> 4085 ist f\xFCr orvexport keine Zahl "
            "(W\xE4hrungszeichen '<Euro-Zeichen>'): schreiben Sie 4085 statt <Euro-Zeichen> 4085");
  const std::string quoted =
      "A_Orvalek.orv:5: Fehler W005: Sozialanteil=<Anf\xFChrungszeichen unten>1<Anf\xFChrungszeichen oben> ";
  EXPECT_EQ(lines[1].substr(0, quoted.size()), quoted);
  // A console that has them shows them.
  const RunResult utf8 = testing::RunCheck({.directory = dir_.path().string(), .environment = kGerman});
  // The byte 0x80 of the file arrives as the three UTF-8 bytes of U+20AC, so it is converted and
  // not passed through.
  EXPECT_NE(utf8.out.find("Summe=\xE2\x82\xAC 4085"), std::string::npos) << utf8.out;
  EXPECT_NE(utf8.out.find("Sozialanteil=\xE2\x80\x9E"
                          "1\xE2\x80\x9C"),
            std::string::npos)
      << utf8.out;
}

}  // namespace
}  // namespace orv

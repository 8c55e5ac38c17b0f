/*
 * Runs the exporter as a process and judges it by exit status, signal, output and the two series
 * files it leaves. A test first prepares the folder, with Settings for A_Orvalek.orv and WriteFile
 * for older output, then calls Export and reads OrvA.dat and OrvB.dat back through Series. The
 * expected bytes are put together from Line, which takes a running index from 0 and the number's
 * text. Summe ends up in series A and Sozialanteil in series B.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/export_settings.h"
#include "support/program_folder.h"
#include "support/series_line.h"
#include "support/settings_text.h"

namespace orv {
namespace {

using testing::Line;
using testing::Month;
using testing::RunResult;
using testing::Start;
namespace export_settings = testing::export_settings;

using ExportRunTest = testing::ProgramFolderTest;

// -2147483648, the lowest signed 32-bit integer, stands in series B where a month has no value.
// Its minus sign takes the place of the blank before a positive number, so the line keeps its
// length.
const char* const kMissing = "-2.14748364800000E+0009";

TEST_F(ExportRunTest, AWholeRun) {
  Settings(export_settings::AWholeRun());
  // German writes a decimal comma, yet the series files must keep the point.
  const RunResult r = Export({.environment = {"LC_ALL=de_DE.UTF-8"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Series("OrvA.dat"), Line(0, " 1.23456000000000E+0003") + Line(1, "-7.00000000000000E+0000") +
                                    Line(2, " 3.50000000000000E+0000"));
  EXPECT_EQ(Series("OrvB.dat"),
            Line(0, " 1.20000000000000E+0001") + Line(1, kMissing) + Line(2, " 2.50000000000000E-0001"));
}

TEST_F(ExportRunTest, NothingToExportLeavesEmptyFiles) {
  for (const auto& c : export_settings::NothingToExportCases()) {
    // The case before may have left a file or a directory of this name; remove_all clears either.
    // A case with neither directory nor settings text then runs without a settings file.
    std::filesystem::remove_all(dir_.File("A_Orvalek.orv"));
    if (c.directory)
      std::filesystem::create_directory(dir_.File("A_Orvalek.orv"));
    else if (!c.settings.empty())
      Settings(c.settings);
    // Old content makes the empty file expected below proof that the run emptied it.
    testing::WriteFile(dir_.File("OrvA.dat"), "old");
    const RunResult r = Export();
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_TRUE(Exists("OrvA.dat") && Exists("OrvB.dat")) << c.name;
    EXPECT_EQ(Series("OrvA.dat"), "") << c.name;
    EXPECT_EQ(Series("OrvB.dat"), "") << c.name;
  }
}

TEST_F(ExportRunTest, AFifoInPlaceOfTheSettingsFileDoesNotHang) {
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The run has
  // to end by itself, with the same result as if there were nothing to export.
  ASSERT_EQ(::mkfifo(dir_.File("A_Orvalek.orv").c_str(), 0644), 0);
  const RunResult r = Export();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Series("OrvA.dat"), "");
}

TEST_F(ExportRunTest, MonthSteps) {
  for (const auto& c : export_settings::kMonthSteps) {
    Settings(c.Settings());
    const RunResult r = Export();
    EXPECT_EQ(r.status, 0) << c.start;
    EXPECT_EQ(Series("OrvA.dat"), Line(0, " 1.00000000000000E+0000") + Line(1, " 2.00000000000000E+0000"))
        << c.start;
    EXPECT_EQ(Series("OrvB.dat"), Line(0, kMissing) + Line(1, kMissing)) << c.start;
  }
}

TEST_F(ExportRunTest, AGapEndsTheRun) {
  Settings(export_settings::AGap());
  // A month without a section is the ordinary end of the walk, hence status 0.
  EXPECT_EQ(Export().status, 0);
  EXPECT_EQ(Series("OrvA.dat"), Line(0, " 1.00000000000000E+0000") + Line(1, " 2.00000000000000E+0000"));
}

TEST_F(ExportRunTest, MonthKeysThatCannotBeSteppedFailAfterTheirLines) {
  for (const auto& c : export_settings::UnsteppableCases()) {
    Settings(c.settings);
    const RunResult r = Export();
    EXPECT_EQ(r.status, 1) << c.settings;
    EXPECT_NE(r.err.find(std::string("\r\n") + c.quoted + " ist kein g\xC3\xBCltiger Integerwert.\r\n"),
              std::string::npos)
        << r.err;
    // A month's line is handed over before the step to the next month, so a key that fails in the
    // step still has its line. c.lines counts those that must be in the file.
    std::string lines;
    for (int i = 0; i < c.lines; ++i) lines += Line(i, " 1.00000000000000E+0000");
    EXPECT_EQ(Series("OrvA.dat"), lines) << c.settings;
  }
}

// 999912 steps to 1000001 and that to 100001: with a section for every
// month, the walk comes back to its start and ends there, every line
// handed before it kept.
TEST_F(ExportRunTest, AWalkThatComesBackToAMonthEnds) {
  Settings(testing::WalkThatComesBack());
  // The limits only stop a walk that never ends. The expected file, 108001 lines of about 34
  // bytes, stays under 4 MB and so well below 16 MiB.
  const RunResult r = Export({.fileSizeLimit = 16u << 20, .timeLimit = 60});
  EXPECT_EQ(r.signal, 0) << "a walk without end";
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\r\nMonat '100001' wurde bereits exportiert.\r\n"), std::string::npos) << r.err;
  const std::string a = Series("OrvA.dat"), b = Series("OrvB.dat");
  // 100001 to 999912 are 9000 years of 12 months, indexes 0 to 107999. 1000001 gets index 108000,
  // and the step from there meets 100001 again, so that line is the last.
  EXPECT_TRUE(a.ends_with(Line(108000, " 2.00000000000000E+0000"))) << a.substr(a.size() - 100);
  EXPECT_TRUE(b.ends_with(Line(108000, kMissing)));
  EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 108001);
}

// Past the file-size limit a write fails (EFBIG, 27) instead of the signal
// ending the process: the run ends with its report, and the series A file,
// which reaches the limit first, holds the clean run's bytes up to it.
TEST_F(ExportRunTest, AWritePastTheFileSizeLimitEndsInAReport) {
  std::string months;
  for (int m = 0; m < 100; ++m) {
    // m / 12 counts years from 2000 and m % 12 + 1 is the month, padded below 10: m = 8 gives
    // 200009, m = 9 gives 200010 and m = 99 gives 200804.
    const std::string key =
        std::to_string(2000 + m / 12) + (m % 12 < 9 ? "0" : "") + std::to_string(m % 12 + 1);
    months += Month(key, "Summe=" + std::to_string(m) + "\r\nSozialanteil=1\r\n");
  }
  Settings(Start("200001") + months);
  ASSERT_EQ(Export().status, 0);
  const std::string clean = Series("OrvA.dat");
  // Ten lines with a one-digit index take 29 bytes and ninety with two digits take 30, 2990 in
  // all: 23 blocks of 128 and 46 bytes over. The last two limits below, 2944 and 2964, hit the
  // intended places only while this holds.
  ASSERT_EQ(clean.size() % 128, 46u);  // the close writes the last 46 bytes
  const size_t blocks = clean.size() / 128 * 128;
  const struct {
    const char* where;
    size_t limit;
  } cases[] = {
      {"inside a block", 1000},
      {"at a block's end", 1024},
      {"at the last block's end, met by the write at close", blocks},
      {"inside the bytes written at close", blocks + 20},
  };
  for (const auto& c : cases) {
    const RunResult r = Export({.fileSizeLimit = c.limit});
    EXPECT_EQ(r.signal, 0) << c.where;
    EXPECT_EQ(r.status, 1) << c.where;
    EXPECT_NE(r.err.find("EInOutError"), std::string::npos) << c.where << ": " << r.err;
    EXPECT_NE(r.err.find("\r\nE/A-Fehler 27.\r\n"), std::string::npos) << c.where << ": " << r.err;
    EXPECT_EQ(Series("OrvA.dat"), clean.substr(0, c.limit)) << c.where;
  }
}

TEST_F(ExportRunTest, ArgumentsAreIgnored) {
  // Near misses of the two words that are answered, and the help switch of
  // another system, which names a path here.
  const std::vector<std::string> calls[] = {
      {"-h", "-v", "OrvC.dat"}, {"--Help", "--versions"}, {"-help", "help", "/?"}, {"--help=1", "--"}};
  for (const auto& arguments : calls) {
    // Without this, the file of the call before could pass for the output of this one.
    std::filesystem::remove(dir_.File("OrvA.dat"));
    Settings(Start("200401") + Month("200401", "Summe=1\r\n"));
    const RunResult r = Export({.arguments = arguments});
    EXPECT_EQ(r.status, 0) << arguments[0];
    EXPECT_EQ(r.err, "") << arguments[0];
    EXPECT_EQ(Series("OrvA.dat"), Line(0, " 1.00000000000000E+0000")) << arguments[0];
    EXPECT_FALSE(Exists("OrvC.dat"));
  }
}

// --help and --version answer in place of the run: an older series file
// stays as it was, also where a run would empty it (no settings file).
TEST_F(ExportRunTest, HelpAndVersionTouchNoFile) {
  // The literal is split after \xBC because the "c" that follows is a hexadecimal digit and would
  // be drawn into the escape. The lines in between are left open, so their wording may change.
  const std::string usage =
      "^Aufruf: orvexport\n        orvexport --help \\| --version\n\n(.*\n)*"
      "R\xC3\xBC"
      "ckgabewert: 0, .*\n(.*\n)*$";
  const std::string version = "^orvexport [0-9]+\\.[0-9]+\\.[0-9]+\n$";
  // The first of the two words decides, whatever follows it, and unknown words before it are
  // skipped. The answers are references, so both patterns must be declared ahead of the table.
  const struct {
    std::vector<std::string> arguments;
    const std::string& answer;
  } cases[] = {
      {{"--help"}, usage},
      {{"--version"}, version},
      {{"OrvC.dat", "-v", "--help"}, usage},
      {{"--version", "--help"}, version},
      {{"--help", "--version"}, usage},
  };
  for (const bool withSettings : {false, true}) {
    std::filesystem::remove(dir_.File("A_Orvalek.orv"));
    if (withSettings) Settings(Start("200401") + Month("200401", "Summe=1\r\n"));
    testing::WriteFile(dir_.File("OrvA.dat"), "older A");
    testing::WriteFile(dir_.File("OrvB.dat"), "older B");
    // The time of writing also shows a rewrite with the same bytes, which comparing contents would
    // miss.
    const auto before = std::filesystem::last_write_time(dir_.File("OrvA.dat"));
    for (const auto& c : cases) {
      const std::string call = c.arguments.front() + (withSettings ? " beside a settings file" : "");
      const RunResult r = testing::RunExport({.directory = dir_.path().string(),
                                              .environment = {"LC_ALL=de_DE.UTF-8"},
                                              .arguments = c.arguments});
      EXPECT_EQ(r.status, 0) << call;
      EXPECT_EQ(r.err, "") << call;
      EXPECT_TRUE(std::regex_match(r.out, std::regex(c.answer))) << call << ":\n" << r.out;
      EXPECT_EQ(Series("OrvA.dat"), "older A") << call;
      EXPECT_EQ(Series("OrvB.dat"), "older B") << call;
      EXPECT_EQ(std::filesystem::last_write_time(dir_.File("OrvA.dat")), before) << call;
      // Two series files, and the settings file if there is one: a call may not leave anything
      // else behind.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), withSettings ? 3 : 2)
          << call;
    }
  }
}

TEST_F(ExportRunTest, HelpThatCannotBeWrittenIsAFailure) {
  testing::WriteFile(dir_.File("OrvA.dat"), "older A");
  const RunResult full = testing::RunExport(
      {.directory = dir_.path().string(), .arguments = {"--help"}, .standardOutputToFullDisk = true});
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(
      std::regex_match(full.err, std::regex("Exception EInOutError in Modul orvexport bei [0-9A-F]{8}\\.\r\n"
                                            "Zu wenig Speicherplatz\\.\r\n\r\n")))
      << full.err;
  // A reader that has gone away is no failure: status 0 and no report, unlike the full disk above.
  const RunResult gone = testing::RunExport(
      {.directory = dir_.path().string(), .arguments = {"--version"}, .standardOutputToClosedPipe = true});
  EXPECT_EQ(gone.status, 0);
  EXPECT_EQ(gone.err, "");
  EXPECT_EQ(Series("OrvA.dat"), "older A");
  EXPECT_FALSE(Exists("OrvB.dat"));
}

TEST_F(ExportRunTest, OldSeriesFilesAreReplaced) {
  // Far longer than the one line of 29 bytes written next, so a file overwritten without being cut
  // would show its old tail.
  testing::WriteFile(dir_.File("OrvA.dat"), std::string(5000, 'a'));
  testing::WriteFile(dir_.File("OrvB.dat"), std::string(5000, 'b'));
  Settings(Start("200401") + Month("200401", "Summe=1\r\nSozialanteil=1\r\n"));
  EXPECT_EQ(Export().status, 0);
  EXPECT_EQ(Series("OrvA.dat"), Line(0, " 1.00000000000000E+0000"));
  EXPECT_EQ(Series("OrvB.dat"), Line(0, " 1.00000000000000E+0000"));
}

TEST_F(ExportRunTest, SeriesFilesStayWhenTheSettingsCannotBeRead) {
  OpenToAll();
  testing::WriteFile(dir_.File("OrvA.dat"), "old A");
  testing::WriteFile(dir_.File("OrvB.dat"), "old B");
  Settings(Start("200401") + Month("200401", "Summe=1\r\n"));
  // Only the settings file refuses to be opened. The series files are writable for everyone, so
  // their old content survives only if the settings are opened before either is emptied. The run
  // must be unprivileged because root passes over permission bits.
  std::filesystem::permissions(dir_.File("A_Orvalek.orv"), std::filesystem::perms::owner_write);
  std::filesystem::permissions(dir_.File("OrvA.dat"), std::filesystem::perms(0666));
  std::filesystem::permissions(dir_.File("OrvB.dat"), std::filesystem::perms(0666));
  const RunResult r = Export({.unprivileged = true});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("EFOpenError"), std::string::npos) << r.err;
  EXPECT_EQ(Series("OrvA.dat"), "old A");
  EXPECT_EQ(Series("OrvB.dat"), "old B");
}

TEST_F(ExportRunTest, AReadOnlySeriesBFileLeavesAnEmptySeriesAFile) {
  OpenToAll();
  Settings(Start("200401") + Month("200401", "Summe=1\r\n"));
  testing::WriteFile(dir_.File("OrvB.dat"), "kept");
  // Series A is opened and emptied before series B is refused, which is why A exists with no bytes
  // while B keeps its text.
  std::filesystem::permissions(dir_.File("OrvB.dat"), std::filesystem::perms(0444));
  const RunResult r = Export({.unprivileged = true});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\r\nDateizugriff verweigert.\r\n"), std::string::npos) << r.err;
  EXPECT_TRUE(Exists("OrvA.dat"));
  EXPECT_EQ(Series("OrvA.dat"), "");
  EXPECT_EQ(Series("OrvB.dat"), "kept");
}

TEST_F(ExportRunTest, LinesHandedOverBeforeAFailureAreKept) {
  std::string expected;
  for (int m = 1; m <= 9; ++m) expected += Line(m - 1, " " + std::to_string(m) + ".00000000000000E+0000");
  Settings(export_settings::NineMonthsThenAnOverflow());
  const RunResult r = Export();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Series("OrvA.dat"), expected);
  // Nine lines of 29 bytes are 261, two blocks of 128 and 5 bytes over, so the unfinished block
  // must be written after the failure too.
  EXPECT_EQ(Series("OrvB.dat").size(), 9 * 29u);
}

}  // namespace
}  // namespace orv

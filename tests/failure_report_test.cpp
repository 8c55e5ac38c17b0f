/*
 * Runs the export program under conditions that make it fail and checks three things: the exit
 * status, the German report on standard error, and what is left of the series files OrvA.dat and
 * OrvB.dat. Most tests prepare the program's folder through dir_ and Settings, run Export, and
 * pass the result to ExpectReport. The contents of the series files show how far a run got:
 * untouched if the settings could not be read, empty or cut short if a value failed later.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>

#include "failure/report.h"
#include "support/export_settings.h"
#include "support/program_folder.h"
#include "support/series_line.h"

namespace orv {
namespace {

using testing::Line;
using testing::RunResult;
namespace export_settings = testing::export_settings;

class FailureReportTest : public testing::ProgramFolderTest {
 protected:
  // Both arguments become part of a regular expression, so callers escape the full stops in their
  // messages. The address changes with each build and is matched only as eight hexadecimal digits.
  static std::string Pattern(const std::string& kind, const std::string& message) {
    return "Exception " + kind + " in Modul orvexport bei ([0-9A-F]{8})\\.\r\n" + message + "\r\n\r\n";
  }
  // regex_match has to cover the whole of standard error, so output before or after the report
  // fails the test too.
  void ExpectReport(const RunResult& r, const std::string& kind, const std::string& message) {
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::regex_match(r.err, std::regex(Pattern(kind, message)))) << r.err;
  }
};

// The first value is written before the step to the next one fails, so both files must still hold
// that one line.
TEST_F(FailureReportTest, ConvertErrorAndWhereItWasRaised) {
  Settings(export_settings::AStartThatCannotBeStepped());
  const RunResult r = Export();
  ExpectReport(r, "EConvertError", "'xg' ist kein g\xC3\xBCltiger Integerwert\\.");
  EXPECT_EQ(Series("OrvA.dat"), Line(0, " 1.00000000000000E+0000"));
  EXPECT_EQ(Series("OrvB.dat"), Line(0, " 2.00000000000000E+0000"));
  // The module offset names the raising code in the program's own file.
  std::smatch offset;
  // The match keeps iterators into r.err, which must therefore outlive it.
  ASSERT_TRUE(std::regex_search(r.err, offset, std::regex("bei ([0-9A-F]{8})")));
  // With -f the tool prints the function's name on a line before the source position, and -C makes
  // it readable. Reading one line is thus enough.
  const std::string command =
      std::string(ORV_ADDR2LINE) + " -f -C -e " + ORV_EXPORT_BINARY + " 0x" + offset[1].str();
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char function[512] = {};
  ASSERT_NE(std::fgets(function, sizeof function, pipe), nullptr);
  ::pclose(pipe);
  EXPECT_NE(std::string(function).find("NotAWholeNumber"), std::string::npos) << function;
}

TEST_F(FailureReportTest, OverflowingValues) {
  for (const char* value : export_settings::kOverflowingSums) {
    Settings(export_settings::AnOverflowingSum(value));
    const RunResult r = Export({.environment = {"LC_ALL=de_DE.UTF-8"}});
    // The literal is split because a hexadecimal escape takes in as many digits as follow: without
    // the break, the "be" of "berlauf" would join \xBC. The "ffnet" in later messages is split off
    // for the same reason.
    ExpectReport(r, "EOverflow",
                 "Gleitkomma\xC3\xBC"
                 "berlauf\\.");
    EXPECT_TRUE(Exists("OrvA.dat") && Exists("OrvB.dat"));
    EXPECT_EQ(Series("OrvA.dat"), "") << value;
    EXPECT_EQ(Series("OrvB.dat"), "") << value;
  }
  // A value too small to represent is no error: the run succeeds and writes zero.
  Settings(export_settings::TheLargestAndATooSmallValue());
  const RunResult r = Export({.environment = {"LC_ALL=de_DE.UTF-8"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Series("OrvB.dat"), Line(0, " 0.00000000000000E+0000"));
}

TEST_F(FailureReportTest, AReadOnlySeriesAFile) {
  OpenToAll();
  Settings(export_settings::OneMonth("Summe=1\r\n"));
  testing::WriteFile(dir_.File("OrvA.dat"), "kept");
  std::filesystem::permissions(dir_.File("OrvA.dat"), std::filesystem::perms(0444));
  // Permission bits do not hold back root, so the run has to be unprivileged for the file to
  // refuse it. OrvB.dat must not appear, as the failure comes first.
  ExpectReport(Export({.unprivileged = true}), "EInOutError", "Dateizugriff verweigert\\.");
  EXPECT_EQ(Series("OrvA.dat"), "kept");
  EXPECT_FALSE(Exists("OrvB.dat"));
}

TEST_F(FailureReportTest, AFullDisk) {
  Settings(export_settings::OneMonth("Summe=1\r\n"));
  // Opening /dev/full succeeds but writes to it fail with ENOSPC, which is error 28 on Linux.
  std::filesystem::create_symlink("/dev/full", dir_.File("OrvA.dat"));
  ExpectReport(Export(), "EInOutError", "E/A-Fehler 28\\.");
}

TEST_F(FailureReportTest, AnUnreadableSettingsFile) {
  OpenToAll();
  Settings(export_settings::OneMonth("Summe=1\r\n"));
  // This replaces the whole mode, leaving write permission only: the file can be found and
  // examined, but not opened for reading.
  std::filesystem::permissions(dir_.File("A_Orvalek.orv"), std::filesystem::perms::owner_write);
  const std::string path = std::filesystem::canonical(dir_.path()).string() + "/A_Orvalek.orv";
  ExpectReport(Export({.unprivileged = true}), "EFOpenError",
               "Datei " + path +
                   " kann nicht ge\xC3\xB6"
                   "ffnet werden\\. Permission denied\\.");
  EXPECT_FALSE(Exists("OrvA.dat"));
}

// Only an entry that is not there is a missing settings file; one that is
// there but cannot be examined leaves the earlier series files alone.
TEST_F(FailureReportTest, ASettingsEntryThatCannotBeExamined) {
  const struct {
    const char* name;
    const char* target;  // of a symbolic link in the file's place
    bool unsearchable;   // the directory, for the user nobody
    const char* text;
  } cases[] = {
      {"a link to nothing", "nowhere/A_Orvalek.orv", false, "No such file or directory"},
      {"a link to itself", "A_Orvalek.orv", false, "Too many levels of symbolic links"},
      {"a directory that may not be searched", nullptr, true, "Permission denied"},
  };
  const std::string path = std::filesystem::canonical(dir_.path()).string() + "/A_Orvalek.orv";
  // A round starts by giving the folder full access again, removing the previous entry and writing
  // fresh series files, so no case depends on the one before. Removing a symbolic link removes the
  // link, not its target.
  for (const auto& c : cases) {
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
    std::filesystem::remove(dir_.File("A_Orvalek.orv"));
    testing::WriteFile(dir_.File("OrvA.dat"), "old A");
    testing::WriteFile(dir_.File("OrvB.dat"), "old B");
    if (c.target != nullptr)
      std::filesystem::create_symlink(c.target, dir_.File("A_Orvalek.orv"));
    else
      Settings(export_settings::OneMonth("Summe=1\r\n"));
    // 0666 lacks the execute bit, without which names inside the directory cannot be looked up,
    // even though the file itself is in order.
    if (c.unsearchable) std::filesystem::permissions(dir_.path(), std::filesystem::perms(0666));
    const RunResult r = Export({.unprivileged = c.unsearchable});
    // Access is restored before the checks, which have to read the series files in this folder
    // themselves.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
    ExpectReport(r, "EFOpenError",
                 "Datei " + path +
                     " kann nicht ge\xC3\xB6"
                     "ffnet werden\\. " +
                     c.text + "\\.");
    EXPECT_EQ(Series("OrvA.dat"), "old A") << c.name;
    EXPECT_EQ(Series("OrvB.dat"), "old B") << c.name;
  }
}

// Ten nested names of 200 characters make a path of over 2000, which is too long for the report
// but still within the system's limits for a name and a path.
TEST_F(FailureReportTest, ALongReportIsCut) {
  std::filesystem::path deep = dir_.path();
  for (int i = 0; i < 10; ++i) deep /= std::string(200, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  // An unprivileged run needs search permission on each level, so the walk goes from the deepest
  // folder up to and including the test's own.
  for (std::filesystem::path p = deep; p != dir_.path().parent_path(); p = p.parent_path())
    std::filesystem::permissions(p, std::filesystem::perms::all);
  testing::WriteFile((deep / "A_Orvalek.orv").string(), "[S]\r\n");
  std::filesystem::permissions(deep / "A_Orvalek.orv", std::filesystem::perms::owner_write);
  const RunResult r = testing::RunExport({.directory = deep.string(), .unprivileged = true});
  EXPECT_EQ(r.status, 1);
  // The limit does not count the line end that closes the cut report; that is where the 2 comes
  // from.
  ASSERT_EQ(r.err.size(), kReportLimit + 2);
  // The address always has eight digits, so a made-up one gives the right length. What the first
  // line leaves of the limit is filled with the start of the message.
  const size_t firstLine = std::string("Exception EFOpenError in Modul orvexport bei 01234567.\r\n").size();
  const std::string message = "Datei " + std::filesystem::canonical(deep).string() + "/A_Orvalek.orv";
  EXPECT_EQ(r.err.substr(firstLine), message.substr(0, kReportLimit - firstLine) + "\r\n");
}

// The same message must arrive as UTF-8 or as ISO-8859-1 according to the locale, whether LC_ALL
// or LANG sets it. The C locale gets UTF-8.
TEST_F(FailureReportTest, TheConsolesCharacterSet) {
  Settings(export_settings::AStartThatCannotBeStepped());
  const struct {
    const char* locale;
    const char* u_umlaut;
  } cases[] = {
      {"LC_ALL=de_DE.UTF-8", "\xC3\xBC"},
      {"LC_ALL=C", "\xC3\xBC"},
      {"LC_ALL=de_DE.ISO-8859-1", "\xFC"},
      {"LANG=de_DE.ISO-8859-1", "\xFC"},
  };
  for (const auto& c : cases) {
    const RunResult r = Export({.environment = {c.locale}});
    ExpectReport(r, "EConvertError", std::string("'xg' ist kein g") + c.u_umlaut + "ltiger Integerwert\\.");
  }
}

TEST_F(FailureReportTest, TheSystemsTextKeepsItsCharacters) {
  // A socket can be examined but not opened: "no such device or address".
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = std::filesystem::canonical(dir_.path()).string() + "/A_Orvalek.orv";
  // Strictly less leaves room for the terminating zero, which the zeroed structure supplies.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size());
  // Binding creates the socket's entry under the settings file's name, so no settings are written
  // in this test.
  ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char* locale;
    const char* a_umlaut;
    const char* o_umlaut;
  } cases[] = {
      {"LC_ALL=de_DE.UTF-8", "\xC3\xA4", "\xC3\xB6"},
      {"LC_ALL=de_DE.ISO-8859-1", "\xE4", "\xF6"},
  };
  for (const auto& c : cases) {
    // The second half of the message is the system's own error text in German, so its umlaut must
    // be converted to the console's character set along with the program's own.
    ExpectReport(Export({.environment = {c.locale}}), "EFOpenError",
                 "Datei " + path + " kann nicht ge" + c.o_umlaut + "ffnet werden\\. Kein passendes Ger" +
                     c.a_umlaut + "t bzw\\. keine passende Adresse gefunden\\.");
  }
  ::close(socket);
}

TEST_F(FailureReportTest, AClosedStandardErrorStillEndsWithStatusOne) {
  Settings(export_settings::AStartOfLetters());
  const RunResult r = Export({.closeStandardError = true});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Series("OrvA.dat"), Line(0, " 1.00000000000000E+0000"));
}

// Writing to a pipe without a reader raises SIGPIPE, which by default kills the process. Status 1
// shows that the program outlives it and exits in the normal way.
TEST_F(FailureReportTest, AReportNobodyReadsStillEndsWithStatusOne) {
  Settings(export_settings::AStartOfLetters());
  EXPECT_EQ(Export({.standardErrorToClosedPipe = true}).status, 1);
}

TEST_F(FailureReportTest, ExhaustedMemory) {
  if (ORV_SANITIZED) GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
  if (std::string_view(ORV_EMULATOR) != "")
    GTEST_SKIP() << "the address-space limit binds the emulator, not the program";
  testing::WriteFile(dir_.File("OrvA.dat"), "old A");
  testing::WriteFile(dir_.File("OrvB.dat"), "old B");
  Settings("[Startdaten]\r\n");
  // Growing the file leaves a hole that reads as zeros and takes up almost no disk space. At 1 GiB
  // it is four times the 256 MiB of address space allowed below, so it cannot be held in memory
  // whole.
  std::filesystem::resize_file(dir_.File("A_Orvalek.orv"), 1ull << 30);  // sparse
  const RunResult r = Export({.addressSpaceLimit = 256ul << 20});
  ExpectReport(r, "EOutOfMemory", "Zu wenig Arbeitsspeicher\\.");
  // Memory runs out while the settings are being read, before either series file is touched.
  EXPECT_EQ(Series("OrvA.dat"), "old A");
  EXPECT_EQ(Series("OrvB.dat"), "old B");
}

}  // namespace
}  // namespace orv

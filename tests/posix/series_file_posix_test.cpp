#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "failure/failure.h"
#include "platform/posix/io_codes.h"
#include "series/io_check.h"
#include "series/series_file.h"
#include "support/series_line.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

using testing::Line;
using testing::ReadFile;
using testing::TempDir;

// The POSIX error numbers as input/output codes, through the series file
// writer and the mapping itself.

TEST(SeriesFile, FullDiskSurfacesAtTheLineThatFillsTheBlock) {
  SeriesFile file;
  CreateSeriesFile(file, "/dev/full");
  ASSERT_EQ(PendingIOCode, 0);
  for (int i = 0; i < 4; ++i) {
    WriteSeriesLine(file, i, 2.5);
    EXPECT_NO_THROW(CheckIO()) << i;
  }
  WriteSeriesLine(file, 4, 2.5);
  try {
    CheckIO();
    FAIL() << "no failure";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Code, 28);
    EXPECT_EQ(e.Message(), "E/A-Fehler 28");
  }
  EXPECT_EQ(PendingIOCode, 0);
  // The block is lost, so is the rest of the real text being placed; the
  // line end that follows it waits in the buffer.
  EXPECT_EQ(std::string(file.buffer, file.count), "\r\n");
}

TEST(SeriesFile, AFailedFinalWriteKeepsTheFileOpen) {
  SeriesFile file;
  CreateSeriesFile(file, "/dev/full");
  WriteSeriesLine(file, 0, 1.0);
  CloseSeriesFile(file);
  EXPECT_EQ(PendingIOCode, 28);
  PendingIOCode = 0;
  EXPECT_TRUE(file.open);
  EXPECT_EQ(file.count, 0u);
  CloseSeriesFile(file);
  EXPECT_EQ(PendingIOCode, 0);
  EXPECT_FALSE(file.open);
}

TEST(SeriesFile, CreatingWhereNoFileCanBeGivesTheSystemsCode) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("OrvA.dat"));
  const struct {
    std::string name;
    int32_t code;
  } cases[] = {
      {dir.File("OrvA.dat"), 5},             // a directory in the file's place
      {dir.File("missing/OrvA.dat"), 2},     // no such directory
      {dir.File(std::string(300, 'n')), 3},  // name too long
  };
  for (const auto& c : cases) {
    SeriesFile file;
    CreateSeriesFile(file, c.name);
    EXPECT_EQ(PendingIOCode, c.code) << c.name;
    EXPECT_FALSE(file.open);
    PendingIOCode = 0;
    WriteSeriesLine(file, 0, 1.0);
    EXPECT_EQ(PendingIOCode, 103) << "writing to a file that is not open";
    PendingIOCode = 0;
  }
}

TEST(SeriesFile, NothingReachesAFileAfterAFailedWrite) {
  TempDir dir;
  std::string all;
  {
    SeriesFile file;
    CreateSeriesFile(file, dir.File("OrvA.dat"));
    const int fd = static_cast<int>(file.handle.value);
    const int kept = ::dup(fd), full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(kept, 0);
    ASSERT_GE(full, 0);
    // The disk is full only while line 8 fills the second block.
    for (int i = 0; i < 14; ++i) {
      if (i == 8) ::dup2(full, fd);
      if (i == 9) ::dup2(kept, fd);
      WriteSeriesLine(file, i, 1.0);
      all += Line(i, " 1.00000000000000E+0000");
      EXPECT_EQ(PendingIOCode, i == 8 || i == 13 ? 28 : 0) << "line " << i << ", a block filled at 8 and 13";
      PendingIOCode = 0;
    }
    ::close(kept);
    ::close(full);
  }  // as when a failure leaves the run
  EXPECT_EQ(ReadFile(dir.File("OrvA.dat")), all.substr(0, 128));
}

TEST(IoCodes, ErrnoValuesKeepTheMeaningOfTheirCode) {
  const struct {
    int error;
    int32_t code;
  } cases[] = {
      {ENOENT, 2},      {ENAMETOOLONG, 3}, {ENOTDIR, 3},     {EMFILE, 4},     {ENFILE, 4},
      {EACCES, 5},      {EPERM, 5},        {EROFS, 5},       {EISDIR, 5},     {ENOSPC, 28},
      {EDQUOT, EDQUOT}, {EIO, 1005},       {ENETDOWN, 1100}, {ENOBUFS, 1105}, {EFBIG, EFBIG},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IoCodeFromErrno(c.error), c.code) << c.error;
}

}  // namespace
}  // namespace orv

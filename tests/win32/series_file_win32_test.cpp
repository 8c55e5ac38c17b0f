#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "failure/failure.h"
#include "series/io_check.h"
#include "series/series_file.h"

namespace orv {
namespace {

// Wine shows the Linux device of a full disk as Z:\dev\full; Windows has
// none, and the case is left out there.
constexpr const char* kFullDisk = "Z:\\dev\\full";

TEST(SeriesFileOnWindows, AFullDiskGivesTheSystemsCode) {
  SeriesFile file;
  CreateSeriesFile(file, kFullDisk);
  if (PendingIOCode != 0) {
    PendingIOCode = 0;
    GTEST_SKIP() << "no full device";
  }
  for (int i = 0; i < 4; ++i) WriteSeriesLine(file, i, 2.5);
  EXPECT_NO_THROW(CheckIO());
  WriteSeriesLine(file, 4, 2.5);
  try {
    CheckIO();
    FAIL() << "no failure";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Code, ERROR_DISK_FULL);
    EXPECT_EQ(e.Message(), "E/A-Fehler 112");
  }
  WriteSeriesLine(file, 5, 1.0);
  CloseSeriesFile(file);
  EXPECT_EQ(PendingIOCode, ERROR_DISK_FULL);
  EXPECT_TRUE(file.open) << "a failed final write leaves the file open";
  PendingIOCode = 0;
  CloseSeriesFile(file);
  EXPECT_EQ(PendingIOCode, 0);
  EXPECT_FALSE(file.open);
}

}  // namespace
}  // namespace orv

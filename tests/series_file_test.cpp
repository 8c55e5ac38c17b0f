#include "series/series_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "failure/failure.h"
#include "series/digits.h"
#include "series/format_real.h"
#include "series/io_check.h"
#include "support/series_line.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

using testing::Line;
using testing::ReadFile;
using testing::TempDir;

TEST(SeriesFile, LinesHoldCounterThreeBlanksRealAndLineEnd) {
  TempDir dir;
  {
    SeriesFile file;
    CreateSeriesFile(file, dir.File("OrvA.dat"));
    ASSERT_EQ(PendingIOCode, 0);
    WriteSeriesLine(file, 0, 1234.56);
    WriteSeriesLine(file, 1, -2147483648.0);
    WriteSeriesLine(file, 10, 1e-300);
    WriteSeriesLine(file, 100, -0.0);
    WriteSeriesLine(file, -7, 0.0);
    CloseSeriesFile(file);
    ASSERT_EQ(PendingIOCode, 0);
    EXPECT_FALSE(file.open);
  }
  EXPECT_EQ(ReadFile(dir.File("OrvA.dat")),
            Line(0, " 1.23456000000000E+0003") + Line(1, "-2.14748364800000E+0009") +
                Line(10, " 1.00000000000000E-0300") + Line(100, "-0.00000000000000E+0000") +
                Line(-7, " 0.00000000000000E+0000"));
}

// Counters of every length, in lines that fall both inside a block and
// across the end of one.
TEST(SeriesFile, CountersAreWrittenInFull) {
  std::vector<int32_t> counters = {0, -1, INT32_MIN, INT32_MAX, 4'294'967 * 100 + 95};
  for (int64_t p = 1; p <= INT32_MAX; p *= 10) {
    for (const int64_t c : {p - 1, p, p + 1, 2 * p, 9 * p + p - 1}) {
      if (c <= INT32_MAX) counters.push_back(static_cast<int32_t>(c));
    }
  }
  TempDir dir;
  std::string expected;
  {
    SeriesFile file;
    CreateSeriesFile(file, dir.File("OrvA.dat"));
    for (int round = 0; round < 5; ++round) {
      for (const int32_t c : counters) {
        WriteSeriesLine(file, c, 1.0);
        expected += Line(c, " 1.00000000000000E+0000");
      }
      // Shifts where the block ends fall in the lines of the next round.
      WriteSeriesLine(file, round, 2.0);
      expected += Line(round, " 2.00000000000000E+0000");
    }
    CloseSeriesFile(file);
    ASSERT_EQ(PendingIOCode, 0);
  }
  EXPECT_EQ(ReadFile(dir.File("OrvA.dat")), expected);

  std::mt19937_64 rng(99);
  char out[32];
  for (int i = 0; i < 1'000'000; ++i) {
    const auto value = static_cast<uint32_t>(rng() >> (rng() % 64));
    const size_t length = WriteWholeNumber(out, value);
    ASSERT_EQ(std::string(out, length), std::to_string(value));
  }
}

// Lines of values of every kind, the common ones written by the short path
// in the line's place and the others by the extended steps, in turn, with
// counters of one to five digits, so that block ends fall in every part of
// both kinds of line.
TEST(SeriesFile, LinesOfEveryKindOfValueFallAcrossBlocks) {
  // 16000 lies where the short path cannot tell which steps the extended
  // ones take, and the digits of 0x1.531bb8f516662p+11 lie too near a change.
  const double values[] = {80'704.44,
                           -2'036.82,
                           12'345.67,
                           16'383.99,
                           -16'000.01,
                           16'000.0,
                           0x1.531bb8f516662p+11,
                           10'000.5,
                           99'999.99,
                           1'234.5678901234,
                           1.0,
                           -0.0,
                           1e-300,
                           123'456'789'012'345'678.0,
                           std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::infinity()};
  TempDir dir;
  std::string expected;
  {
    SeriesFile file;
    CreateSeriesFile(file, dir.File("OrvA.dat"));
    int32_t counter = 0;
    for (int32_t step = 1; step <= 10'000; step *= 10) {
      for (int round = 0; round < 40; ++round, counter += step) {
        const double value = values[static_cast<size_t>(counter + round) % std::size(values)];
        WriteSeriesLine(file, counter, value);
        expected += Line(counter, FormatSeriesReal(value));
      }
    }
    CloseSeriesFile(file);
    ASSERT_EQ(PendingIOCode, 0);
  }
  EXPECT_EQ(ReadFile(dir.File("OrvA.dat")), expected);
}

// A line copies the counter's sixteen bytes whole: the blanks after the
// counter and the number's sign position are the counter text's own.
TEST(SeriesFile, CounterTextsEndInBlanks) {
  for (const int32_t counter : {0, 7, 10, 99'999, 123'456'789, INT32_MAX, -1, INT32_MIN}) {
    const SeriesCounter text = SeriesCounterOf(counter);
    const std::string digits = std::to_string(counter);
    EXPECT_EQ(std::string(text.digits, sizeof text.digits),
              digits + std::string(sizeof text.digits - digits.size(), ' '));
    EXPECT_EQ(text.size, digits.size());
  }
}

TEST(SeriesFile, OtherReadersSeeOnlyWholeBlocks) {
  TempDir dir;
  const std::string path = dir.File("OrvA.dat");
  testing::WriteFile(path, std::string(1000, 'x'));  // replaced and cut
  SeriesFile file;
  CreateSeriesFile(file, path);
  std::string all;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(ReadFile(path), i <= 4 ? "" : all.substr(0, 128)) << "after " << i << " lines";
    WriteSeriesLine(file, i, 1.0);
    all += Line(i, " 1.00000000000000E+0000");
  }
  // Four lines, then the fifth line's counter, blanks and eight characters.
  EXPECT_EQ(ReadFile(path), all.substr(0, 116) + "4    1.00000");
  CloseSeriesFile(file);
  EXPECT_EQ(PendingIOCode, 0);
  EXPECT_EQ(ReadFile(path), all);
}

TEST(SeriesFile, RunsWithoutLinesLeaveAnEmptyFile) {
  TempDir dir;
  testing::WriteFile(dir.File("OrvB.dat"), "old content");
  SeriesFile file;
  CreateSeriesFile(file, dir.File("OrvB.dat"));
  CloseSeriesFile(file);
  EXPECT_EQ(PendingIOCode, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.File("OrvB.dat")));
  EXPECT_EQ(ReadFile(dir.File("OrvB.dat")), "");
}

TEST(SeriesFile, AFileLeftOpenByAFailedRunIsWrittenOut) {
  TempDir dir;
  {
    SeriesFile file;
    CreateSeriesFile(file, dir.File("OrvA.dat"));
    WriteSeriesLine(file, 0, 1.0);
  }
  EXPECT_EQ(ReadFile(dir.File("OrvA.dat")), Line(0, " 1.00000000000000E+0000"));
}

TEST(IoCheck, MessagesForCodes) {
  const struct {
    int32_t code;
    const char* message;
  } cases[] = {
      {2, "Datei nicht gefunden"},
      {3, "Ung\xFCltiger Dateiname"},
      {4,
       "Zu viele ge\xF6"
       "ffnete Dateien"},
      {5, "Dateizugriff verweigert"},
      {100, "Versuch hinter dem Dateiende zu lesen"},
      {101, "Zu wenig Speicherplatz"},
      {106, "Ung\xFCltige numerische Eingabe"},
      {105, "E/A-Fehler 105"},
      {112, "E/A-Fehler 112"},
      {-3, "E/A-Fehler -3"},
  };
  for (const auto& c : cases) {
    PendingIOCode = c.code;
    try {
      CheckIO();
      ADD_FAILURE() << "no failure for " << c.code;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.Code, c.code);
      EXPECT_STREQ(e.KindName(), "EInOutError");
    }
    EXPECT_EQ(PendingIOCode, 0);
  }
  EXPECT_NO_THROW(CheckIO());
}

}  // namespace
}  // namespace orv

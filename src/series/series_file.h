#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace orv {

constexpr size_t kSeriesBufferSize = 128;

// One output series. Bytes reach the file only in whole 128-byte blocks and
// at close; failures are recorded in PendingIOCode, never raised.
struct SeriesFile {
  std::string name;
  bool open = false;
  int32_t writeFailure = 0;  // the code of a failed write: the file takes no more bytes
  platform::WriteHandle handle;
  // A block, and room after it for a line begun near its end: lines are
  // written whole where they go, and what passes the block's end moves to
  // the front once the block is written.
  char buffer[kSeriesBufferSize + 96];
  size_t count = 0;

  SeriesFile() = default;
  SeriesFile(const SeriesFile&) = delete;
  SeriesFile& operator=(const SeriesFile&) = delete;
  // A file still open here belongs to a run that failed: what its buffer
  // holds is written out, unless a write to the file has failed before, and
  // the file closed, so no line handed to it is lost and none is spliced.
  // Failures at this point are ignored; the run has already failed.
  ~SeriesFile();
};

// A line's counter as text, made once for the lines of both series.
struct SeriesCounter {
  // The digits, then blanks: a line copies all sixteen bytes, and the
  // three blanks after the counter and the number's sign position are among
  // them. Stepping the digits keeps the blanks after them.
  char digits[16] = {};
  size_t size = 0;
};
SeriesCounter SeriesCounterOf(int32_t counter);

void CreateSeriesFile(SeriesFile& file, const std::string& name);
void WriteSeriesLine(SeriesFile& file, const SeriesCounter& counter, double value);
inline void WriteSeriesLine(SeriesFile& file, int32_t counter, double value) {
  WriteSeriesLine(file, SeriesCounterOf(counter), value);
}
void CloseSeriesFile(SeriesFile& file);

}  // namespace orv

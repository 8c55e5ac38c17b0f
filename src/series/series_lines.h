#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "series/series_file.h"

namespace orv {

// The lines of the two series of a run, written by a thread of their own
// while the run goes on to the next months. They reach the files exactly
// as if each were written when handed over: in the order handed over, and
// none after the first that fails to be written, whose failure is raised
// as CheckIO raises it, before any failure of the run's own that came
// later.
class SeriesLines {
 public:
  SeriesLines(SeriesFile& a, SeriesFile& b);
  // Waits until every line handed over is written, or passed over after a
  // failure; raises nothing.
  ~SeriesLines();
  SeriesLines(const SeriesLines&) = delete;
  SeriesLines& operator=(const SeriesLines&) = delete;

  // Hands over a line of series A (false) or B (true). Raises the failure
  // of a line handed over before, if one has come to light.
  void Write(bool seriesB, int32_t counter, double value) {
    if (failed_.load(std::memory_order_relaxed)) [[unlikely]]
      RaiseFailure();
    Line& line = batches_[filling_][count_];
    line.counter = counter;
    line.seriesB = seriesB;
    line.value = value;
    if (++count_ == kLines) HandOver();
  }
  // Waits until every line handed over is written; raises the failure of
  // the first that was not, unless it has been raised already. At the end
  // of the walk, and before a failure of the run's own passes on, as that
  // came after every line handed over.
  void Finish();

 private:
  struct Line {
    int32_t counter;
    bool seriesB;
    double value;
  };
  // Batches of 256 lines, about 70 blocks of each series; four let the
  // run fill one while the thread writes the others.
  static constexpr size_t kLines = 256, kBatches = 4;

  static void WriteBatch(void* lines, size_t batch);
  void HandOver();
  // Raises the failure found; called only once one is.
  void RaiseFailure();

  SeriesFile& a_;
  SeriesFile& b_;
  Line batches_[kBatches][kLines];
  size_t counts_[kBatches] = {};
  size_t filling_ = 0, count_ = 0;
  // Set by the writing thread when a write fails; the code is read once it
  // has been drained.
  std::atomic<bool> failed_{false};
  int32_t failure_ = 0;
  bool raised_ = false;  // the failure has been raised once
  platform::BatchThread thread_;
};

}  // namespace orv

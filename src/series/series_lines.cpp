/*
 * Passes lines for two series files in batches to a writing thread and raises its first write
 * failure on the thread that calls Finish. After a failure, the batches still to come are skipped.
 */
#include "series/series_lines.h"

#include "series/io_check.h"

namespace orv {

SeriesLines::SeriesLines(SeriesFile& a, SeriesFile& b)
    : a_(a), b_(b), thread_(&SeriesLines::WriteBatch, this, kBatches) {}

SeriesLines::~SeriesLines() {
  if (count_ > 0) HandOver();
}

// Runs on the writing thread, whose PendingIOCode is its own.
void SeriesLines::WriteBatch(void* lines, size_t batch) {
  SeriesLines& self = *static_cast<SeriesLines*>(lines);
  if (self.failed_.load(std::memory_order_relaxed)) return;
  const Line* const line = self.batches_[batch];
  for (size_t i = 0; i < self.counts_[batch]; ++i) {
    WriteSeriesLine(line[i].seriesB ? self.b_ : self.a_, line[i].counter, line[i].value);
    if (PendingIOCode != 0) {
      self.failure_ = PendingIOCode;
      PendingIOCode = 0;
      self.failed_.store(true, std::memory_order_relaxed);
      return;
    }
  }
}

void SeriesLines::HandOver() {
  counts_[filling_] = count_;
  filling_ = thread_.Hand(filling_);
  count_ = 0;
}

void SeriesLines::Finish() {
  if (raised_) return;
  if (count_ > 0) HandOver();
  thread_.Drain();
  if (failed_.load(std::memory_order_relaxed)) RaiseFailure();
}

void SeriesLines::RaiseFailure() {
  thread_.Drain();
  // Set before CheckIO raises, so that a later Finish returns at once.
  raised_ = true;
  // PendingIOCode is per thread: the writer's code has to be put into this thread's own for
  // CheckIO to see it.
  PendingIOCode = failure_;
  CheckIO();
}

}  // namespace orv

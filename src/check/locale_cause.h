#pragma once

#include <cstddef>
#include <vector>

#include "check/scan.h"
#include "check/walk.h"

namespace orv::check {

// Values the run does not read because the file is written for the other
// decimal separator: then the locale of the run, not the file, is likely
// wrong, and the values are told as one group instead of one by one.
struct LocaleCause {
  bool likely = false;
  char fileSeparator = 0;     // the separator the file is written with
  size_t unread = 0;          // values that are no number for the run
  std::vector<size_t> lines;  // of those that read with the file's separator
};

// Likely when more than half of the values that are no number for the
// run read with the other separator, at least two of them could not be
// meant otherwise (4.085 may be 4085), and fewer values that read hold the
// run's own separator than those two or more.
LocaleCause FindLocaleCause(const WalkReport& report, const ScannedFile& file, char separator);

// Whether the value is one of the group: it reads with the file's separator.
bool InLocaleGroup(const LocaleCause& cause, const ValueFinding& finding);

}  // namespace orv::check

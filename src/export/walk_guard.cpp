/*
 * Enter turns a key into a month number, then lengthens the current run, starts a new one or files
 * an irregular key in a set. Earlier runs are scanned only when a regular key does not continue
 * the current run.
 */
#include "export/walk_guard.h"

#include "export/month_key.h"
#include "failure/failure.h"

namespace orv {
namespace {

// The month number of a regular key, or -1.
int32_t RegularMonth(std::string_view key) {
  const uint64_t digits = RegularKeyDigits(key.data(), key.size());
  if (digits == 0) return -1;
  const KeyNumbers numbers = KeyNumbersOf(digits);
  if (numbers.month < 1 || numbers.month > 12) return -1;
  // 202312 gives 24287 and 202401 gives 24288, so neighbouring months differ by one across a
  // year's end too.
  return numbers.year * 12 + numbers.month - 1;
}

[[noreturn]] void ExportedBefore(std::string_view key) {
  Raise(EConvertError("Monat '" + std::string(key) + "' wurde bereits exportiert"));
}

}  // namespace

int32_t WalkGuard::Enter(std::string_view key) {
  if (exported_ > INT32_MAX) Raise(EConvertError("'2147483648' ist kein g\xFCltiger Integerwert"));
  const int32_t month = RegularMonth(key);
  if (month >= 0 && current_.first >= 0 && month == current_.last + 1) {
    if (month == barrier_) ExportedBefore(key);
    current_.last = month;
  } else if (month >= 0) {
    // The run just left is filed first, so that the scan also finds a return into it.
    EndRun();
    barrier_ = INT32_MAX;
    for (const Run& run : runs_) {
      if (run.first <= month && month <= run.last) ExportedBefore(key);
      if (run.first > month && run.first < barrier_) barrier_ = run.first;
    }
    current_ = {month, month};
  } else {
    EndRun();
    if (!otherKeys_.emplace(key).second) ExportedBefore(key);
  }
  return static_cast<int32_t>(exported_++);
}

void WalkGuard::EndRun() {
  if (current_.first >= 0) runs_.push_back(current_);
  current_ = {-1, -1};
}

}  // namespace orv

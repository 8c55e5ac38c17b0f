#include "export/walk_guard.h"

#include "failure/failure.h"

namespace orv {
namespace {

// The month number of a regular key, or -1.
int32_t RegularMonth(std::string_view key) {
  if (key.size() != 6 || key[0] < '1' || key[0] > '9') return -1;
  int32_t digits[6];
  for (size_t i = 0; i < 6; ++i) {
    if (key[i] < '0' || key[i] > '9') return -1;
    digits[i] = key[i] - '0';
  }
  const int32_t year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const int32_t month = digits[4] * 10 + digits[5];
  if (month < 1 || month > 12) return -1;
  return year * 12 + month - 1;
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

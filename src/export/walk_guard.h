#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orv {

// Keeps a month walk finite. The next month key is a function of the key
// alone, so a walk that comes back to a month it has exported would export
// the same months over and over until the disk is full (999912 steps to
// 1000001, that to 100001). The guard knows every month exported and ends
// the walk the moment it returns to one. It also hands out the month
// counter, which must not pass the largest signed 32-bit number.
//
// Regular keys, six digits YYYYMM with a year from 1000 and a month from 01
// to 12, are held as runs of consecutive months, so a walk that goes month
// by month costs a comparison per month; any other key is kept as it is.
class WalkGuard {
 public:
  explicit WalkGuard(int64_t exported = 0) : exported_(exported) {}

  // The month counter for the month of key, about to be exported; raises
  // EConvertError when the walk has exported that month before or the
  // counter would pass 2147483647.
  int32_t Enter(std::string_view key);
  // As Enter, for the key a regular key entered last stepped to, the month
  // after that one: its month is told without reading the key.
  int32_t EnterFollowing(std::string_view key) {
    if (current_.first < 0 || exported_ >= INT32_MAX) [[unlikely]]
      return Enter(key);
    const int32_t month = current_.last + 1;
    if (month == barrier_) [[unlikely]]
      return Enter(key);
    current_.last = month;
    return static_cast<int32_t>(exported_++);
  }

 private:
  struct Run {
    int32_t first, last;  // month numbers, year x 12 + month - 1
  };
  void EndRun();

  int64_t exported_;
  std::vector<Run> runs_;        // earlier runs of regular keys
  Run current_{-1, -1};          // the run the walk is in; first -1 when none
  int32_t barrier_ = INT32_MAX;  // the nearest earlier run above the current one
  std::unordered_set<std::string> otherKeys_;
};

}  // namespace orv

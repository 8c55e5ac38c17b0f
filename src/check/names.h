#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::check {

// The capital form under which the settings object matches names, as a
// text of its own, for sets of names.
std::string CapitalForm(std::string_view name);
// Whether the settings object takes the two names for one.
bool SameName(std::string_view a, std::string_view b);

// Two different names that a slip of the pen could turn into each other:
// their capital forms differ by at most two letters added, dropped or
// changed, or one holds the other.
bool SimilarName(std::string_view a, std::string_view b);

// A month key in its regular form: six digits, the last two 01 to 12.
bool IsRegularMonthKey(std::string_view key);

// Names by their capital form, each with a number (an index of the
// caller's), without a copy of a name: the texts named must outlive the
// index. Open addressing, so that a million sections cost a few bytes each.
class NameIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  explicit NameIndex(size_t expected = 0);
  // Sets the number of a name, taking the name in if it is new; gives the
  // number it had, kNone for a new name.
  uint32_t Set(std::string_view name, uint32_t number);
  // The number of a name; kNone for a name not taken in.
  uint32_t Find(std::string_view name) const;

 private:
  struct Slot {
    std::string_view name;
    uint32_t number = kNone;
  };
  size_t SlotOf(std::string_view name) const;
  void Grow();
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

}  // namespace orv::check

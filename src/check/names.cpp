#include "check/names.h"

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "settings/capital_form.h"

namespace orv::check {

std::string CapitalForm(std::string_view name) {
  std::string capitals(name);
  for (char& c : capitals) c = static_cast<char>(platform::UpperCase(static_cast<unsigned char>(c)));
  return capitals;
}

bool SameName(std::string_view a, std::string_view b) { return ::orv::CapitalForm::Platform().Same(a, b); }

bool SimilarName(std::string_view a, std::string_view b) {
  // Longer names are no slip of the pen; this also bounds the work.
  constexpr size_t kLongest = 64;
  if (a.empty() || b.empty() || a.size() > kLongest || b.size() > kLongest) return false;
  const std::string x = CapitalForm(a), y = CapitalForm(b);
  if (x == y) return false;
  const std::string& shorter = x.size() < y.size() ? x : y;
  const std::string& longer = x.size() < y.size() ? y : x;
  if (shorter.size() >= 3 && longer.find(shorter) != std::string::npos) return true;
  // Edit distance, one row at a time.
  std::vector<size_t> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()] <= 2;
}

bool IsRegularMonthKey(std::string_view key) {
  if (key.size() != 6 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const int month = (key[4] - '0') * 10 + (key[5] - '0');
  return month >= 1 && month <= 12;
}

}  // namespace orv::check

#pragma once

#include <string>
#include <string_view>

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

}  // namespace orv::check

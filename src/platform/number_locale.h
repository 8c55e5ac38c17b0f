#pragma once

// Where the decimal separator comes from, for telling a user how to change it.

#include <string>
#include <string_view>

namespace orv::platform {

// Where the decimal separator of the run comes from, so that a user can
// be told how to change it.
struct NumberLocale {
  enum Source { Environment, RegionSettings } source = Environment;
  std::string variable;  // Environment: LC_ALL, LC_NUMERIC or LANG, whichever names it; empty for none
  std::string name;      // the locale that variable names
  bool missing = false;  // named, but the system has no such locale: numbers read as in "C"
};
NumberLocale DescribeNumberLocale();

// Whether the system has a locale of that name; on Windows, where the
// region settings are not named so, always false.
bool HasLocale(std::string_view name);

}  // namespace orv::platform

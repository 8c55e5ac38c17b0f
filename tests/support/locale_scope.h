#pragma once

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace orv::testing {

// Reads the user's locale as start-up does, with LC_ALL set to the given
// name, and restores the plain "C" reading afterwards.
class LocaleScope {
 public:
  explicit LocaleScope(const std::string& name) {
    ::setenv("LC_ALL", name.c_str(), 1);
    platform::ReadUserLocale();
  }
  ~LocaleScope() {
    ::setenv("LC_ALL", "C", 1);
    platform::ReadUserLocale();
  }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;
};

}  // namespace orv::testing

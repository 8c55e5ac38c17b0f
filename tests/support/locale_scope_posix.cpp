/*
 * Sets LC_ALL for the whole process, then has the platform reread it.
 */
#include <cstdlib>

#include "platform/platform.h"
#include "support/locale_scope.h"

namespace orv::testing {

LocaleScope::LocaleScope(const std::string& name) {
  ::setenv("LC_ALL", name.c_str(), 1);
  platform::ReadUserLocale();
}

// Leaves LC_ALL at "C", whatever it held before.
LocaleScope::~LocaleScope() {
  ::setenv("LC_ALL", "C", 1);
  platform::ReadUserLocale();
}

}  // namespace orv::testing

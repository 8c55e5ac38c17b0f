#pragma once

#include <string>

namespace orv::testing {

// Reads the user's locale as start-up does, as if the user's settings were
// those of the named POSIX locale ("C", "de_DE.UTF-8", ...), and restores
// the plain reading afterwards.
class LocaleScope {
 public:
  explicit LocaleScope(const std::string& name);
  ~LocaleScope();
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  unsigned long saved_ = 0;
};

}  // namespace orv::testing

#pragma once

#include <string>
#include <vector>

#include "check/rules/rule.h"

namespace orv::check {

// The settings text with only the changes whose reading is unambiguous: a
// value whose one amount its form makes clear (the other decimal
// separator, thousands separators, a trailing minus, a currency), a BOM
// before the first line, and text after a section header moved to a line
// of its own. Every other byte, line ends included, stays as it was; a
// value that may mean two amounts, or holds a character that fits nowhere,
// is never changed. Each change is a finding of the rule that found what
// it mends. A change that would make a value the run reads now read
// otherwise is not made.
struct FixedText {
  std::string text;
  std::vector<Finding> changes;
};
FixedText FixSettingsText(const RuleContext& context);

}  // namespace orv::check

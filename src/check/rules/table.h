#pragma once

#include <span>
#include <string_view>

#include "check/findings.h"
#include "check/rules/rule.h"

namespace orv::check {

// Every rule of orvcheck, in the order its findings of one line and
// severity are listed.
std::span<const Rule> Rules();
// The rule of a code; nullptr for none.
const Rule* RuleOf(std::string_view code);
// The code of the rule whose finding tells what became of a value; empty
// for a value that reads.
std::string_view ValueRuleCode(const ValueFinding& finding);

}  // namespace orv::check

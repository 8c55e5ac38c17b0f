#pragma once

#include <cstddef>
#include <vector>

#include "check/rules/rule.h"

namespace orv::check {

// The rules in an order in which each runs after those whose findings can
// make its own redundant, the table's order where nothing decides; and for
// each rule, those rules.
struct Plan {
  std::vector<size_t> order;
  std::vector<std::vector<size_t>> redundantBy;
};

inline bool MakesAllRedundant(const Rule& rule) { return rule.makesRedundant == "*"; }

// The plan of the table's rules.
const Plan& TablePlan();

}  // namespace orv::check

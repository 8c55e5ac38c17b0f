// The order in which the rules run, so that a rule's findings are known
// before those of the rules they make redundant.
#include "check/rules/plan.h"

#include <algorithm>
#include <cstdlib>

#include "check/rules/table.h"

namespace orv::check {
namespace {

// The codes a rule's findings make redundant.
std::vector<std::string_view> CodesIn(std::string_view list) {
  std::vector<std::string_view> codes;
  while (!list.empty()) {
    const size_t blank = list.find(' ');
    if (blank != 0) codes.push_back(list.substr(0, blank));
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
  return codes;
}

Plan PlanOf(std::span<const Rule> rules) {
  Plan plan;
  plan.redundantBy.resize(rules.size());
  for (size_t a = 0; a < rules.size(); ++a) {
    for (const std::string_view code : CodesIn(rules[a].makesRedundant)) {
      for (size_t b = 0; b < rules.size(); ++b) {
        if (b != a && rules[b].code == code) plan.redundantBy[b].push_back(a);
      }
    }
  }
  std::vector<bool> placed(rules.size(), false);
  for (size_t i = 0; i < rules.size(); ++i) {
    if (MakesAllRedundant(rules[i])) {
      plan.order.push_back(i);
      placed[i] = true;
    }
  }
  while (plan.order.size() < rules.size()) {
    const size_t before = plan.order.size();
    for (size_t b = 0; b < rules.size(); ++b) {
      if (placed[b] || !std::all_of(plan.redundantBy[b].begin(), plan.redundantBy[b].end(),
                                    [&](size_t a) { return placed[a]; }))
        continue;
      plan.order.push_back(b);
      placed[b] = true;
    }
    if (plan.order.size() == before) std::abort();  // a cycle in the table; its test names it
  }
  return plan;
}

}  // namespace

const Plan& TablePlan() {
  static const Plan plan = PlanOf(Rules());
  return plan;
}

}  // namespace orv::check

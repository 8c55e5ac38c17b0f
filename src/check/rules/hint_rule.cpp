// One cause behind most values not read, said once for the whole file.
#include "check/output.h"
#include "check/rules/checks.h"

namespace orv::check::rules {

void OneCauseExplainsMost(const RuleContext& context, Emit& emit) {
  // The listing of --alle ends with it instead.
  if (context.input.listingAll) return;
  // The locale as the cause is a finding of its own, W020.
  if (context.Locale().likely) return;
  const std::string hint = FormatHint(context.report, context.separator);
  if (hint.empty()) return;
  const std::string_view lead = "Hinweis: ";
  emit.Add(0, hint.substr(lead.size(), hint.size() - lead.size() - 1));
}

}  // namespace orv::check::rules

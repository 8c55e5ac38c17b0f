// How the locale of the run reads the file's values.
#include "check/catalog.h"
#include "check/rules/checks.h"

namespace orv::check::rules {

void LocaleIsTheCause(const RuleContext& context, Emit& emit) {
  if (!context.Locale().likely) return;
  emit.Add(0, text::LocaleIsTheCause(context.Locale(), context.input.locale, context.separator,
                                     context.input.germanLocale));
}

// Said with the cause where the locale is one; alone where the file reads
// all the same.
void MissingLocale(const RuleContext& context, Emit& emit) {
  if (!context.input.locale.missing || context.Locale().likely) return;
  emit.Add(0, text::MissingLocale(context.input.locale, context.separator));
}

}  // namespace orv::check::rules

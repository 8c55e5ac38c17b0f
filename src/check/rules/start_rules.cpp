// [Startdaten] and its Buchungsmonat: without them the walk starts at [Monat].
#include "check/catalog.h"
#include "check/names.h"
#include "check/rules/checks.h"
#include "settings/keys.h"

namespace orv::check::rules {
namespace {

std::vector<std::string> AboutStart() { return {std::string(kAboutStartMonth), About(keys::kStartSection)}; }

// The line that stands for a missing Buchungsmonat: a bare line of it, or a
// keyed line of a key close to it, whichever comes first.
const ScannedLine* StandIn(const RuleContext& context, const ScannedSection& start) {
  for (const size_t i : start.entries) {
    const ScannedLine& line = context.file.lines[i];
    if (line.kind == ScannedLine::Bare && IsBareLineOf(line.text, keys::kStartMonth)) return &line;
    if (line.kind == ScannedLine::Keyed && SimilarName(line.Key(), keys::kStartMonth)) return &line;
  }
  return nullptr;
}

}  // namespace

void NoStartSection(const RuleContext& context, Emit& emit) {
  if (context.Start() == nullptr) emit.Add(1, text::NoStartSection(), AboutStart());
}

void StartEmpty(const RuleContext& context, Emit& emit) {
  const ScannedLine* line = context.StartLine();
  if (line != nullptr && line->Value().empty()) emit.Add(line->number, text::StartEmpty(), AboutStart());
}

void StartBare(const RuleContext& context, Emit& emit) {
  const ScannedSection* start = context.Start();
  if (start == nullptr || context.StartLine() != nullptr) return;
  const ScannedLine* line = StandIn(context, *start);
  if (line != nullptr && line->kind == ScannedLine::Bare)
    emit.Add(line->number, text::StartBare(line->text, BareValue(line->text, keys::kStartMonth)),
             AboutStart());
}

void StartMisspelt(const RuleContext& context, Emit& emit) {
  const ScannedSection* start = context.Start();
  if (start == nullptr || context.StartLine() != nullptr) return;
  const ScannedLine* line = StandIn(context, *start);
  if (line != nullptr && line->kind == ScannedLine::Keyed)
    emit.Add(line->number, text::StartMisspelt(line->Key(), line->Value()), AboutStart());
}

void StartNoKey(const RuleContext& context, Emit& emit) {
  const ScannedSection* start = context.Start();
  if (start == nullptr || context.StartLine() != nullptr || StandIn(context, *start) != nullptr) return;
  emit.Add(context.LineOf(*start), text::StartNoKey(), AboutStart());
}

}  // namespace orv::check::rules

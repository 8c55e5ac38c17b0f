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
std::optional<ScannedLine> StandIn(const RuleContext& context, const ScannedSection& start) {
  for (const ScannedLine& line : context.file.Entries(start)) {
    if (line.Kind() == ScannedLine::Bare && IsBareLineOf(line.Text(), keys::kStartMonth)) return line;
    if (line.Kind() == ScannedLine::Keyed && SimilarName(line.Key(), keys::kStartMonth)) return line;
  }
  return std::nullopt;
}

}  // namespace

void NoStartSection(const RuleContext& context, Emit& emit) {
  if (context.Start() == nullptr) emit.Add(1, text::NoStartSection(), AboutStart());
}

void StartEmpty(const RuleContext& context, Emit& emit) {
  const std::optional<ScannedLine> line = context.StartLine();
  if (line && line->Value().empty()) emit.Add(line->number, text::StartEmpty(), AboutStart());
}

void StartBare(const RuleContext& context, Emit& emit) {
  const ScannedSection* start = context.Start();
  if (start == nullptr || context.StartLine()) return;
  const std::optional<ScannedLine> line = StandIn(context, *start);
  if (line && line->Kind() == ScannedLine::Bare)
    emit.Add(line->number, text::StartBare(line->Text(), BareValue(line->Text(), keys::kStartMonth)),
             AboutStart());
}

void StartMisspelt(const RuleContext& context, Emit& emit) {
  const ScannedSection* start = context.Start();
  if (start == nullptr || context.StartLine()) return;
  const std::optional<ScannedLine> line = StandIn(context, *start);
  if (line && line->Kind() == ScannedLine::Keyed)
    emit.Add(line->number, text::StartMisspelt(line->Key(), line->Value()), AboutStart());
}

void StartNoKey(const RuleContext& context, Emit& emit) {
  const ScannedSection* start = context.Start();
  if (start == nullptr || context.StartLine() || StandIn(context, *start)) return;
  emit.Add(context.LineOf(*start), text::StartNoKey(), AboutStart());
}

}  // namespace orv::check::rules

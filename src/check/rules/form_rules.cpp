// Month keys not written JJJJMM: a start month that names its month
// otherwise, a section of a month that does not exist.
#include <optional>

#include "check/catalog.h"
#include "check/names.h"
#include "check/rules/checks.h"
#include "check/start_month.h"
#include "settings/keys.h"

namespace orv::check::rules {
namespace {

// The Buchungsmonat line, where its value is not empty and not JJJJMM.
std::optional<ScannedLine> IrregularStart(const RuleContext& context) {
  std::optional<ScannedLine> line = context.StartLine();
  if (!line || line->Value().empty() || IsRegularMonthKey(line->Value())) return std::nullopt;
  return line;
}

// The month the start month plainly means, where the file has its section.
std::string StartMeant(const RuleContext& context, std::string_view start) {
  // A candidate month is accepted only when its counting section has at least one entry, so the
  // advice does not point to an absent or empty section. An empty string as the result means there
  // is no month to suggest.
  return StartMonthMeant(start,
                         [&](std::string_view key) {
                           const ScannedSection* section = context.file.Counting(keys::MonthSectionName(key));
                           return section != nullptr && !context.file.Entries(*section).empty();
                         })
      .value_or(std::string());
}

void ForNoSuchMonth(const RuleContext& context, Emit& emit, bool withValues) {
  context.report.unreached.ForEach(
      context.file,
      [&](const UnreachedSection& unreached, const ScannedSection& section) {
        // The two callers pass opposite values of withValues, so a section falls to exactly one of
        // them, depending on whether values are lost with it.
        if (unreached.kind != UnreachedKind::NotAMonthName ||
            HoldsValues(context.file, section) != withValues)
          return;
        const std::string_view key = keys::MonthKeyOf(unreached.name);
        const std::optional<MonthPassedBy> passed = MonthThatDoesNotExist(key);
        if (!passed) return;
        // The text after the fourth character is the month part: key 202313 gives "13". The cut
        // comes after the test of passed, so it is made only on a key recognised as a month that
        // does not exist.
        emit.Add(context.LineOf(section),
                 text::NoSuchMonth(unreached.name, key.substr(4), passed->from, passed->to));
      },
      UnreachedKind::NotAMonthName);
}

}  // namespace

bool HoldsValues(const ScannedFile& file, const ScannedSection& section) {
  // Bare lines do not count as values, so a section made up of nothing else is treated like an
  // empty one.
  for (const ScannedLine& line : file.Entries(section)) {
    if (line.Kind() == ScannedLine::Keyed) return true;
  }
  return false;
}

bool StartFormEndsWalk(const RuleContext& context) {
  return IrregularStart(context).has_value() && context.report.months.empty();
}

bool NamesNoSuchMonth(std::string_view sectionName) {
  // The prefix is tested first, so that MonthKeyOf is asked only about names that carry a month
  // key.
  return keys::HasMonthPrefix(sectionName) &&
         MonthThatDoesNotExist(keys::MonthKeyOf(sectionName)).has_value();
}

void StartNotOfTheForm(const RuleContext& context, Emit& emit) {
  const std::optional<ScannedLine> line = IrregularStart(context);
  // This rule and StartIrregularWalks split the irregular start months between them: here the walk
  // found no month, there it found at least one. A change to one condition needs the matching
  // change in the other, or a start month gets two findings or none.
  if (!line || !context.report.months.empty()) return;
  emit.Add(line->number, text::StartNotOfTheForm(line->Value(), StartMeant(context, line->Value())),
           {std::string(kAboutStartMonth)});
}

void StartIrregularWalks(const RuleContext& context, Emit& emit) {
  const std::optional<ScannedLine> line = IrregularStart(context);
  const WalkReport& report = context.report;
  if (!line || report.months.empty()) return;
  // A start month that cannot be stepped at all is named where the walk ends.
  if (report.months.size() == 1 && report.end.kind == WalkEndKind::KeyCannotBeStepped) return;
  const std::optional<MonthPassedBy> passed = MonthThatDoesNotExist(line->Value());
  // The month meant is worth naming only when it differs from where the walk began. If the first
  // month walked already has that key, the suggestion is cleared and the message goes without it.
  std::string meant = StartMeant(context, line->Value());
  if (meant == report.months.front().key) meant.clear();
  // The month part is passed only for a start month that does not exist, such as "13" from 202313;
  // for other irregular forms it stays empty.
  emit.Add(line->number,
           text::StartIrregularWalks(line->Value(), report,
                                     passed ? line->Value().substr(4) : std::string_view(), meant));
}

void NoSuchMonth(const RuleContext& context, Emit& emit) { ForNoSuchMonth(context, emit, true); }
void NoSuchMonthEmpty(const RuleContext& context, Emit& emit) { ForNoSuchMonth(context, emit, false); }

}  // namespace orv::check::rules

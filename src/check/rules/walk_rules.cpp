// Where and why the walk of the months ends before the file does.
#include "check/catalog.h"
#include "check/rules/checks.h"
#include "settings/keys.h"

namespace orv::check::rules {
namespace {

std::string Missing(const WalkReport& report) { return keys::MonthSectionName(report.end.key); }

// A finding on the end is about the section missing there, and, when no
// month is exported, about the start month.
std::vector<std::string> AboutEnd(const RuleContext& context) {
  std::vector<std::string> about = {About(Missing(context.report))};
  if (context.report.months.empty()) about.emplace_back(kAboutStartMonth);
  return about;
}

// The earlier section with entries that an empty one of the same name
// overrides, where the walk ends at such a one.
const ScannedSection* Overridden(const RuleContext& context) {
  if (context.report.end.kind != WalkEndKind::SectionWithoutEntries) return nullptr;
  if (context.file.Counting(Missing(context.report)) == nullptr) return nullptr;
  for (const ScannedSection* other : context.Shadowed(Missing(context.report))) {
    if (!context.file.Entries(*other).empty()) return other;
  }
  return nullptr;
}

}  // namespace

void EmptyOverrides(const RuleContext& context, Emit& emit) {
  const ScannedSection* other = Overridden(context);
  if (other == nullptr) return;
  const ScannedSection& empty = *context.file.Counting(Missing(context.report));
  emit.Add(context.LineOf(empty), text::EmptyOverrides(context.file.NameOf(empty), context.LineOf(*other),
                                                       text::AfterEndNotReached(context)));
}

void StartMonthWithoutSection(const RuleContext& context, Emit& emit) {
  const WalkReport& report = context.report;
  const std::optional<ScannedLine> startLine = context.StartLine();
  if (report.end.kind != WalkEndKind::NoSection || !report.months.empty() ||
      context.FirstAfterEnd() != nullptr || !startLine)
    return;
  emit.Add(startLine->number, text::StartMonthWithoutSection(report.end.key, Missing(report)),
           AboutEnd(context));
}

void StartSectionEmpty(const RuleContext& context, Emit& emit) {
  const WalkReport& report = context.report;
  if (report.end.kind != WalkEndKind::SectionWithoutEntries || !report.months.empty() ||
      context.FirstAfterEnd() != nullptr || Overridden(context) != nullptr)
    return;
  if (const ScannedSection* empty = context.file.Counting(Missing(report)))
    emit.Add(context.LineOf(*empty), text::StartSectionEmpty(Missing(report)), AboutEnd(context));
}

void SectionEmptyEnds(const RuleContext& context, Emit& emit) {
  const WalkReport& report = context.report;
  const ScannedSection* after = context.FirstAfterEnd();
  if (report.end.kind != WalkEndKind::SectionWithoutEntries || after == nullptr ||
      Overridden(context) != nullptr)
    return;
  const ScannedSection* empty = context.file.Counting(Missing(report));
  emit.Add(empty != nullptr ? context.LineOf(*empty) : context.LineOf(*after),
           text::SectionEmptyEnds(Missing(report), report.months.empty(), text::AfterEndNotExported(context)),
           AboutEnd(context));
}

void StartMonthWithoutSectionBefore(const RuleContext& context, Emit& emit) {
  const WalkReport& report = context.report;
  const ScannedSection* after = context.FirstAfterEnd();
  if (report.end.kind != WalkEndKind::NoSection || !report.months.empty() || after == nullptr) return;
  const std::optional<ScannedLine> startLine = context.StartLine();
  emit.Add(startLine.has_value() ? startLine->number : context.LineOf(*after),
           text::StartMonthWithoutSectionBefore(report.end.key, Missing(report),
                                                text::AfterEndNotExported(context),
                                                keys::MonthKeyOf(context.file.NameOf(*after))),
           AboutEnd(context));
}

void Gap(const RuleContext& context, Emit& emit) {
  const WalkReport& report = context.report;
  const ScannedSection* after = context.FirstAfterEnd();
  if (report.end.kind != WalkEndKind::NoSection || report.months.empty() || after == nullptr) return;
  emit.Add(context.LineOf(*after),
           text::Gap(Missing(report), report.months.back().key, text::AfterEndNotExported(context)),
           AboutEnd(context));
}

void CannotStep(const RuleContext& context, Emit& emit) {
  const WalkReport& report = context.report;
  if (report.end.kind != WalkEndKind::KeyCannotBeStepped) return;
  const std::optional<ScannedLine> startLine = context.StartLine();
  const ScannedSection* last = report.months.empty()
                                   ? nullptr
                                   : context.file.Counting(keys::MonthSectionName(report.months.back().key));
  const size_t line = report.months.size() == 1 && startLine.has_value() ? startLine->number
                      : last != nullptr                                  ? context.LineOf(*last)
                                                                         : 1;
  emit.Add(line, text::CannotStep(report.end.key, report.end.message, text::AfterEndNotReached(context)));
}

void ComesBack(const RuleContext& context, Emit& emit) {
  const WalkReport& report = context.report;
  if (report.end.kind != WalkEndKind::ComesBack) return;
  const ScannedSection* again = context.file.Counting(Missing(report));
  emit.Add(again != nullptr ? context.LineOf(*again) : 1,
           text::ComesBack(report.months.back().key, report.end.key, report.end.message));
}

}  // namespace orv::check::rules

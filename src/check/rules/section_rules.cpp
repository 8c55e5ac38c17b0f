// Sections the run reads otherwise than meant: repeated names, names close
// to those it asks for, months it never reaches.
#include "check/catalog.h"
#include "check/names.h"
#include "check/rules/checks.h"
#include "settings/keys.h"

namespace orv::check::rules {
namespace {

// The unreached sections of a kind that count (no later one of their name).
template <typename Each>
void ForUnreached(const RuleContext& context, UnreachedKind kind, Each each) {
  for (const UnreachedSection& unreached : context.report.unreached) {
    if (unreached.kind != kind) continue;
    const ScannedSection* section = context.file.Counting(unreached.name);
    if (section != nullptr && section->counts) each(unreached, *section);
  }
}

}  // namespace

void ShadowedSection(const RuleContext& context, Emit& emit) {
  for (const ScannedSection& section : context.file.sections) {
    if (section.counts) continue;
    const ScannedSection& counting = *context.file.Counting(section.name);
    emit.Add(context.LineOf(section), text::ShadowedSection(section.name, context.LineOf(counting)));
  }
}

void RepeatedSectionCounts(const RuleContext& context, Emit& emit) {
  for (size_t i = 0; i < context.file.sections.size(); ++i) {
    const ScannedSection& section = context.file.sections[i];
    if (section.counts && section.first != i)
      emit.Add(
          context.LineOf(section),
          text::RepeatedSectionCounts(section.name, context.LineOf(context.file.sections[section.first])));
  }
}

namespace {

template <typename Each>
void ForLikeStart(const RuleContext& context, Each each) {
  for (const ScannedSection& section : context.file.sections) {
    if (!section.counts || SameName(section.name, keys::kStartSection) ||
        !SimilarName(section.name, keys::kStartSection) || keys::HasMonthPrefix(section.name))
      continue;
    each(section);
  }
}

}  // namespace

void LikeStartBeside(const RuleContext& context, Emit& emit) {
  if (context.Start() == nullptr) return;
  ForLikeStart(context, [&](const ScannedSection& section) {
    emit.Add(context.LineOf(section), text::LikeStartBeside(section.name));
  });
}

void LikeStartMissing(const RuleContext& context, Emit& emit) {
  if (context.Start() != nullptr) return;
  ForLikeStart(context, [&](const ScannedSection& section) {
    emit.Add(context.LineOf(section), text::LikeStartMissing(section.name), {About(keys::kStartSection)});
  });
}

namespace {

void ForMonthNameBeside(const RuleContext& context, Emit& emit, bool withValues) {
  ForUnreached(context, UnreachedKind::NotAMonthName,
               [&](const UnreachedSection& unreached, const ScannedSection& section) {
                 const ScannedSection* meant =
                     unreached.meant.empty() ? nullptr : context.file.Counting(unreached.meant);
                 if (meant == nullptr || HoldsValues(context.file, section) != withValues) return;
                 emit.Add(context.LineOf(section),
                          text::NotMonthNameBeside(section.name, unreached.meant, context.LineOf(*meant)));
               });
}

}  // namespace

void NotMonthNameBeside(const RuleContext& context, Emit& emit) { ForMonthNameBeside(context, emit, true); }
void NotMonthNameBesideEmpty(const RuleContext& context, Emit& emit) {
  ForMonthNameBeside(context, emit, false);
}

void NotMonthName(const RuleContext& context, Emit& emit) {
  ForUnreached(context, UnreachedKind::NotAMonthName,
               [&](const UnreachedSection& unreached, const ScannedSection& section) {
                 if (!unreached.meant.empty() && context.file.Counting(unreached.meant) != nullptr) return;
                 if (NamesNoSuchMonth(section.name)) return;
                 const std::string ends =
                     unreached.meant.empty() ? std::string() : EndsForWantOf(context, unreached.meant);
                 emit.Add(context.LineOf(section), text::NotMonthName(section.name, unreached.meant, ends),
                          unreached.meant.empty() ? std::vector<std::string>()
                                                  : std::vector<std::string>{About(unreached.meant)});
               });
}

namespace {

void ForNotOnTheWay(const RuleContext& context, Emit& emit, bool withValues) {
  const std::string_view start = context.report.start.value_or(std::string_view());
  // Without a start month no month is on the way; that is named, as is a
  // start month whose form keeps the walk from any month.
  if ((context.report.months.empty() && start.empty()) || StartFormEndsWalk(context)) return;
  ForUnreached(context, UnreachedKind::NotOnTheWay,
               [&](const UnreachedSection&, const ScannedSection& section) {
                 if (HoldsValues(context.file, section) != withValues) return;
                 emit.Add(context.LineOf(section), text::NotOnTheWay(section.name, start));
               });
}

// The months before the start month, said once; values lost among them
// make it the error's, else the warning's.
void ForBeforeStart(const RuleContext& context, Emit& emit, bool withValues) {
  size_t count = 0;
  bool loses = false;
  const ScannedSection* first = nullptr;
  std::string_view earliest;
  ForUnreached(context, UnreachedKind::BeforeStart,
               [&](const UnreachedSection&, const ScannedSection& section) {
                 const std::string_view key = keys::MonthKeyOf(section.name);
                 if (count++ == 0) first = &section;
                 if (earliest.empty() || key < earliest) earliest = key;
                 loses |= HoldsValues(context.file, section);
               });
  if (count > 0 && loses == withValues)
    emit.Add(
        context.LineOf(*first),
        text::BeforeStart(first->name, count, context.report.start.value_or(std::string_view()), earliest));
}

}  // namespace

void NotOnTheWay(const RuleContext& context, Emit& emit) { ForNotOnTheWay(context, emit, true); }
void NotOnTheWayEmpty(const RuleContext& context, Emit& emit) { ForNotOnTheWay(context, emit, false); }
void BeforeStart(const RuleContext& context, Emit& emit) { ForBeforeStart(context, emit, true); }
void BeforeStartEmpty(const RuleContext& context, Emit& emit) { ForBeforeStart(context, emit, false); }

}  // namespace orv::check::rules

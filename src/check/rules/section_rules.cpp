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
  context.report.unreached.ForEach(
      context.file,
      [&](const UnreachedSection& unreached, const ScannedSection& section) {
        if (unreached.kind == kind && section.counts) each(unreached, section);
      },
      kind);
}

}  // namespace

void ShadowedSection(const RuleContext& context, Emit& emit) {
  for (const ScannedSection& section : context.file.sections) {
    if (section.counts) continue;
    const std::string_view name = context.file.NameOf(section);
    // A section that does not count has a later one of its name that does, so the lookup finds a
    // section and can be dereferenced.
    emit.Add(context.LineOf(section),
             text::ShadowedSection(name, context.LineOf(*context.file.Counting(name))));
  }
}

void RepeatedSectionCounts(const RuleContext& context, Emit& emit) {
  for (size_t i = 0; i < context.file.sections.size(); ++i) {
    const ScannedSection& section = context.file.sections[i];
    // The field first is the index of the earliest section of the same name, so it equals i when
    // the name is not repeated. With one name at indices 0, 2 and 5, only 5 passes and is reported
    // once, pointing back to 0, while ShadowedSection reports 0 and 2.
    if (section.counts && section.first != i)
      emit.Add(context.LineOf(section),
               text::RepeatedSectionCounts(context.file.NameOf(section),
                                           context.LineOf(context.file.sections[section.first])));
  }
}

namespace {

template <typename Each>
void ForLikeStart(const RuleContext& context, Each each) {
  for (const ScannedSection& section : context.file.sections) {
    if (!section.counts) continue;
    const std::string_view name = context.file.NameOf(section);
    // The start section's own name also has to be ruled out, since only names close to it are
    // wanted. Names with the month prefix are left to the rules on month sections, however similar
    // they look.
    if (SameName(name, keys::kStartSection) || !SimilarName(name, keys::kStartSection) ||
        keys::HasMonthPrefix(name))
      continue;
    each(section);
  }
}

}  // namespace

void LikeStartBeside(const RuleContext& context, Emit& emit) {
  if (context.Start() == nullptr) return;
  ForLikeStart(context, [&](const ScannedSection& section) {
    emit.Add(context.LineOf(section), text::LikeStartBeside(context.file.NameOf(section)));
  });
}

// The counterpart of LikeStartBeside, for a file without a start section; the test of Start()
// keeps the two from both reporting. Only this one is about the start section's name, so its
// findings can make others about that missing section redundant.
void LikeStartMissing(const RuleContext& context, Emit& emit) {
  if (context.Start() != nullptr) return;
  ForLikeStart(context, [&](const ScannedSection& section) {
    emit.Add(context.LineOf(section), text::LikeStartMissing(context.file.NameOf(section)),
             {About(keys::kStartSection)});
  });
}

namespace {

void ForMonthNameBeside(const RuleContext& context, Emit& emit, bool withValues) {
  ForUnreached(context, UnreachedKind::NotAMonthName,
               [&](const UnreachedSection& unreached, const ScannedSection& section) {
                 const std::string name = unreached.Meant();
                 // An empty name means that no month could be made out, and is not looked up.
                 // Without a counting section of the meant name nothing is reported here;
                 // NotMonthName takes that case.
                 const ScannedSection* meant = name.empty() ? nullptr : context.file.Counting(name);
                 if (meant == nullptr || HoldsValues(context.file, section) != withValues) return;
                 emit.Add(context.LineOf(section), text::NotMonthNameBeside(context.file.NameOf(section),
                                                                            name, context.LineOf(*meant)));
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
                 const std::string meant = unreached.Meant();
                 // Two cases are left to other rules: a meant month that has its own section goes
                 // to NotMonthNameBeside or its Empty twin, and a month that does not exist goes
                 // to the NoSuchMonth rules. Dropping either test would report the section twice.
                 if (!meant.empty() && context.file.Counting(meant) != nullptr) return;
                 if (NamesNoSuchMonth(context.file.NameOf(section))) return;
                 // The text on the export's end is filled only when the walk stopped for want of
                 // exactly this month, so the misspelt name is then shown as the reason.
                 const std::string ends = meant.empty() ? std::string() : EndsForWantOf(context, meant);
                 emit.Add(
                     context.LineOf(section), text::NotMonthName(context.file.NameOf(section), meant, ends),
                     meant.empty() ? std::vector<std::string>() : std::vector<std::string>{About(meant)});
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
                 emit.Add(context.LineOf(section), text::NotOnTheWay(context.file.NameOf(section), start));
               });
}

// The months before the start month, said once; values lost among them
// make it the error's, else the warning's.
void ForBeforeStart(const RuleContext& context, Emit& emit, bool withValues) {
  // One pass collects everything for a single finding. If sections 202303, 202301 and 202302 are
  // visited in that order, the finding stands at 202303, with a count of 3 and 202301 as the
  // earliest.
  size_t count = 0;
  bool loses = false;
  const ScannedSection* first = nullptr;
  std::string_view earliest;
  ForUnreached(context, UnreachedKind::BeforeStart,
               [&](const UnreachedSection&, const ScannedSection& section) {
                 const std::string_view key = keys::MonthKeyOf(context.file.NameOf(section));
                 if (count++ == 0) first = &section;
                 // Keys compare as text, which for JJJJMM is also the order of time.
                 if (earliest.empty() || key < earliest) earliest = key;
                 // One section with values is enough to set this for the whole group; it is never
                 // cleared again.
                 loses |= HoldsValues(context.file, section);
               });
  // Both rules make the same pass, but only the one whose withValues matches reports, so the group
  // is never named twice. The count is tested first because first is null when no section was
  // visited.
  if (count > 0 && loses == withValues)
    emit.Add(context.LineOf(*first),
             text::BeforeStart(context.file.NameOf(*first), count,
                               context.report.start.value_or(std::string_view()), earliest));
}

}  // namespace

void NotOnTheWay(const RuleContext& context, Emit& emit) { ForNotOnTheWay(context, emit, true); }
void NotOnTheWayEmpty(const RuleContext& context, Emit& emit) { ForNotOnTheWay(context, emit, false); }
void BeforeStart(const RuleContext& context, Emit& emit) { ForBeforeStart(context, emit, true); }
void BeforeStartEmpty(const RuleContext& context, Emit& emit) { ForBeforeStart(context, emit, false); }

}  // namespace orv::check::rules

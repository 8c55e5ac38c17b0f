// The two values of each month the walk visits, as the run reads them.
#include <algorithm>

#include "check/catalog.h"
#include "check/names.h"
#include "check/output.h"
#include "check/rules/checks.h"
#include "settings/keys.h"

namespace orv::check::rules {
namespace {

// Each value of a status of each month the walk visits, with its section.
// The findings are looked up again only for the values of that status.
template <typename Each>
void ForValues(const RuleContext& context, ValueStatus status, Each each) {
  const WalkedMonths& months = context.report.months;
  for (size_t i = 0; i < months.size(); ++i) {
    const ScannedSection* section = context.MonthSection(i);
    if (section == nullptr) continue;
    if (months.SumStatus(i) == status) each(*section, keys::kSum, months.Sum(i));
    if (months.ShareStatus(i) == status) each(*section, keys::kShare, *months.Share(i));
  }
}

// The sections whose keys the run reads, with those keys: [Startdaten]
// where Buchungsmonat is there, and the months of the walk.
template <typename Each>
void ForReadKeys(const RuleContext& context, Each each) {
  if (const ScannedSection* start = context.Start(); start != nullptr && context.StartLine().has_value())
    each(*start, keys::kStartMonth);
  for (size_t i = 0; i < context.report.months.size(); ++i) {
    const ScannedSection* section = context.MonthSection(i);
    if (section == nullptr) continue;
    each(*section, keys::kSum);
    each(*section, keys::kShare);
  }
}

// The keyed lines of a key in a section: the first and the last, and the
// place of the last broken header before the last, which explains the
// lines before it. Read from the text twice rather than held: a section
// may repeat a key millions of times.
struct Repeats {
  std::optional<ScannedLine> first, last;
  std::optional<size_t> brokenBeforeLast;

  // A line before the last that no broken header between it and the last
  // explains: such a broken header is named already.
  bool Unexplained(const RuleContext& context, const ScannedLine& line) const {
    return !brokenBeforeLast || *brokenBeforeLast <= context.file.OffsetOf(line);
  }
};

bool IsKeyedLineOf(const ScannedLine& line, std::string_view key) {
  return line.Kind() == ScannedLine::Keyed && SameName(line.Key(), key);
}

Repeats RepeatsOf(const RuleContext& context, const ScannedSection& section, std::string_view key) {
  Repeats repeats;
  std::optional<size_t> broken;
  for (const ScannedLine& line : context.file.Entries(section)) {
    if (line.Text().front() == '[') broken = context.file.OffsetOf(line);
    if (!IsKeyedLineOf(line, key)) continue;
    if (!repeats.first) repeats.first = line;
    repeats.last = line;
    repeats.brokenBeforeLast = broken;
  }
  return repeats;
}

// Calls each with every keyed line of a key before the last that is
// unexplained, in order.
template <typename Each>
void ForUnexplained(const RuleContext& context, const ScannedSection& section, std::string_view key,
                    const Repeats& repeats, Each each) {
  if (!repeats.first || repeats.first->data == repeats.last->data) return;
  for (const ScannedLine& line : context.file.Entries(section)) {
    if (line.data == repeats.last->data) return;
    if (IsKeyedLineOf(line, key) && repeats.Unexplained(context, line)) each(line);
  }
}

}  // namespace

std::string_view BareValue(std::string_view line, std::string_view key) {
  std::string_view rest = ini_text::Trim(line.substr(key.size()));
  if (!rest.empty() && rest.front() == ':') rest = ini_text::Trim(rest.substr(1));
  return rest;
}

void KeyTwice(const RuleContext& context, Emit& emit) {
  ForReadKeys(context, [&](const ScannedSection& section, std::string_view key) {
    const Repeats repeats = RepeatsOf(context, section, key);
    ForUnexplained(context, section, key, repeats, [&](const ScannedLine& line) {
      emit.Add(line.number,
               text::KeyTwice(key, context.file.NameOf(section), repeats.last->number, line.Value()));
    });
  });
}

void ThisValueCounts(const RuleContext& context, Emit& emit) {
  ForReadKeys(context, [&](const ScannedSection& section, std::string_view key) {
    const Repeats repeats = RepeatsOf(context, section, key);
    bool any = false;
    ForUnexplained(context, section, key, repeats, [&](const ScannedLine&) { any = true; });
    if (any) emit.Add(repeats.last->number, text::ThisValueCounts(key, repeats.first->number));
  });
}

void ValueMisspelt(const RuleContext& context, Emit& emit) {
  ForValues(context, ValueStatus::Missing,
            [&](const ScannedSection& section, std::string_view key, const ValueFinding& finding) {
              if (finding.similarKey.empty()) return;
              for (const ScannedLine& line : context.file.Entries(section)) {
                if (line.Kind() != ScannedLine::Keyed || line.Key() != finding.similarKey) continue;
                emit.Add(line.number, text::ValueMisspelt(key, line.Key(), line.Value()));
                return;
              }
            });
}

void ValueNoKey(const RuleContext& context, Emit& emit) {
  ForValues(context, ValueStatus::Missing,
            [&](const ScannedSection& section, std::string_view key, const ValueFinding& finding) {
              if (!finding.similarKey.empty()) {
                for (const ScannedLine& line : context.file.Entries(section)) {
                  if (line.Kind() == ScannedLine::Keyed && line.Key() == finding.similarKey)
                    return;  // misspelt
                }
              }
              size_t earlier = 0;
              for (const ScannedSection* other : context.Shadowed(context.file.NameOf(section))) {
                if (context.file.KeyedLine(*other, key).has_value()) {
                  earlier = context.LineOf(*other);
                  break;
                }
              }
              emit.Add(context.LineOf(section), text::ValueNoKey(context.file.NameOf(section), key, earlier));
            });
}

void ValueBare(const RuleContext& context, Emit& emit) {
  ForValues(context, ValueStatus::Bare,
            [&](const ScannedSection& section, std::string_view key, const ValueFinding& finding) {
              for (const ScannedLine& line : context.file.Entries(section)) {
                if (line.Kind() != ScannedLine::Bare || line.Text() != finding.text) continue;
                emit.Add(line.number, text::ValueBare(line.Text(), key, BareValue(line.Text(), key)));
                return;
              }
            });
}

void ValueEmpty(const RuleContext& context, Emit& emit) {
  ForValues(context, ValueStatus::Empty,
            [&](const ScannedSection& section, std::string_view key, const ValueFinding&) {
              if (const std::optional<ScannedLine> line = context.file.KeyedLine(section, key))
                emit.Add(line->number, text::ValueEmpty(key));
            });
}

void NotANumber(const RuleContext& context, Emit& emit) {
  ForValues(context, ValueStatus::NotANumber,
            [&](const ScannedSection& section, std::string_view key, const ValueFinding& finding) {
              // Values the locale's separator explains are told in one group (W020).
              if (InLocaleGroup(context.Locale(), finding)) return;
              const std::optional<ScannedLine> line = context.file.KeyedLine(section, key);
              if (!line) return;
              const ValueAdvice advice = AdviseValue(context, line->Value(), finding.diagnosis);
              emit.AddOfKind(advice.cause, line->number,
                             text::NotANumber(key, line->Value(), advice.cause, advice.advice));
            });
}

void TooLarge(const RuleContext& context, Emit& emit) {
  ForValues(context, ValueStatus::TooLarge,
            [&](const ScannedSection& section, std::string_view key, const ValueFinding&) {
              if (const std::optional<ScannedLine> line = context.file.KeyedLine(section, key))
                emit.Add(line->number, text::TooLarge(key, line->Value(), text::AfterEndNotReached(context)));
            });
}

void BareLine(const RuleContext& context, Emit& emit) {
  for (size_t i = 0; i < context.report.months.size(); ++i) {
    const ScannedSection* section = context.MonthSection(i);
    if (section == nullptr) continue;
    for (const ScannedLine& line : context.file.Entries(*section)) {
      if (line.Kind() != ScannedLine::Bare || line.Text().front() == '[') continue;
      // A bare line of a key the run reads is that value's finding.
      if (IsBareLineOf(line.Text(), keys::kSum) || IsBareLineOf(line.Text(), keys::kShare)) continue;
      emit.Add(line.number, text::BareLine(line.Text()));
    }
  }
}

}  // namespace orv::check::rules

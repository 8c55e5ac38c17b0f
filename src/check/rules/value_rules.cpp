// The two values of each month the walk visits, as the run reads them.
#include <algorithm>

#include "check/catalog.h"
#include "check/names.h"
#include "check/output.h"
#include "check/rules/checks.h"
#include "settings/keys.h"

namespace orv::check::rules {
namespace {

// Each value of each month the walk visits, with its section.
template <typename Each>
void ForValues(const RuleContext& context, Each each) {
  for (size_t i = 0; i < context.report.months.size(); ++i) {
    const MonthFindings& month = context.report.months[i];
    const ScannedSection* section = context.MonthSection(i);
    if (section == nullptr) continue;
    each(*section, keys::kSum, month.sum);
    if (month.share) each(*section, keys::kShare, *month.share);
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

// The keyed lines of a key in a section, unless a broken header between
// the first and the last explains them: that is named already.
std::vector<ScannedLine> Repeated(const RuleContext& context, const ScannedSection& section,
                                  std::string_view key) {
  std::vector<ScannedLine> keyed;
  for (const ScannedLine& line : context.file.Entries(section)) {
    if (line.Kind() == ScannedLine::Keyed && SameName(line.Key(), key)) keyed.push_back(line);
  }
  if (keyed.size() < 2) return {};
  const std::vector<size_t>& broken = context.BrokenHeaders();
  const auto at = [&](const ScannedLine& line) { return context.file.OffsetOf(line); };
  std::vector<ScannedLine> unexplained;
  for (size_t k = 0; k + 1 < keyed.size(); ++k) {
    const bool explained = std::any_of(broken.begin(), broken.end(),
                                       [&](size_t b) { return b > at(keyed[k]) && b < at(keyed.back()); });
    if (!explained) unexplained.push_back(keyed[k]);
  }
  if (unexplained.empty()) return {};
  unexplained.push_back(keyed.back());
  unexplained.insert(unexplained.begin(), keyed.front());  // the first, for the note
  return unexplained;
}

}  // namespace

std::string_view BareValue(std::string_view line, std::string_view key) {
  std::string_view rest = ini_text::Trim(line.substr(key.size()));
  if (!rest.empty() && rest.front() == ':') rest = ini_text::Trim(rest.substr(1));
  return rest;
}

void KeyTwice(const RuleContext& context, Emit& emit) {
  ForReadKeys(context, [&](const ScannedSection& section, std::string_view key) {
    const std::vector<ScannedLine> repeated = Repeated(context, section, key);
    if (repeated.empty()) return;
    const ScannedLine& last = repeated.back();
    for (size_t k = 1; k + 1 < repeated.size(); ++k) {
      const ScannedLine& line = repeated[k];
      emit.Add(line.number, text::KeyTwice(key, context.file.NameOf(section), last.number, line.Value()));
    }
  });
}

void ThisValueCounts(const RuleContext& context, Emit& emit) {
  ForReadKeys(context, [&](const ScannedSection& section, std::string_view key) {
    const std::vector<ScannedLine> repeated = Repeated(context, section, key);
    if (repeated.empty()) return;
    emit.Add(repeated.back().number, text::ThisValueCounts(key, repeated.front().number));
  });
}

void ValueMisspelt(const RuleContext& context, Emit& emit) {
  ForValues(context, [&](const ScannedSection& section, std::string_view key, const ValueFinding& finding) {
    if (finding.status != ValueStatus::Missing || finding.similarKey.empty()) return;
    for (const ScannedLine& line : context.file.Entries(section)) {
      if (line.Kind() != ScannedLine::Keyed || line.Key() != finding.similarKey) continue;
      emit.Add(line.number, text::ValueMisspelt(key, line.Key(), line.Value()));
      return;
    }
  });
}

void ValueNoKey(const RuleContext& context, Emit& emit) {
  ForValues(context, [&](const ScannedSection& section, std::string_view key, const ValueFinding& finding) {
    if (finding.status != ValueStatus::Missing) return;
    if (!finding.similarKey.empty()) {
      for (const ScannedLine& line : context.file.Entries(section)) {
        if (line.Kind() == ScannedLine::Keyed && line.Key() == finding.similarKey) return;  // misspelt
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
  ForValues(context, [&](const ScannedSection& section, std::string_view key, const ValueFinding& finding) {
    if (finding.status != ValueStatus::Bare) return;
    for (const ScannedLine& line : context.file.Entries(section)) {
      if (line.Kind() != ScannedLine::Bare || line.Text() != finding.text) continue;
      emit.Add(line.number, text::ValueBare(line.Text(), key, BareValue(line.Text(), key)));
      return;
    }
  });
}

void ValueEmpty(const RuleContext& context, Emit& emit) {
  ForValues(context, [&](const ScannedSection& section, std::string_view key, const ValueFinding& finding) {
    if (finding.status != ValueStatus::Empty) return;
    if (const std::optional<ScannedLine> line = context.file.KeyedLine(section, key))
      emit.Add(line->number, text::ValueEmpty(key));
  });
}

void NotANumber(const RuleContext& context, Emit& emit) {
  ForValues(context, [&](const ScannedSection& section, std::string_view key, const ValueFinding& finding) {
    if (finding.status != ValueStatus::NotANumber) return;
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
  ForValues(context, [&](const ScannedSection& section, std::string_view key, const ValueFinding& finding) {
    if (finding.status != ValueStatus::TooLarge) return;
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

#include "check/fix.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

#include "check/amount_reading.h"
#include "check/catalog.h"
#include "check/scan.h"
#include "check/shown.h"
#include "settings/ini_text.h"
#include "settings/keys.h"
#include "settings/real_number.h"

namespace orv::check {
namespace {

struct Edit {
  size_t at, size;  // the bytes of the old text it replaces
  std::string bytes;
  Finding change;
  bool structural;  // it moves lines rather than mending a value
};

// The line end of the line whose trimmed text this is; for a last line
// without one, the file's first, or CR LF.
std::string_view LineEndAfter(std::string_view text, std::string_view line) {
  const size_t end = static_cast<size_t>(line.data() + line.size() - text.data());
  const size_t next = text.find_first_of("\r\n", end);
  std::string_view rest = next == std::string_view::npos ? text.substr(0, 0) : text.substr(next);
  if (rest.empty()) {
    const size_t first = text.find_first_of("\r\n");
    if (first == std::string_view::npos) return "\r\n";
    rest = text.substr(first);
  }
  return rest.substr(0, rest.size() >= 2 && rest[0] == '\r' && rest[1] == '\n' ? 2 : 1);
}

size_t Offset(std::string_view text, std::string_view part) {
  return static_cast<size_t>(part.data() - text.data());
}

// The values of the month sections that count, as the run would read
// them in this text: each that is no number and means one amount its form
// makes clear.
void ValueEdits(const RuleContext& context, std::string_view text, std::vector<Edit>& edits) {
  const ScannedFile file = ScanSettingsText(text);
  const LocaleCause& locale = context.Locale();
  // Where the locale is the cause, the file's amounts are meant with its
  // own separator, and values the locale alone explains stay as they are.
  const char separator = locale.likely ? locale.fileSeparator : context.separator;
  for (const ScannedSection& section : file.sections) {
    if (!section.counts || !keys::HasMonthPrefix(file.NameOf(section))) continue;
    for (const std::string_view key : {keys::kSum, keys::kShare}) {
      const std::optional<ScannedLine> line = file.KeyedLine(section, key);
      if (!line || line->Value().empty() || ParseRealNumber(line->Value(), context.separator)) continue;
      if (locale.likely && ParseRealNumber(line->Value(), locale.fileSeparator)) continue;
      const AmountReading reading = ReadAmount(line->Value(), separator, FileTextIsUtf8());
      if (!reading.Unambiguous() || (locale.likely && reading.Has(MarkKind::OtherSeparator))) continue;
      const std::string& amount = reading.amounts[0];
      edits.push_back(
          {Offset(text, line->Value()), line->Value().size(), amount,
           Finding{line->number, Severity::Note, "W005", text::FixedValue(key, line->Value(), amount), {}},
           false});
    }
  }
}

void StructuralEdits(const RuleContext& context, std::vector<Edit>& edits) {
  const std::string_view text = context.input.text;
  if (context.BomLine())
    edits.push_back(
        {0,
         3,
         {},
         Finding{1, Severity::Note, context.BomHidesHeader() ? "D011" : "D012", text::FixedBom(), {}},
         true});
  size_t added = 0;  // lines, by the moves before
  context.ForEachBrokenHeader([&](const ScannedLine& scanned) {
    const std::string_view lineText = scanned.Text();
    const size_t close = lineText.find(']');
    if (close == std::string_view::npos) return;
    const std::string_view rest = ini_text::Trim(lineText.substr(close + 1));
    if (rest.empty()) return;
    const size_t from = Offset(text, lineText) + close + 1;
    const size_t to = Offset(text, lineText) + lineText.size();
    edits.push_back({from, to - from, std::string(LineEndAfter(text, lineText)) + std::string(rest),
                     Finding{scanned.number + added++,
                             Severity::Note,
                             "A002",
                             text::FixedHeader(lineText.substr(0, close + 1), rest),
                             {}},
                     true});
  });
}

std::string Applied(std::string_view text, std::vector<Edit>& edits) {
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
  std::string out;
  out.reserve(text.size() + 16 * edits.size());
  size_t done = 0;
  for (const Edit& edit : edits) {
    out.append(text.substr(done, edit.at - done));
    out += edit.bytes;
    done = edit.at + edit.size;
  }
  out.append(text.substr(done));
  return out;
}

std::optional<double> Read(std::string_view text, char separator) {
  const std::optional<Extended> value = ParseRealNumber(text, separator);
  return value ? value->ToDouble() : std::nullopt;
}

// Whether every month the run walks in the old text is walked in the new
// one too, from the same start, and every value it reads there reads to
// the same double.
bool ReadsTheSame(const RuleContext& context, std::string_view fixed) {
  if (context.report.months.empty()) return true;
  const ScannedFile file = ScanSettingsText(fixed);
  const ScannedSection* start = file.Counting(keys::kStartSection);
  const std::optional<ScannedLine> startLine =
      start == nullptr ? std::nullopt : file.KeyedLine(*start, keys::kStartMonth);
  if (!startLine || !context.report.start || startLine->Value() != *context.report.start) return false;
  const auto same = [&](const ScannedSection& section, std::string_view key, const ValueFinding& before) {
    if (before.status != ValueStatus::Read) return true;
    const std::optional<ScannedLine> line = file.KeyedLine(section, key);
    if (!line) return false;
    const std::optional<double> old = Read(before.text, context.separator);
    const std::optional<double> now = Read(line->Value(), context.separator);
    return now && std::bit_cast<uint64_t>(*now) == std::bit_cast<uint64_t>(*old);
  };
  for (const MonthFindings& month : context.report.months) {
    const ScannedSection* section = file.Counting(keys::MonthSectionName(month.key));
    if (section == nullptr || file.Entries(*section).empty()) return false;
    if (!same(*section, keys::kSum, month.sum)) return false;
    if (month.share && !same(*section, keys::kShare, *month.share)) return false;
  }
  return true;
}

}  // namespace

FixedText FixSettingsText(const RuleContext& context) {
  const std::string_view text = context.input.text;
  if (context.Utf16()) return {std::string(text), {}};
  std::vector<Edit> moves, values;
  StructuralEdits(context, moves);
  std::string moved = Applied(text, moves);
  ValueEdits(context, moved, values);
  std::string fixed = Applied(moved, values);
  if (!ReadsTheSame(context, fixed)) {
    // Moving lines would change what the run reads of the months it reads
    // now; that is left to the user, whom the findings tell.
    moves.clear();
    values.clear();
    ValueEdits(context, text, values);
    fixed = Applied(text, values);
    if (!ReadsTheSame(context, fixed)) return {std::string(text), {}};
  }
  FixedText out{std::move(fixed), {}};
  for (std::vector<Edit>* edits : {&moves, &values}) {
    for (Edit& edit : *edits) out.changes.push_back(std::move(edit.change));
  }
  std::stable_sort(out.changes.begin(), out.changes.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return out;
}

}  // namespace orv::check

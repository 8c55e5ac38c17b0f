#include <algorithm>

#include "check/names.h"
#include "check/walk.h"
#include "settings/keys.h"

namespace orv::check {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The month section probably meant by a name that is none: "Monat 202305",
// "Monat_2023_05" or "Mnoat202305" mean Monat202305.
std::string MonthSectionMeant(std::string_view name) {
  std::string digits;
  for (char c : name) {
    if (IsDigit(c)) digits += c;
  }
  if (!IsRegularMonthKey(digits)) return {};
  return keys::MonthSectionName(digits);
}

bool LooksLikeMonthName(std::string_view name) {
  if (keys::HasMonthPrefix(name)) return true;
  // A misspelt prefix in front of the six digits of a month.
  const size_t digits = name.find_first_of("0123456789");
  if (digits == std::string_view::npos) return false;
  const std::string_view prefix = ini_text::Trim(name.substr(0, digits));
  return SimilarName(prefix, keys::kMonthPrefix) && !MonthSectionMeant(name).empty();
}

}  // namespace

std::string UnreachedSection::Meant() const {
  return kind == UnreachedKind::NotAMonthName ? MonthSectionMeant(name) : std::string();
}

UnreachedKinds UnreachedSections(const ScannedFile& file, const WalkReport& report) {
  // What the walk reaches; texts of the report and of the settings object.
  NameIndex reached(report.months.size() + 2);
  reached.Set(keys::kStartSection, 0);
  std::vector<std::string> monthNames;
  monthNames.reserve(report.months.size() + 1);
  for (size_t i = 0; i < report.months.size(); ++i)
    monthNames.push_back(keys::MonthSectionName(report.months.Key(i)));
  if (report.end.kind == WalkEndKind::SectionWithoutEntries)
    monthNames.push_back(keys::MonthSectionName(report.end.key));
  for (const std::string& name : monthNames) reached.Set(name, 0);

  const std::string_view start = report.start.value_or(std::string_view());
  const std::string_view end = report.end.key;
  UnreachedKinds unreached;
  unreached.kinds.reserve(file.sections.size());
  for (const ScannedSection& scanned : file.sections) {
    const std::string_view name = file.NameOf(scanned);
    UnreachedKind kind;
    if (!scanned.counts) {
      kind = UnreachedKind::Shadowed;
    } else if (reached.Find(name) != NameIndex::kNone) {
      unreached.kinds.push_back(UnreachedKinds::kReached);
      continue;
    } else if (const std::string_view key = keys::MonthKeyOf(name); IsRegularMonthKey(key)) {
      // Six-digit keys of regular months compare like the months they name.
      if (IsRegularMonthKey(start) && key < start)
        kind = UnreachedKind::BeforeStart;
      else if (IsRegularMonthKey(end) && key > end)
        kind = UnreachedKind::AfterEnd;
      else
        kind = UnreachedKind::NotOnTheWay;
    } else if (LooksLikeMonthName(name)) {
      kind = UnreachedKind::NotAMonthName;
    } else {
      kind = UnreachedKind::NoMonthSection;
    }
    unreached.kinds.push_back(static_cast<uint8_t>(kind));
  }
  return unreached;
}

}  // namespace orv::check

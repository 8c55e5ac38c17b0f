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

std::vector<UnreachedSection> UnreachedSections(const TMemIniFile& settings, const WalkReport& report) {
  const std::vector<std::string_view> names = settings.SectionNames();
  // What the walk reaches; texts of the report and of the settings object.
  NameIndex reached(report.months.size() + 2);
  reached.Set(keys::kStartSection, 0);
  std::vector<std::string> monthNames;
  monthNames.reserve(report.months.size() + 1);
  for (const MonthFindings& month : report.months) monthNames.push_back(keys::MonthSectionName(month.key));
  if (report.end.kind == WalkEndKind::SectionWithoutEntries)
    monthNames.push_back(keys::MonthSectionName(report.end.key));
  for (const std::string& name : monthNames) reached.Set(name, 0);
  // Whether a later section of the same name follows, from the end back.
  std::vector<bool> shadowed(names.size());
  NameIndex later;
  for (size_t i = names.size(); i-- > 0;) shadowed[i] = later.Set(names[i], 0) != NameIndex::kNone;

  const std::string_view start = report.start.value_or(std::string_view());
  const std::string_view end = report.end.key;
  std::vector<UnreachedSection> unreached;
  for (size_t i = 0; i < names.size(); ++i) {
    UnreachedSection section;
    section.name = names[i];
    if (shadowed[i]) {
      section.kind = UnreachedKind::Shadowed;
    } else if (reached.Find(names[i]) != NameIndex::kNone) {
      continue;
    } else if (const std::string_view key = keys::MonthKeyOf(names[i]); IsRegularMonthKey(key)) {
      // Six-digit keys of regular months compare like the months they name.
      if (IsRegularMonthKey(start) && key < start)
        section.kind = UnreachedKind::BeforeStart;
      else if (IsRegularMonthKey(end) && key > end)
        section.kind = UnreachedKind::AfterEnd;
      else
        section.kind = UnreachedKind::NotOnTheWay;
    } else if (LooksLikeMonthName(names[i])) {
      section.kind = UnreachedKind::NotAMonthName;
      section.meant = MonthSectionMeant(names[i]);
    } else {
      section.kind = UnreachedKind::NoMonthSection;
    }
    unreached.push_back(std::move(section));
  }
  return unreached;
}

}  // namespace orv::check

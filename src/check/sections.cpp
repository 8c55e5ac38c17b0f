#include <unordered_map>
#include <unordered_set>

#include "check/names.h"
#include "check/walk.h"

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
  return "Monat" + digits;
}

bool HasMonthPrefix(std::string_view name) {
  return name.size() >= 5 && SameName(name.substr(0, 5), "Monat");
}

// The key of a month section's name; empty for other names.
std::string_view MonthKeyOf(std::string_view name) {
  return HasMonthPrefix(name) ? name.substr(5) : std::string_view();
}

bool LooksLikeMonthName(std::string_view name) {
  if (HasMonthPrefix(name)) return true;
  // A misspelt prefix in front of the six digits of a month.
  const size_t digits = name.find_first_of("0123456789");
  if (digits == std::string_view::npos) return false;
  const std::string_view prefix = ini_text::Trim(name.substr(0, digits));
  return SimilarName(prefix, "Monat") && !MonthSectionMeant(name).empty();
}

}  // namespace

std::vector<UnreachedSection> UnreachedSections(const TMemIniFile& settings, const WalkReport& report) {
  std::unordered_set<std::string> reached = {CapitalForm("Startdaten")};
  for (const MonthFindings& month : report.months) reached.insert(CapitalForm("Monat" + month.key));
  if (report.end.kind == WalkEndKind::SectionWithoutEntries)
    reached.insert(CapitalForm("Monat" + report.end.key));

  const std::vector<std::string_view> names = settings.SectionNames();
  std::unordered_map<std::string, size_t> last;
  for (size_t i = 0; i < names.size(); ++i) last[CapitalForm(names[i])] = i;

  const std::string_view start = report.start.value_or(std::string_view());
  const std::string_view end = report.end.key;
  std::vector<UnreachedSection> unreached;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string capitals = CapitalForm(names[i]);
    UnreachedSection section;
    section.name = names[i];
    if (last[capitals] != i) {
      section.kind = UnreachedKind::Shadowed;
    } else if (reached.count(capitals) != 0) {
      continue;
    } else if (const std::string_view key = MonthKeyOf(names[i]); IsRegularMonthKey(key)) {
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

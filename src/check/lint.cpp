#include "check/lint.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "check/catalog.h"
#include "check/rules/table.h"
#include "check/shown.h"
#include "settings/ini_lines.h"
#include "settings/ini_text.h"
#include "settings/keys.h"

namespace orv::check {
namespace {

class Collect : public Emit {
 public:
  Collect(const Rule& rule, std::vector<Finding>& out) : rule_(rule), out_(out) {}
  void Add(size_t line, std::string message, std::vector<std::string> about) override {
    out_.push_back({line, rule_.severity, rule_.code, std::move(message), std::move(about)});
  }

 private:
  const Rule& rule_;
  std::vector<Finding>& out_;
};

// The codes a rule's findings make redundant.
std::vector<std::string_view> CodesIn(std::string_view list) {
  std::vector<std::string_view> codes;
  while (!list.empty()) {
    const size_t blank = list.find(' ');
    if (blank != 0) codes.push_back(list.substr(0, blank));
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
  return codes;
}

// Drops the findings that others make redundant; what makes a finding
// redundant is told by the findings made, dropped or not.
void DropRedundant(std::span<const Rule> rules, std::vector<std::vector<Finding>>& found) {
  std::vector<std::vector<Finding>> kept = found;
  for (size_t a = 0; a < rules.size(); ++a) {
    if (found[a].empty()) continue;
    std::unordered_set<std::string> about;
    for (const Finding& finding : found[a]) about.insert(finding.about.begin(), finding.about.end());
    for (const std::string_view code : CodesIn(rules[a].makesRedundant)) {
      for (size_t b = 0; b < rules.size(); ++b) {
        if (b == a || (code != "*" && rules[b].code != code)) continue;
        std::erase_if(kept[b], [&](const Finding& finding) {
          if (std::find(finding.about.begin(), finding.about.end(), kAboutBeside) != finding.about.end())
            return false;
          return code == "*" || std::any_of(finding.about.begin(), finding.about.end(),
                                            [&](const std::string& name) { return about.count(name) != 0; });
        });
      }
    }
  }
  found = std::move(kept);
}

}  // namespace

std::vector<Finding> Diagnose(const CheckInput& input) {
  const RuleContext context(input);
  if (!context.Utf16()) {
    const bool bom = input.text.substr(0, 3) == "\xEF\xBB\xBF";
    const std::string_view body = ini_text::UpToFirstZero(input.text).substr(bom ? 3 : 0);
    ShowFileTextAsUtf8(bom || FirstUtf8Sequence(body) != std::string_view::npos);
  }
  const std::span<const Rule> rules = Rules();
  std::vector<std::vector<Finding>> found(rules.size());
  for (size_t i = 0; i < rules.size(); ++i) {
    Collect collect(rules[i], found[i]);
    rules[i].check(context, collect);
  }
  DropRedundant(rules, found);
  std::vector<Finding> out;
  for (std::vector<Finding>& findings : found)
    std::move(findings.begin(), findings.end(), std::back_inserter(out));
  std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.severity < b.severity;
  });
  return out;
}

std::string FormatFinding(std::string_view fileName, const Finding& finding) {
  std::string line(fileName);
  if (finding.line != 0) line += ":" + text::Number(finding.line);
  return line + ": " + text::SeverityWord(finding.severity) + " " + std::string(finding.code) + ": " +
         finding.message + "\n";
}

std::string SummaryLine(const WalkReport& report) { return text::SummaryLine(report); }

size_t ValueLine(const ScannedFile& file, std::string_view monthKey, std::string_view key,
                 const ValueFinding& finding) {
  const ScannedSection* section = file.Counting(keys::MonthSectionName(monthKey));
  if (section == nullptr) return 0;
  if (const ScannedLine* line = file.KeyedLine(*section, key)) return line->number;
  for (const size_t i : section->entries) {
    const ScannedLine& line = file.lines[i];
    if (finding.status == ValueStatus::Bare && line.kind == ScannedLine::Bare && line.text == finding.text)
      return line.number;
    if (!finding.similarKey.empty() && line.kind == ScannedLine::Keyed && line.key == finding.similarKey)
      return line.number;
  }
  return file.LineNumber(*section);
}

}  // namespace orv::check

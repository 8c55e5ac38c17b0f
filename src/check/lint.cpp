#include "check/lint.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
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

// A rule's findings beyond these many are told in one finding that counts
// them, unless every finding is asked for.
constexpr size_t kListedPerRule = 3;
// Kinds of one rule grouped apart; more are counted together.
constexpr size_t kKindsPerRule = 12;
// What a rule's findings are about is held up to these many names; past
// them, as in a file of a million broken headers, the rule is asked again
// for each name in question.
constexpr size_t kAboutHeld = 4096;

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

bool MakesAllRedundant(const Rule& rule) { return rule.makesRedundant == "*"; }

// The rules in an order in which each runs after those whose findings can
// make its own redundant, the table's order where nothing decides; and for
// each rule, those rules.
struct Plan {
  std::vector<size_t> order;
  std::vector<std::vector<size_t>> redundantBy;
};

Plan PlanOf(std::span<const Rule> rules) {
  Plan plan;
  plan.redundantBy.resize(rules.size());
  for (size_t a = 0; a < rules.size(); ++a) {
    for (const std::string_view code : CodesIn(rules[a].makesRedundant)) {
      for (size_t b = 0; b < rules.size(); ++b) {
        if (b != a && rules[b].code == code) plan.redundantBy[b].push_back(a);
      }
    }
  }
  std::vector<bool> placed(rules.size(), false);
  for (size_t i = 0; i < rules.size(); ++i) {
    if (MakesAllRedundant(rules[i])) {
      plan.order.push_back(i);
      placed[i] = true;
    }
  }
  while (plan.order.size() < rules.size()) {
    const size_t before = plan.order.size();
    for (size_t b = 0; b < rules.size(); ++b) {
      if (placed[b] || !std::all_of(plan.redundantBy[b].begin(), plan.redundantBy[b].end(),
                                    [&](size_t a) { return placed[a]; }))
        continue;
      plan.order.push_back(b);
      placed[b] = true;
    }
    if (plan.order.size() == before) std::abort();  // a cycle in the table; its test names it
  }
  return plan;
}

const Plan& TablePlan() {
  static const Plan plan = PlanOf(Rules());
  return plan;
}

// The findings of one kind of a rule: the first few, and how many more, up
// to which line.
struct KindFindings {
  std::string kind;
  std::vector<Finding> listed;
  size_t more = 0;
  size_t lastLine = 0;
};

// The findings of one rule, by kind (most rules have one); what they are
// about, for the rules they make redundant.
struct RuleFindings {
  std::vector<KindFindings> kinds;
  std::unordered_set<std::string> about;
  bool aboutFull = false;  // past kAboutHeld names
  bool any = false;

  void KeepAbout(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (about.size() < kAboutHeld)
        about.insert(name);
      else if (about.count(name) == 0)
        aboutFull = true;
    }
  }
  bool About(const RuleContext& context, const Rule& rule, const std::string& name) const;

  // Past a few kinds, as in a file whose every value has a text of its own
  // behind the number, the rest share one group that says they differ.
  KindFindings& Of(std::string_view kind) {
    for (KindFindings& known : kinds) {
      if (known.kind == kind) return known;
    }
    if (kinds.size() == kKindsPerRule) {
      if (!others) others = std::make_unique<KindFindings>();
      return *others;
    }
    kinds.push_back({std::string(kind), {}, 0, 0});
    return kinds.back();
  }
  std::unique_ptr<KindFindings> others;
};

// Whether a finding of the rule is about the name: asked of the rule again
// once more names than are held.
class AskAbout : public Emit {
 public:
  explicit AskAbout(const std::string& name) : name_(name) {}
  void AddOfKind(std::string_view, size_t, std::string, std::vector<std::string> about) override {
    found = found || std::find(about.begin(), about.end(), name_) != about.end();
  }
  bool found = false;

 private:
  const std::string& name_;
};

bool RuleFindings::About(const RuleContext& context, const Rule& rule, const std::string& name) const {
  if (about.count(name) != 0) return true;
  if (!aboutFull) return false;
  AskAbout ask(name);
  rule.check(context, ask);
  return ask.found;
}

struct RedundantBy {
  const Rule* rule;
  const RuleFindings* findings;
};

class Collect : public Emit {
 public:
  Collect(const RuleContext& context, const Rule& rule, bool listAll, bool keepsAbout,
          const std::vector<RedundantBy>& redundantBy, RuleFindings& out)
      : context_(context),
        rule_(rule),
        listAll_(listAll),
        keepsAbout_(keepsAbout),
        redundantBy_(redundantBy),
        out_(out) {}

  void AddOfKind(std::string_view kind, size_t line, std::string message,
                 std::vector<std::string> about) override {
    // What a finding is about counts even where the finding itself is
    // redundant: it still names the cause.
    if (keepsAbout_) out_.KeepAbout(about);
    if (Redundant(about)) return;
    out_.any = true;
    KindFindings& of = out_.Of(kind);
    of.lastLine = std::max(of.lastLine, line);
    if (listAll_ || of.listed.size() < kListedPerRule)
      of.listed.push_back({line, rule_.severity, rule_.code, std::move(message), std::move(about)});
    else
      ++of.more;
  }

 private:
  bool Redundant(const std::vector<std::string>& about) const {
    for (const RedundantBy& other : redundantBy_) {
      for (const std::string& name : about) {
        if (other.findings->About(context_, *other.rule, name)) return true;
      }
    }
    return false;
  }

  const RuleContext& context_;
  const Rule& rule_;
  const bool listAll_, keepsAbout_;
  const std::vector<RedundantBy>& redundantBy_;
  RuleFindings& out_;
};

// One finding for each kind of a rule that found more than a few: the
// first, counting the others and naming the last line; all of them in one
// list.
std::vector<Finding> Grouped(const Rule& rule, RuleFindings& findings) {
  std::vector<Finding> out;
  const auto group = [&](KindFindings& of, bool sameKind) {
    if (of.more != 0) {
      Finding& first = of.listed.front();
      const size_t others = of.listed.size() - 1 + of.more;
      first.message = sameKind ? text::AndMoreOfTheKind(first.message, others, rule.unit, of.lastLine)
                               : text::AndMoreOfOtherKinds(first.message, others, rule.unit, of.lastLine);
      of.listed.resize(1);
    }
    std::move(of.listed.begin(), of.listed.end(), std::back_inserter(out));
  };
  for (KindFindings& of : findings.kinds) group(of, true);
  if (findings.others) group(*findings.others, false);
  return out;
}

// Keeps only the findings on the folder around the file.
class CollectBeside : public Emit {
 public:
  CollectBeside(const Rule& rule, std::vector<Finding>& out) : rule_(rule), out_(out) {}
  void AddOfKind(std::string_view, size_t line, std::string message,
                 std::vector<std::string> about) override {
    if (std::find(about.begin(), about.end(), kAboutBeside) != about.end())
      out_.push_back({line, rule_.severity, rule_.code, std::move(message), std::move(about)});
  }

 private:
  const Rule& rule_;
  std::vector<Finding>& out_;
};

// The findings on what lies beside the file, such as a series file that
// cannot be created: no finding on the file's text makes them redundant.
void AddBeside(const RuleContext& context, std::span<const Rule> rules, std::vector<Finding>& out) {
  for (const Rule& rule : rules) {
    if (MakesAllRedundant(rule)) continue;
    CollectBeside collect(rule, out);
    rule.check(context, collect);
  }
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
  const Plan& plan = TablePlan();
  std::vector<RuleFindings> found(rules.size());
  std::vector<bool> keepsAbout(rules.size(), false);
  for (const std::vector<size_t>& by : plan.redundantBy) {
    for (const size_t a : by) keepsAbout[a] = true;
  }
  for (const size_t i : plan.order) {
    std::vector<RedundantBy> redundantBy;
    for (const size_t a : plan.redundantBy[i]) redundantBy.push_back({&rules[a], &found[a]});
    Collect collect(context, rules[i], input.listingAll, keepsAbout[i], redundantBy, found[i]);
    rules[i].check(context, collect);
    // A finding that makes every other redundant is the check's only one
    // on the file's text.
    if (MakesAllRedundant(rules[i]) && found[i].any) {
      std::vector<Finding> only = Grouped(rules[i], found[i]);
      AddBeside(context, rules, only);
      return only;
    }
  }
  std::vector<Finding> out;
  for (size_t i = 0; i < rules.size(); ++i) {
    std::vector<Finding> grouped = Grouped(rules[i], found[i]);
    std::move(grouped.begin(), grouped.end(), std::back_inserter(out));
  }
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

std::string SummaryLine(const WalkReport& report, char separator) {
  return text::SummaryLine(report, separator);
}

size_t ValueLine(const ScannedFile& file, std::string_view monthKey, std::string_view key,
                 const ValueFinding& finding) {
  const ScannedSection* section = file.Counting(keys::MonthSectionName(monthKey));
  if (section == nullptr) return 0;
  if (const std::optional<ScannedLine> line = file.KeyedLine(*section, key)) return line->number;
  for (const ScannedLine& line : file.Entries(*section)) {
    if (finding.status == ValueStatus::Bare && line.Kind() == ScannedLine::Bare &&
        line.Text() == finding.text)
      return line.number;
    if (!finding.similarKey.empty() && line.Kind() == ScannedLine::Keyed && line.Key() == finding.similarKey)
      return line.number;
  }
  return file.LineNumber(*section);
}

}  // namespace orv::check

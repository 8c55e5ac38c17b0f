#include "check/lint.h"

#include <algorithm>
#include <compare>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

#include "check/catalog.h"
#include "check/rules/plan.h"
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
// The listing of all findings holds these many bytes of them and a part of
// the text's size, and runs the rules again for the next ones.
constexpr size_t kListingBytes = 4 << 20;

// Where a finding stands in the listing of all: by line and severity, then
// in the table's order of the rules, by kind within a rule, and as found.
struct ListingKey {
  size_t line;
  Severity severity;
  size_t rule, kind, seq;
  auto operator<=>(const ListingKey&) const = default;
};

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
  std::optional<ListingKey> last;  // of the listing of all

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

// The next findings of the listing of all after those written, as many as
// take a budget of bytes; those beyond are left to the next run of the
// rules. A window that counts only holds none.
class Window {
 public:
  Window(std::optional<ListingKey> from, size_t budget, bool holds)
      : after(from), budget_(budget), holds_(holds) {}

  void Offer(const ListingKey& key, Finding finding) {
    error = error || finding.severity == Severity::Error;
    if (!holds_ || (after && key <= *after) || (limit_ && key >= *limit_)) return;
    finding.about.clear();
    bytes_ += BytesOf(finding);
    held.emplace(key, std::move(finding));
    while (bytes_ > budget_ && held.size() > 1) {
      const auto last = std::prev(held.end());
      bytes_ -= BytesOf(last->second);
      limit_ = last->first;
      held.erase(last);
    }
  }
  // Whether findings are left beyond those held.
  bool Truncated() const { return limit_.has_value(); }

  const std::optional<ListingKey> after;  // the last written
  std::map<ListingKey, Finding> held;
  bool error = false;

 private:
  static size_t BytesOf(const Finding& finding) { return sizeof(Finding) + 64 + finding.message.capacity(); }
  const size_t budget_;
  const bool holds_;
  size_t bytes_ = 0;
  std::optional<ListingKey> limit_;
};

class Collect : public Emit {
 public:
  Collect(const RuleContext& context, const Rule& rule, bool listAll, bool keepsAbout,
          const std::vector<RedundantBy>& redundantBy, RuleFindings& out, Window* window = nullptr,
          size_t index = 0)
      : context_(context),
        rule_(rule),
        window_(window),
        index_(index),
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
    // A finding that makes all others redundant is the listing's only one
    // and is written from the rule's own findings, never from a window.
    if (window_ != nullptr && !MakesAllRedundant(rule_)) {
      const size_t kindIndex =
          &of == out_.others.get() ? kKindsPerRule : static_cast<size_t>(&of - out_.kinds.data());
      const ListingKey key{line, rule_.severity, index_, kindIndex, seq_++};
      out_.last = std::max(out_.last.value_or(key), key);
      window_->Offer(key, {line, rule_.severity, rule_.code, std::move(message), std::move(about)});
      return;
    }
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
  Window* const window_;
  const size_t index_;
  size_t seq_ = 0;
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

// The file's texts are shown as UTF-8 where the file is written in it.
void ShowTextsAsTheFileIsWritten(const CheckInput& input, const RuleContext& context) {
  if (context.Utf16()) return;
  const bool bom = input.text.substr(0, 3) == "\xEF\xBB\xBF";
  const std::string_view body = ini_text::UpToFirstZero(input.text).substr(bom ? 3 : 0);
  ShowFileTextAsUtf8(bom || FirstUtf8Sequence(body) != std::string_view::npos);
}

// The rules whose findings' names other rules ask for.
std::vector<bool> KeepsAbout(const Plan& plan) {
  std::vector<bool> keepsAbout(plan.redundantBy.size(), false);
  for (const std::vector<size_t>& by : plan.redundantBy) {
    for (const size_t a : by) keepsAbout[a] = true;
  }
  return keepsAbout;
}

// Runs the rules in the plan's order, into the findings of each or into
// a window of the listing of all; true where a rule found what makes every
// other finding redundant.
bool RunRules(const RuleContext& context, std::vector<RuleFindings>& found, Window* window) {
  const std::span<const Rule> rules = Rules();
  const Plan& plan = TablePlan();
  const std::vector<bool> keepsAbout = KeepsAbout(plan);
  for (const size_t i : plan.order) {
    // Past the first run, a rule whose findings are written runs no more.
    if (window != nullptr && window->after && (!found[i].last || *found[i].last <= *window->after)) continue;
    std::vector<RedundantBy> redundantBy;
    for (const size_t a : plan.redundantBy[i]) redundantBy.push_back({&rules[a], &found[a]});
    Collect collect(context, rules[i], context.input.listingAll, keepsAbout[i], redundantBy, found[i], window,
                    i);
    rules[i].check(context, collect);
    if (MakesAllRedundant(rules[i]) && found[i].any) return true;
  }
  return false;
}

// A finding that makes every other redundant is the check's only one on
// the file's text.
std::vector<Finding> OnlyOnes(const RuleContext& context, std::vector<RuleFindings>& found) {
  const std::span<const Rule> rules = Rules();
  for (size_t i = 0; i < rules.size(); ++i) {
    if (!MakesAllRedundant(rules[i]) || !found[i].any) continue;
    std::vector<Finding> only = Grouped(rules[i], found[i]);
    AddBeside(context, rules, only);
    return only;
  }
  return {};
}

}  // namespace

std::vector<Finding> Diagnose(const CheckInput& input) {
  const RuleContext context(input);
  ShowTextsAsTheFileIsWritten(input, context);
  const std::span<const Rule> rules = Rules();
  std::vector<RuleFindings> found(rules.size());
  if (RunRules(context, found, nullptr)) return OnlyOnes(context, found);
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

bool ListFindings(const CheckInput& input, const std::function<void(const Finding&)>& each) {
  const RuleContext context(input);
  ShowTextsAsTheFileIsWritten(input, context);
  std::vector<RuleFindings> found(Rules().size());
  // Held at a time: a few MiB of findings and half the text's size more,
  // beside the settings object and the scan of the text.
  const size_t budget = kListingBytes + input.text.size() / 2;
  bool error = false;
  for (std::optional<ListingKey> after;;) {
    Window window(after, budget, static_cast<bool>(each));
    if (RunRules(context, found, &window)) {
      for (const Finding& finding : OnlyOnes(context, found)) {
        if (each) each(finding);
        error = error || finding.severity == Severity::Error;
      }
      return error;
    }
    for (const auto& [key, finding] : window.held) {
      each(finding);
      after = key;
    }
    // Past the first run, only rules with findings left to write run.
    error = error || window.error;
    if (!window.Truncated()) return error;
  }
}

bool WriteFindings(const CheckInput& input, std::string_view shownName, const Write& write) {
  if (input.listingAll) {
    std::function<void(const Finding&)> each;
    if (write) each = [&](const Finding& finding) { write(FormatFinding(shownName, finding)); };
    return ListFindings(input, each);
  }
  bool error = false;
  for (const Finding& finding : Diagnose(input)) {
    if (write) write(FormatFinding(shownName, finding));
    error = error || finding.severity == Severity::Error;
  }
  return error;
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

/*
 * Works out, once in the constructor, the facts that several rules share: the byte order mark,
 * whether any broken header exists, the counting section of each month walked and the earliest
 * section after the walk's end. The start section and shadowed sections are looked up in the file
 * at each call instead. The context keeps references and pointers into the input, its file and its
 * report, so all three must outlive it, and the file and report pointers must be set.
 */
#include "check/names.h"
#include "check/rules/rule.h"
#include "settings/ini_text.h"
#include "settings/keys.h"

namespace orv::check {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string About(std::string_view name) { return CapitalForm(name); }

RuleContext::RuleContext(const CheckInput& in)
    : input(in),
      file(*in.file),
      report(*in.report),
      separator(in.separator),
      locale_(FindLocaleCause(*in.report, *in.file, in.separator)) {
  utf16_ = StartsWith(in.text, "\xFF\xFE") || StartsWith(in.text, "\xFE\xFF");
  bomLine_ = StartsWith(in.text, "\xEF\xBB\xBF");
  if (bomLine_) {
    const std::string_view first = file.LineAt(0).Text();
    bomHeader_ = ini_text::KindOf(ini_text::Trim(first.substr(3))) == ini_text::LineKind::Header;
  }
  file.ForEachLine([&](const ScannedLine& line) {
    // Returning false stops the scan at the first broken header, so no later line can reset the
    // flag.
    anyBroken_ = IsBrokenHeader(line);
    return !anyBroken_;
  });
  months_.reserve(report.months.size());
  for (size_t i = 0; i < report.months.size(); ++i)
    months_.push_back(file.Counting(keys::MonthSectionName(report.months.Key(i))));
  report.unreached.ForEach(
      file,
      [&](const UnreachedSection& unreached, const ScannedSection& section) {
        if (unreached.kind != UnreachedKind::AfterEnd) return;
        // Keys compare as text; on a tie the section visited first stays.
        if (after_ == nullptr || keys::MonthKeyOf(unreached.name) < keys::MonthKeyOf(file.NameOf(*after_)))
          after_ = &section;
        ++afterCount_;
      },
      UnreachedKind::AfterEnd);
}

// The earlier sections of a name lie between the first of them and the one
// that counts, each of them keeping the first.
std::vector<const ScannedSection*> RuleContext::Shadowed(std::string_view name) const {
  std::vector<const ScannedSection*> sections;
  const ScannedSection* counting = file.Counting(name);
  if (counting == nullptr) return sections;
  // For sections A, B, A the counting one has index 2 and first 0: index 0 is taken, B is skipped
  // because its first is 1. A name used once gives an empty loop.
  for (size_t i = counting->first; i < file.IndexOf(*counting); ++i) {
    const ScannedSection& other = file.sections[i];
    if (!other.counts && other.first == counting->first) sections.push_back(&other);
  }
  return sections;
}

const ScannedSection* RuleContext::Start() const { return file.Counting(keys::kStartSection); }

std::optional<ScannedLine> RuleContext::StartLine() const {
  const ScannedSection* start = Start();
  return start == nullptr ? std::nullopt : file.KeyedLine(*start, keys::kStartMonth);
}

}  // namespace orv::check

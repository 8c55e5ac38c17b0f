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
  bomLine_ = StartsWith(in.text, "\xEF\xBB\xBF") && !file.lines.empty();
  if (bomLine_) {
    const std::string_view after = ini_text::Trim(file.lines[0].text.substr(3));
    bomHeader_ = ini_text::KindOf(after) == ini_text::LineKind::Header;
  }
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const ScannedLine& line = file.lines[i];
    if ((line.kind == ScannedLine::Keyed || line.kind == ScannedLine::Bare) && line.text.front() == '[')
      broken_.push_back(i);
  }
  for (size_t i = 0; i < file.sections.size(); ++i) {
    if (!file.sections[i].counts) shadowed_[file.sections[i].first].push_back(static_cast<uint32_t>(i));
  }
  for (const UnreachedSection& unreached : report.unreached) {
    if (unreached.kind != UnreachedKind::AfterEnd) continue;
    const ScannedSection* section = file.Counting(unreached.name);
    if (section == nullptr || !section->counts) continue;
    if (after_ == nullptr || keys::MonthKeyOf(section->name) < keys::MonthKeyOf(after_->name))
      after_ = section;
    ++afterCount_;
  }
}

std::vector<const ScannedSection*> RuleContext::Shadowed(std::string_view name) const {
  std::vector<const ScannedSection*> sections;
  const ScannedSection* counting = file.Counting(name);
  if (counting == nullptr) return sections;
  const auto found = shadowed_.find(counting->first);
  if (found == shadowed_.end()) return sections;
  for (const size_t i : found->second) sections.push_back(&file.sections[i]);
  return sections;
}

const ScannedSection* RuleContext::Start() const { return file.Counting(keys::kStartSection); }

const ScannedLine* RuleContext::StartLine() const {
  const ScannedSection* start = Start();
  return start == nullptr ? nullptr : file.KeyedLine(*start, keys::kStartMonth);
}

}  // namespace orv::check

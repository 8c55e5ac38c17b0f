#include "check/walk.h"

#include <algorithm>

#include "check/names.h"
#include "export/export_run.h"
#include "export/month_walk.h"
#include "failure/failure.h"
#include "settings/keys.h"

namespace orv::check {
namespace {

bool ReadsOn(ValueStatus status) { return status != ValueStatus::TooLarge; }

// The run's own read of a value too large for a double, for the failure it
// raises and its message.
std::exception_ptr OverflowOf(const TMemIniFile& settings, const std::string& section, std::string_view key,
                              std::string& message) {
  try {
    (void)settings.ReadReal(section, key, MissingValue);
  } catch (const EOverflow& failure) {
    message = failure.Message();
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

bool IsBareLineOf(std::string_view line, std::string_view key) {
  if (line.size() < key.size() || !SameName(line.substr(0, key.size()), key)) return false;
  if (line.size() == key.size()) return true;
  const char next = line[key.size()];
  return next == ' ' || next == '\t' || next == ':';
}

size_t WalkReport::ValuesRead() const {
  size_t read = 0;
  for (const MonthFindings& month : months) {
    read += month.sum.status == ValueStatus::Read;
    read += month.share && month.share->status == ValueStatus::Read;
  }
  return read;
}

size_t WalkReport::ValuesWalked() const {
  size_t walked = 0;
  for (const MonthFindings& month : months) walked += month.share ? 2 : 1;
  return walked;
}

ValueFinding LookUpValue(const TCustomIniFile& settings, std::string_view section, std::string_view key,
                         char separator) {
  if (const std::optional<std::string_view> value = settings.FindValue(section, key))
    return ClassifyValueText(*value, separator);
  ValueFinding finding;
  settings.ReadSectionLines(section).ForEach([&](std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      if (finding.status == ValueStatus::Missing && IsBareLineOf(line, key)) {
        finding.status = ValueStatus::Bare;
        finding.text = line;
      }
      return;
    }
    const std::string_view written = ini_text::Trim(line.substr(0, equals));
    if (finding.similarKey.empty() && SimilarName(written, key)) finding.similarKey = written;
  });
  if (finding.status == ValueStatus::Bare) finding.similarKey = {};
  return finding;
}

WalkReport WalkMonths(const TMemIniFile& settings, char separator) {
  WalkReport report;

  report.start = settings.FindValue(keys::kStartSection, keys::kStartMonth);
  std::string key(report.start.value_or(std::string_view()));
  for (MonthWalk walk(key);;) {
    const std::string& section = walk.Section();
    if (!settings.HasSection(section)) {
      // A header without entries, or none at all: asked once, at the end.
      const std::vector<std::string_view> names = settings.SectionNames();
      report.end.kind = std::any_of(names.begin(), names.end(),
                                    [&](std::string_view name) { return SameName(name, section); })
                            ? WalkEndKind::SectionWithoutEntries
                            : WalkEndKind::NoSection;
      report.end.key = key;
      break;
    }
    try {
      walk.Enter();
    } catch (const EConvertError& failure) {
      report.end = {WalkEndKind::ComesBack, key, failure.Message()};
      report.failure = std::current_exception();
      break;
    }
    MonthFindings& month = report.months.emplace_back();
    month.key = key;
    month.sum = LookUpValue(settings, section, keys::kSum, separator);
    if (ReadsOn(month.sum.status)) {
      month.share = LookUpValue(settings, section, keys::kShare, separator);
    }
    if (!ReadsOn(month.sum.status) || !ReadsOn(month.share->status)) {
      report.end = {WalkEndKind::Overflow, key, {}};
      report.failure =
          OverflowOf(settings, section, month.share ? keys::kShare : keys::kSum, report.end.message);
      break;
    }
    try {
      walk.Step();
    } catch (const EConvertError& failure) {
      report.end = {WalkEndKind::KeyCannotBeStepped, key, failure.Message()};
      report.failure = std::current_exception();
      break;
    }
  }
  report.unreached = UnreachedSections(settings, report);
  return report;
}

}  // namespace orv::check

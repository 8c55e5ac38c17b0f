/*
 * Walks the months the way the export run does, but writes no series; it records how each value
 * reads and why the walk ends. WalkMonths drives a MonthWalk, gets each value's status from
 * LookUpValue and stores it with the key in WalkedMonths. Sum, Share and operator[] repeat the
 * lookup for the details, so the settings object must outlive the report. An exception that would
 * end the run is caught and kept in the report.
 */
#include "check/walk.h"

#include <algorithm>
#include <cstring>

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
  // Making the read a second time yields the exception and message of ReadReal itself, so neither
  // has to be rebuilt here.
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
  // The key must end here: for a key "Abc", the lines "Abc 5" and "Abc:5" match while "Abcd 5"
  // does not.
  return next == ' ' || next == '\t' || next == ':';
}

std::string WalkedMonths::Key(size_t i) const {
  // The start key may have any length, so it stands apart and the key bytes of months_[0] stay
  // unused.
  if (i == 0) return first_;
  const Month& month = months_[i];
  if (month.keySize != kLongKey) return std::string(month.key, month.keySize);
  uint32_t at = 0;
  // For a long key the array holds an index into long_; it is copied out because a char array need
  // not be aligned for a uint32_t.
  std::memcpy(&at, month.key, sizeof at);
  return long_[at];
}

std::optional<ValueStatus> WalkedMonths::ShareStatus(size_t i) const {
  if (months_[i].share == kNoShare) return std::nullopt;
  return static_cast<ValueStatus>(months_[i].share);
}

ValueFinding WalkedMonths::Sum(size_t i) const {
  return LookUpValue(*settings_, keys::MonthSectionName(Key(i)), keys::kSum, separator_);
}

std::optional<ValueFinding> WalkedMonths::Share(size_t i) const {
  if (months_[i].share == kNoShare) return std::nullopt;
  return LookUpValue(*settings_, keys::MonthSectionName(Key(i)), keys::kShare, separator_);
}

MonthFindings WalkedMonths::operator[](size_t i) const {
  const std::string key = Key(i);
  const std::string section = keys::MonthSectionName(key);
  MonthFindings month{key, LookUpValue(*settings_, section, keys::kSum, separator_), std::nullopt};
  if (months_[i].share != kNoShare) month.share = LookUpValue(*settings_, section, keys::kShare, separator_);
  return month;
}

void WalkedMonths::Add(const std::string& key, ValueStatus sum, std::optional<ValueStatus> share) {
  Month month{{}, 0, static_cast<uint8_t>(sum), share ? static_cast<uint8_t>(*share) : kNoShare};
  if (months_.empty()) {
    first_ = key;
  } else if (key.size() <= sizeof month.key) {
    std::memcpy(month.key, key.data(), key.size());
    month.keySize = static_cast<uint8_t>(key.size());
  } else {
    const auto at = static_cast<uint32_t>(long_.size());
    long_.push_back(key);
    std::memcpy(month.key, &at, sizeof at);
    month.keySize = kLongKey;
  }
  months_.push_back(month);
}

size_t WalkReport::ValuesRead() const {
  size_t read = 0;
  for (size_t i = 0; i < months.size(); ++i) {
    read += months.SumStatus(i) == ValueStatus::Read;
    read += months.ShareStatus(i) == ValueStatus::Read;
  }
  return read;
}

size_t WalkReport::ValuesWalked() const {
  size_t walked = 0;
  for (size_t i = 0; i < months.size(); ++i) walked += months.ShareStatus(i) ? 2 : 1;
  return walked;
}

ValueFinding LookUpValue(const TCustomIniFile& settings, std::string_view section, std::string_view key,
                         char separator) {
  // An entry with this key settles the finding; the lines are searched only to explain why there
  // is none.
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
  // A bare line outranks a similar key, whichever came first, so a finding never carries both
  // explanations.
  if (finding.status == ValueStatus::Bare) finding.similarKey = {};
  return finding;
}

WalkReport WalkMonths(const TMemIniFile& settings, const ScannedFile& file, char separator) {
  WalkReport report;
  report.months.ReadFrom(settings, separator);

  report.start = settings.FindValue(keys::kStartSection, keys::kStartMonth);
  // MonthWalk steps this string in place, so key names the month being looked at throughout the
  // loop; without a start entry it begins empty.
  std::string key(report.start.value_or(std::string_view()));
  for (MonthWalk walk(key);;) {
    const std::string& section = walk.Section();
    if (!settings.HasSection(section)) {
      // A header without entries, or none at all.
      report.end.kind =
          file.Counting(section) != nullptr ? WalkEndKind::SectionWithoutEntries : WalkEndKind::NoSection;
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
    const ValueStatus sum = LookUpValue(settings, section, keys::kSum, separator).status;
    std::optional<ValueStatus> share;
    if (ReadsOn(sum)) share = LookUpValue(settings, section, keys::kShare, separator).status;
    report.months.Add(key, sum, share);
    // The month is already added, so the one that overflows is counted too. The share is
    // dereferenced only when the sum reads on, which is when it was set.
    if (!ReadsOn(sum) || !ReadsOn(*share)) {
      report.end = {WalkEndKind::Overflow, key, {}};
      // A share that was looked up means the sum read on, so the share is the one too large.
      report.failure = OverflowOf(settings, section, share ? keys::kShare : keys::kSum, report.end.message);
      break;
    }
    try {
      // A failed step raises before the key is replaced, so key still names the month that cannot
      // be stepped, such as "abcd01".
      walk.Step();
    } catch (const EConvertError& failure) {
      report.end = {WalkEndKind::KeyCannotBeStepped, key, failure.Message()};
      report.failure = std::current_exception();
      break;
    }
  }
  report.unreached = UnreachedSections(file, report);
  return report;
}

}  // namespace orv::check

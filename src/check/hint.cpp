#include <map>
#include <vector>

#include "check/amount_reading.h"
#include "check/names.h"
#include "check/output.h"
#include "check/shown.h"
#include "settings/keys.h"

namespace orv::check {
namespace {

bool IsUnread(const ValueFinding& finding) {
  return finding.status != ValueStatus::Read && finding.status != ValueStatus::TooLarge;
}

// Values not read for the same reason share a group; a hint names the
// reason of a group.
// 4.085 under a locale with the decimal comma: 4085 or 4,085.
bool EitherSeparator(const ValueFinding& finding, char separator) {
  return finding.diagnosis.cause == NotANumberCause::OtherSeparator &&
         ReadAmount(finding.text, separator, false).kind == AmountReading::Kind::Two;
}

std::string GroupOf(const ValueFinding& finding, std::string_view key, char separator) {
  switch (finding.status) {
    case ValueStatus::Missing:
      return "fehlt\t" + std::string(key) + "\t" + CapitalForm(finding.similarKey);
    case ValueStatus::NotANumber:
      switch (finding.diagnosis.cause) {
        case NotANumberCause::LeadingText:
        case NotANumberCause::TrailingText:
          return "zahl\t" + std::to_string(static_cast<int>(finding.diagnosis.cause)) + "\t" +
                 std::string(finding.diagnosis.detail);
        default:
          if (EitherSeparator(finding, separator)) return "zahl\tzwei";
          return "zahl\t" + std::to_string(static_cast<int>(finding.diagnosis.cause));
      }
    default:
      return std::to_string(static_cast<int>(finding.status));
  }
}

struct Unread {
  const ValueFinding* finding;
  std::string_view key;
};

std::string Sentence(const Unread& example, const std::string& values, char separator) {
  const ValueFinding& finding = *example.finding;
  const std::string key(example.key);
  switch (finding.status) {
    case ValueStatus::Missing:
      if (!finding.similarKey.empty())
        return values + " stehen unter dem Schl\xFCssel '" + Shown(finding.similarKey) + "' statt '" + key +
               "'";
      return values + " fehlen ganz: kein Schl\xFCssel '" + key + "'";
    case ValueStatus::Bare:
      return values + " stehen in Zeilen ohne \"=\"; ein Wert wird als " + key + "=Wert geschrieben";
    case ValueStatus::Empty:
      return values + " sind leer";
    default:
      break;
  }
  const Diagnosis& diagnosis = finding.diagnosis;
  if (EitherSeparator(finding, separator))
    return values + " k\xF6nnen mit '" + std::string(1, diagnosis.mark) +
           "' Tausender oder Dezimalstellen abtrennen; welcher Betrag gemeint ist, steht bei jedem Wert";
  switch (diagnosis.cause) {
    case NotANumberCause::OtherSeparator:
      return values + " w\xFCrden mit dem Dezimaltrennzeichen '" + std::string(1, diagnosis.mark) +
             "' gelesen; das Ihrer Sprachumgebung ist '" + std::string(1, separator) + "'";
    case NotANumberCause::ThousandsSeparator:
      return values + " haben ein Tausendertrennzeichen; Zahlen werden ohne geschrieben";
    case NotANumberCause::TrailingText:
      return values + " haben hinter der Zahl den Text '" + Shown(diagnosis.detail) +
             "'; hinter der Zahl darf nichts stehen";
    case NotANumberCause::LeadingText:
      return values + " haben vor der Zahl den Text '" + Shown(diagnosis.detail) +
             "'; vor der Zahl darf nichts stehen";
    default:
      return values + " sind keine Zahlen (" + CausePhrase(diagnosis, separator) + ")";
  }
}

}  // namespace

std::string FormatHint(const WalkReport& report, char separator) {
  std::vector<Unread> unread;
  for (const MonthFindings& month : report.months) {
    if (IsUnread(month.sum)) unread.push_back({&month.sum, keys::kSum});
    if (month.share && IsUnread(*month.share)) unread.push_back({&*month.share, keys::kShare});
  }
  std::map<std::string, size_t> counts;
  const Unread* most = nullptr;
  size_t mostCount = 0;
  for (const Unread& value : unread) {
    const size_t count = ++counts[GroupOf(*value.finding, value.key, separator)];
    if (count > mostCount) {
      mostCount = count;
      most = &value;
    }
  }
  // One cause explains most: more than half of the values not read, and at
  // least two of them.
  if (most == nullptr || mostCount < 2 || 2 * mostCount <= unread.size()) return {};
  const std::string total = std::to_string(unread.size());
  const std::string values = mostCount == unread.size()
                                 ? "alle " + total + " nicht gelesenen Werte"
                                 : std::to_string(mostCount) + " der " + total + " nicht gelesenen Werte";
  return "Hinweis: " + Sentence(*most, values, separator) + "\n";
}

}  // namespace orv::check

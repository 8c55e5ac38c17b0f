#include <optional>
#include <vector>

#include "check/amount_reading.h"
#include "check/names.h"
#include "check/output.h"
#include "check/shown.h"
#include "settings/keys.h"

namespace orv::check {
namespace {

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
  ValueFinding finding;
  std::string_view key;
};

std::string Sentence(const Unread& example, const std::string& values, char separator) {
  const ValueFinding& finding = example.finding;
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

// Calls look with each value of the walk that is not read, looked up again.
template <class Look>
void ForUnread(const WalkedMonths& months, Look look) {
  const auto isUnread = [](std::optional<ValueStatus> status) {
    return status && *status != ValueStatus::Read && *status != ValueStatus::TooLarge;
  };
  for (size_t i = 0; i < months.size(); ++i) {
    if (isUnread(months.SumStatus(i))) look(months.Sum(i), keys::kSum);
    if (isUnread(months.ShareStatus(i))) look(*months.Share(i), keys::kShare);
  }
}

}  // namespace

std::string FormatHint(const WalkReport& report, char separator) {
  // Only a group of more than half of the values can be told, so it is
  // found without a count for every group (of which each value may have
  // its own): the one group left after pairing off values of different
  // groups, then counted. The example is its last value.
  std::string candidate;
  size_t lead = 0;
  ForUnread(report.months, [&](const ValueFinding& finding, std::string_view key) {
    std::string group = GroupOf(finding, key, separator);
    if (lead == 0) {
      candidate = std::move(group);
      lead = 1;
    } else if (group == candidate) {
      ++lead;
    } else {
      --lead;
    }
  });
  std::optional<Unread> most;
  size_t mostCount = 0, unread = 0;
  ForUnread(report.months, [&](const ValueFinding& finding, std::string_view key) {
    ++unread;
    if (lead == 0 || GroupOf(finding, key, separator) != candidate) return;
    ++mostCount;
    most = Unread{finding, key};
  });
  // One cause explains most: more than half of the values not read, and at
  // least two of them.
  if (!most || mostCount < 2 || 2 * mostCount <= unread) return {};
  const std::string total = std::to_string(unread);
  const std::string values = mostCount == unread
                                 ? "alle " + total + " nicht gelesenen Werte"
                                 : std::to_string(mostCount) + " der " + total + " nicht gelesenen Werte";
  return "Hinweis: " + Sentence(*most, values, separator) + "\n";
}

}  // namespace orv::check

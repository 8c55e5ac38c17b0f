#include "check/lint.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "check/names.h"
#include "check/output.h"
#include "check/shown.h"
#include "check/start_findings.h"
#include "settings/ini_lines.h"
#include "settings/ini_text.h"
#include "settings/real_number.h"

namespace orv::check {
namespace {

constexpr size_t npos = std::string_view::npos;

std::string Q(std::string_view text) { return "'" + Shown(text) + "'"; }
std::string Sec(std::string_view name) { return "[" + Shown(name) + "]"; }
std::string N(size_t n) { return std::to_string(n); }
// " und 3 weitere Monatsabschnitte" after a first one; nothing for none.
std::string AndMore(size_t more) {
  if (more == 0) return {};
  return " und " + N(more) + (more == 1 ? " weiterer Monatsabschnitt" : " weitere Monatsabschnitte");
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::string Without(std::string_view text, std::string_view drop) {
  std::string kept;
  for (const char c : text) {
    if (drop.find(c) == npos) kept += c;
  }
  return kept;
}

std::string Replaced(std::string_view text, char from, char to) {
  std::string out(text);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

bool Reads(std::string_view text, char separator) { return ParseRealNumber(text, separator).has_value(); }

// The number the text of a value probably means, written so that the run
// reads it; none when that is not clear.
std::optional<std::string> NumberMeant(std::string_view text, const Diagnosis& diagnosis, char separator) {
  std::string meant;
  switch (diagnosis.cause) {
    case NotANumberCause::OtherSeparator:
      meant = Replaced(text, diagnosis.mark, separator);
      break;
    case NotANumberCause::ThousandsSeparator:
      meant = Without(text, std::string(1, diagnosis.mark));
      if (!Reads(meant, separator)) meant = Replaced(meant, OtherSeparatorOf(separator), separator);
      break;
    case NotANumberCause::BlankInside:
      meant = Without(text, " \t");
      break;
    case NotANumberCause::LeadingText:
    case NotANumberCause::TrailingText: {
      const size_t at = text.find(diagnosis.detail);
      if (at == npos) return std::nullopt;
      std::string rest(text);
      rest.erase(at, diagnosis.detail.size());
      meant = std::string(ini_text::Trim(rest));
      break;
    }
    default:
      return std::nullopt;
  }
  if (!Reads(meant, separator)) return std::nullopt;
  return meant;
}

std::string WhatToWrite(std::string_view text, const Diagnosis& diagnosis, char separator) {
  if (const std::optional<std::string> meant = NumberMeant(text, diagnosis, separator))
    return "schreiben Sie " + Shown(*meant) + " statt " + Shown(text);
  const std::string sep = std::string("'") + separator + "'";
  switch (diagnosis.cause) {
    case NotANumberCause::SecondSeparator:
      return "eine Zahl hat h\xF6"
             "chstens ein Dezimaltrennzeichen " +
             sep;
    case NotANumberCause::Hexadecimal:
      return "schreiben Sie die Zahl dezimal";
    case NotANumberCause::ExponentAbove4999:
    case NotANumberCause::BeyondExtendedRange:
      return "schreiben Sie einen kleineren Wert";
    default:
      return "schreiben Sie eine Zahl mit dem Dezimaltrennzeichen " + sep;
  }
}

// A few words on why a value is missing, for the summary.
std::string ReasonWords(const ValueFinding& finding) {
  switch (finding.status) {
    case ValueStatus::Missing:
      return finding.similarKey.empty() ? "Schl\xFCssel fehlt" : "Schl\xFCssel falsch geschrieben";
    case ValueStatus::Bare:
      return "ohne '='";
    case ValueStatus::Empty:
      return "leer";
    default:
      break;
  }
  switch (finding.diagnosis.cause) {
    case NotANumberCause::OtherSeparator:
      return "Dezimaltrennzeichen '" + std::string(1, finding.diagnosis.mark) + "'";
    case NotANumberCause::ThousandsSeparator:
      return "Tausendertrennzeichen";
    case NotANumberCause::LeadingText:
    case NotANumberCause::TrailingText:
      return "Text bei der Zahl";
    case NotANumberCause::BlankInside:
      return "Leerraum in der Zahl";
    default:
      return "keine Zahl";
  }
}

class Diagnoser {
 public:
  Diagnoser(std::string_view text, const ScannedFile& file, const WalkReport& report, char separator)
      : text_(text), file_(file), report_(report), separator_(separator) {}

  std::vector<Diagnostic> Run() {
    Encoding();
    if (!utf16_) {
      StartForm();
      AfterEnd();
      BrokenHeaders();
      BeforeFirstHeader();
      Sections();
      StartData();
      Months();
      End();
    }
    std::stable_sort(out_.begin(), out_.end(), [](const Diagnostic& a, const Diagnostic& b) {
      return a.line != b.line ? a.line < b.line : a.severity < b.severity;
    });
    return std::move(out_);
  }

 private:
  void Add(size_t line, Severity severity, std::string message) {
    out_.push_back({line, severity, std::move(message)});
  }
  size_t LineOf(const ScannedSection& section) const { return file_.LineNumber(section); }
  void Explain(std::string_view sectionName) { explained_.insert(CapitalForm(sectionName)); }
  bool Explained(std::string_view sectionName) const {
    return explained_.count(CapitalForm(sectionName)) != 0;
  }

  void Encoding() {
    if (StartsWith(text_, "\xFF\xFE") || StartsWith(text_, "\xFE\xFF")) {
      utf16_ = true;
      Add(1, Severity::Error,
          "die Datei ist in UTF-16 gespeichert, davon liest orvexport nichts: speichern Sie sie als ANSI "
          "(Windows-1252)");
      return;
    }
    const bool bom = StartsWith(text_, "\xEF\xBB\xBF");
    const std::string_view body = ini_text::UpToFirstZero(text_).substr(bom ? 3 : 0);
    const size_t first = FirstUtf8Sequence(body);
    ShowFileTextAsUtf8(first != npos || bom);
    if (bom && !file_.lines.empty()) {
      const std::string_view after = ini_text::Trim(file_.lines[0].text.substr(3));
      bomLine_ = true;
      if (ini_text::KindOf(after) == ini_text::LineKind::Header) {
        const std::string_view name = ini_text::Trim(after.substr(1, after.size() - 2));
        Explain(name);
        bomHeader_ = true;
        Add(1, Severity::Error,
            "vor " + Sec(name) +
                " steht eine UTF-8-Signatur (BOM), mit ihr ist die Zeile f\xFCr orvexport kein "
                "Abschnittskopf: speichern Sie die Datei ohne Signatur (als ANSI oder als UTF-8 ohne BOM)");
      } else {
        Add(1, Severity::Note,
            "die Datei beginnt mit einer UTF-8-Signatur (BOM); hier schadet sie nicht, vor einem "
            "Abschnittskopf "
            "machte sie ihn unlesbar: speichern Sie die Datei besser ohne Signatur");
      }
    }
    if (first == npos) return;
    const char* const at = body.data() + first;
    size_t line = 1;
    for (const ScannedLine& scanned : file_.lines) {
      if (scanned.text.data() + scanned.text.size() > at) {
        line = scanned.number;
        break;
      }
    }
    const auto lead = static_cast<unsigned char>(*at);
    const std::string_view sequence = body.substr(first, lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2);
    Add(line, Severity::Note,
        "die Datei ist in UTF-8 geschrieben, orvexport liest jedes Byte als ein Zeichen (Windows-1252): " +
            Q(sequence) + " ist f\xFCr ihn '" + std::string(sequence) +
            "'; speichern Sie die Datei als ANSI (Windows-1252), wenn Namen solche Zeichen enthalten");
  }

  // A start month not written JJJJMM explains why the walk finds none of
  // the months, which are then not named one by one.
  void StartForm() {
    std::optional<Diagnostic> finding = StartMonthFinding(file_, report_);
    if (!finding) return;
    startForm_ = finding->severity == Severity::Error;
    out_.push_back(std::move(*finding));
  }

  // A section that holds values and is not exported loses them.
  Severity LossOf(const ScannedSection& section) const {
    return HoldsValues(file_, section) ? Severity::Error : Severity::Warning;
  }

  // The month sections after the end of the walk, the first of them kept.
  void AfterEnd() {
    for (const UnreachedSection& unreached : report_.unreached) {
      const ScannedSection* section = file_.Counting(unreached.name);
      if (section == nullptr || !section->counts || unreached.kind != UnreachedKind::AfterEnd) continue;
      if (after_ == nullptr || section->name.substr(5) < after_->name.substr(5)) after_ = section;
      ++afterCount_;
    }
  }

  // What it means for the export that a section of that name is missing:
  // nothing when the walk does not end for want of it.
  std::string EndsFor(std::string_view name) const {
    if (report_.end.kind != WalkEndKind::NoSection || !SameName(name, "Monat" + report_.end.key)) return {};
    std::string text = report_.months.empty()
                           ? "; orvexport exportiert daher nichts"
                           : "; der Export endet daher nach " + Shown(report_.months.back().key);
    if (after_ != nullptr)
      text += ", " + Sec(after_->name) + AndMore(afterCount_ - 1) + " danach " +
              (afterCount_ > 1 ? "fehlen" : "fehlt") + " in den Reihen";
    return text;
  }

  // Lines that begin as a section header but are none.
  void BrokenHeaders() {
    for (size_t i = 0; i < file_.lines.size(); ++i) {
      const ScannedLine& line = file_.lines[i];
      if ((line.kind != ScannedLine::Keyed && line.kind != ScannedLine::Bare) || line.text.front() != '[')
        continue;
      const size_t close = line.text.find(']');
      const std::string_view name =
          ini_text::Trim(close == npos ? line.text.substr(1) : line.text.substr(1, close - 1));
      std::string message;
      if (close == npos) {
        message = "dem Abschnittskopf " + Q(line.text) + " fehlt ']', f\xFCr orvexport ist die Zeile keiner";
      } else {
        message = "hinter ']' steht " + Q(ini_text::Trim(line.text.substr(close + 1))) +
                  ", damit ist die Zeile f\xFCr orvexport kein Abschnittskopf";
      }
      if (line.section >= 0)
        message += " und ihre Eintr\xE4ge z\xE4hlen zu " +
                   Sec(file_.sections[static_cast<size_t>(line.section)].name);
      else
        message += " und ihre Eintr\xE4ge liest er nicht";
      message += EndsFor(name);
      if (close == npos)
        message += ": schreiben Sie [" + Shown(name) + "]";
      else
        message += ": der Abschnittskopf muss allein in seiner Zeile stehen, setzen Sie " +
                   Q(ini_text::Trim(line.text.substr(close + 1))) + " in eine eigene Zeile";
      Add(line.number, Severity::Error, std::move(message));
      Explain(name);
      broken_.push_back(i);
    }
  }

  void BeforeFirstHeader() {
    size_t first = 0, last = 0, count = 0;
    for (size_t i = 0; i < file_.lines.size(); ++i) {
      const ScannedLine& line = file_.lines[i];
      if (line.section >= 0) break;
      if (line.kind != ScannedLine::Keyed && line.kind != ScannedLine::Bare) continue;
      if (bomHeader_) break;  // the lines of the header the mark hides
      if ((i == 0 && bomLine_) || line.text.front() == '[') continue;
      if (count++ == 0) first = line.number;
      last = line.number;
    }
    if (count == 0) return;
    Add(first, Severity::Warning,
        count == 1
            ? std::string("die Zeile steht vor dem ersten Abschnittskopf, orvexport liest sie nicht: "
                          "setzen Sie sie unter den Abschnitt, zu dem sie geh\xF6rt")
            : N(count) + " Zeilen vor dem ersten Abschnittskopf (bis Zeile " + N(last) +
                  ") liest orvexport nicht: setzen Sie sie unter die Abschnitte, zu denen sie geh\xF6ren");
  }

  // The earlier sections of a name, which do not count.
  std::vector<const ScannedSection*> Shadowed(std::string_view name) const {
    std::vector<const ScannedSection*> sections;
    const auto found = shadowed_.find(CapitalForm(name));
    if (found == shadowed_.end()) return sections;
    for (const size_t i : found->second) sections.push_back(&file_.sections[i]);
    return sections;
  }

  void Sections() {
    std::unordered_map<std::string, size_t> firstOf;
    for (size_t i = 0; i < file_.sections.size(); ++i) {
      const ScannedSection& section = file_.sections[i];
      const std::string capitals = CapitalForm(section.name);
      firstOf.emplace(capitals, i);
      if (!section.counts) {
        shadowed_[capitals].push_back(i);
        const ScannedSection& counting = file_.sections[file_.counting.at(capitals)];
        Add(LineOf(section), Severity::Warning,
            Sec(section.name) + " steht noch einmal in Zeile " + N(LineOf(counting)) +
                "; nur der letzte Abschnitt eines Namens gilt, die Eintr\xE4ge hier liest orvexport nicht: "
                "f\xFChren Sie die Abschnitte zusammen");
      } else if (firstOf.at(capitals) != i) {
        Add(LineOf(section), Severity::Note,
            "hier steht " + Sec(section.name) + " noch einmal (zuerst in Zeile " +
                N(LineOf(file_.sections[firstOf.at(capitals)])) + "); dieser Abschnitt gilt");
      }
    }
    const bool hasStart = file_.Counting("Startdaten") != nullptr;
    for (const ScannedSection& section : file_.sections) {
      if (!section.counts || SameName(section.name, "Startdaten") || !SimilarName(section.name, "Startdaten"))
        continue;
      if (StartsWith(CapitalForm(section.name), "MONAT")) continue;
      nearStart_ |= !hasStart;
      Add(LineOf(section), hasStart ? Severity::Warning : Severity::Error,
          Sec(section.name) + " ist nicht [Startdaten]" +
              (hasStart ? std::string(", orvexport liest den Abschnitt nicht")
                        : std::string(
                              ", der Abschnitt mit dem Startmonat; ohne ihn exportiert orvexport nichts")) +
              ": schreiben Sie [Startdaten]");
    }
    const std::string start = Shown(report_.start.value_or(std::string_view()));
    size_t before = 0;
    bool beforeLoses = false;
    const ScannedSection* firstBefore = nullptr;
    std::string earliest;
    for (const UnreachedSection& unreached : report_.unreached) {
      const ScannedSection* section = file_.Counting(unreached.name);
      if (section == nullptr || !section->counts) continue;
      switch (unreached.kind) {
        case UnreachedKind::NotAMonthName:
          if (const std::string noSuchMonth = NoSuchMonthText(section->name); !noSuchMonth.empty()) {
            Add(LineOf(*section), LossOf(*section), noSuchMonth);
            break;
          }
          if (!unreached.meant.empty() && file_.Counting(unreached.meant) != nullptr) {
            // The month is there under its right name as well.
            Add(LineOf(*section), LossOf(*section),
                Sec(section->name) +
                    " ist kein Name der Form MonatJJJJMM, orvexport liest den Abschnitt nicht; " +
                    Sec(unreached.meant) + " steht in Zeile " + N(LineOf(*file_.Counting(unreached.meant))) +
                    ": f\xFChren Sie die Abschnitte zusammen");
            break;
          }
          if (!unreached.meant.empty()) Explain(unreached.meant);
          Add(LineOf(*section), Severity::Error,
              Sec(section->name) +
                  " ist kein Name der Form MonatJJJJMM, orvexport erreicht den Abschnitt nie" +
                  (unreached.meant.empty() ? std::string() : EndsFor(unreached.meant)) + ": " +
                  (unreached.meant.empty() ? std::string("schreiben Sie Jahr und Monat mit sechs Ziffern")
                                           : "schreiben Sie " + Sec(unreached.meant)));
          break;
        case UnreachedKind::NotOnTheWay:
          // Without a start month no month is on the way; that is named.
          if ((report_.months.empty() && start.empty()) || startForm_) break;
          Add(LineOf(*section), LossOf(*section),
              Sec(section->name) + " liegt auf keinem Schritt des Wegs ab dem Startmonat " + start +
                  ", orvexport exportiert den Abschnitt nicht");
          break;
        case UnreachedKind::BeforeStart: {
          const std::string key(section->name.substr(5));
          if (before++ == 0) firstBefore = section;
          beforeLoses |= HoldsValues(file_, *section);
          if (earliest.empty() || key < earliest) earliest = key;
          break;
        }
        default:
          break;
      }
    }
    if (before > 0) {
      Add(LineOf(*firstBefore), beforeLoses ? Severity::Error : Severity::Warning,
          Sec(firstBefore->name) +
              (before == 1
                   ? std::string(" liegt vor dem Startmonat ") + start + ", orvexport exportiert ihn nicht"
                   : AndMore(before - 1) + " liegen vor dem Startmonat " + start +
                         ", orvexport exportiert sie nicht") +
              ": ist Buchungsmonat=" + Shown(earliest) + " gemeint?");
    }
  }

  // Warnings for a key given twice in the section that counts; a broken
  // header between the lines is the cause, and is named already.
  void Duplicates(const ScannedSection& section, std::string_view key) {
    std::vector<size_t> keyed;
    for (const size_t i : section.entries) {
      if (file_.lines[i].kind == ScannedLine::Keyed && SameName(file_.lines[i].key, key)) keyed.push_back(i);
    }
    if (keyed.size() < 2) return;
    const ScannedLine& last = file_.lines[keyed.back()];
    bool any = false;
    for (size_t k = 0; k + 1 < keyed.size(); ++k) {
      const bool explained = std::any_of(broken_.begin(), broken_.end(),
                                         [&](size_t b) { return b > keyed[k] && b < keyed.back(); });
      if (explained) continue;
      const ScannedLine& line = file_.lines[keyed[k]];
      any = true;
      Add(line.number, Severity::Warning,
          std::string(key) + " steht in " + Sec(section.name) + " noch einmal in Zeile " + N(last.number) +
              "; nur der letzte Wert gilt, diesen (" + Q(line.value) +
              ") liest orvexport nicht: l\xF6schen Sie eine der Zeilen");
    }
    if (any)
      Add(last.number, Severity::Note,
          "dieser Wert von " + std::string(key) + " gilt (" + std::string(key) + " steht schon in Zeile " +
              N(file_.lines[keyed.front()].number) + ")");
  }

  // What follows a bare line's key: the value meant.
  static std::string_view BareValue(std::string_view line, std::string_view key) {
    std::string_view rest = ini_text::Trim(line.substr(key.size()));
    if (!rest.empty() && rest.front() == ':') rest = ini_text::Trim(rest.substr(1));
    return rest;
  }

  void StartData() {
    const ScannedSection* start = file_.Counting("Startdaten");
    if (start == nullptr) {
      startReported_ = true;
      if (!Explained("Startdaten") && !nearStart_)
        Add(1, Severity::Error,
            "die Datei hat keinen Abschnitt [Startdaten], orvexport sucht daher [Monat] und exportiert "
            "nichts: "
            "tragen Sie [Startdaten] mit Buchungsmonat=JJJJMM ein");
      return;
    }
    if (const ScannedLine* line = file_.KeyedLine(*start, "Buchungsmonat")) {
      Duplicates(*start, "Buchungsmonat");
      if (line->value.empty()) {
        startReported_ = true;
        Add(line->number, Severity::Error,
            "Buchungsmonat ist leer, orvexport sucht daher [Monat] und exportiert nichts: tragen Sie den "
            "ersten "
            "Monat ein, etwa Buchungsmonat=202301");
      }
      return;
    }
    startReported_ = true;
    for (const size_t i : start->entries) {
      const ScannedLine& line = file_.lines[i];
      if (line.kind == ScannedLine::Bare && IsBareLineOf(line.text, "Buchungsmonat")) {
        Add(line.number, Severity::Error,
            Q(line.text) +
                " hat kein '=', orvexport liest den Startmonat nicht: schreiben Sie Buchungsmonat=" +
                Shown(BareValue(line.text, "Buchungsmonat")));
        return;
      }
      if (line.kind == ScannedLine::Keyed && SimilarName(line.key, "Buchungsmonat")) {
        Add(line.number, Severity::Error,
            "der Schl\xFCssel hei\xDFt Buchungsmonat, nicht " + Q(line.key) +
                ", orvexport liest den Startmonat nicht: schreiben Sie Buchungsmonat=" + Shown(line.value));
        return;
      }
    }
    Add(LineOf(*start), Severity::Error,
        "[Startdaten] hat keinen Schl\xFCssel Buchungsmonat, orvexport sucht daher [Monat] und exportiert "
        "nichts: "
        "tragen Sie Buchungsmonat=JJJJMM ein");
  }

  std::string AfterEndText() const {
    if (after_ == nullptr) return {};
    return "; " + Sec(after_->name) + AndMore(afterCount_ - 1) + " danach erreicht er nicht";
  }

  void Value(const ScannedSection& section, std::string_view key, const ValueFinding& finding) {
    const std::string name(key);
    switch (finding.status) {
      case ValueStatus::Read:
        return;
      case ValueStatus::Missing: {
        if (!finding.similarKey.empty()) {
          for (const size_t i : section.entries) {
            const ScannedLine& line = file_.lines[i];
            if (line.kind != ScannedLine::Keyed || line.key != finding.similarKey) continue;
            Add(line.number, Severity::Error,
                "der Schl\xFCssel hei\xDFt " + name + ", nicht " + Q(line.key) +
                    ", orvexport liest den Wert nicht: schreiben Sie " + name + "=" + Shown(line.value));
            return;
          }
        }
        std::string earlier;
        for (const ScannedSection* other : Shadowed(section.name)) {
          if (file_.KeyedLine(*other, key) != nullptr) {
            earlier = " (" + name + " steht nur im fr\xFCheren Abschnitt in Zeile " + N(LineOf(*other)) +
                      ", der nicht gilt)";
            break;
          }
        }
        Add(LineOf(section), Severity::Error,
            Sec(section.name) + " hat keinen Schl\xFCssel " + name + earlier +
                ", der Monat geht mit -2147483648 in die Reihe ein: tragen Sie " + name + "=... ein");
        return;
      }
      case ValueStatus::Bare:
        for (const size_t i : section.entries) {
          const ScannedLine& line = file_.lines[i];
          if (line.kind != ScannedLine::Bare || line.text != finding.text) continue;
          Add(line.number, Severity::Error,
              Q(line.text) + " hat kein '=', orvexport liest den Wert nicht: schreiben Sie " + name + "=" +
                  Shown(BareValue(line.text, key)));
          return;
        }
        return;
      default:
        break;
    }
    const ScannedLine* line = file_.KeyedLine(section, key);
    if (line == nullptr) return;
    switch (finding.status) {
      case ValueStatus::Empty:
        Add(line->number, Severity::Error,
            name + " ist leer, der Monat geht mit -2147483648 in die Reihe ein: tragen Sie einen Wert ein");
        return;
      case ValueStatus::NotANumber:
        Add(line->number, Severity::Error,
            name + "=" + Shown(line->value) + " ist f\xFCr orvexport keine Zahl (" +
                CausePhrase(finding.diagnosis, separator_) +
                "): " + WhatToWrite(line->value, finding.diagnosis, separator_));
        return;
      case ValueStatus::TooLarge:
        Add(line->number, Severity::Error,
            name + "=" + Shown(line->value) +
                " ist zu gro\xDF f\xFCr eine 64-Bit-Gleitkommazahl, orvexport bricht hier mit EOverflow ab" +
                AfterEndText() + ": schreiben Sie einen kleineren Wert");
        return;
      default:
        return;
    }
  }

  void Months() {
    for (const MonthFindings& month : report_.months) {
      const ScannedSection* section = file_.Counting("Monat" + month.key);
      if (section == nullptr) continue;
      Duplicates(*section, "Summe");
      Duplicates(*section, "Sozialanteil");
      Value(*section, "Summe", month.sum);
      if (month.share) Value(*section, "Sozialanteil", *month.share);
      for (const size_t i : section->entries) {
        const ScannedLine& line = file_.lines[i];
        if (line.kind != ScannedLine::Bare || line.text.front() == '[') continue;
        if (IsBareLineOf(line.text, "Summe") || IsBareLineOf(line.text, "Sozialanteil")) continue;
        Add(line.number, Severity::Warning,
            Q(line.text) +
                " hat kein '=', orvexport liest die Zeile nicht: schreiben Sie Schl\xFCssel=Wert, "
                "oder ';' davor f\xFCr einen Kommentar");
      }
    }
  }

  // A header without entries that counts in place of an earlier one of the
  // same name with entries: the walk ends at it.
  bool EmptyOverridesEntries(const std::string& name) {
    const ScannedSection* empty = file_.Counting(name);
    if (empty == nullptr) return false;
    for (const ScannedSection* other : Shadowed(name)) {
      if (other->entries.empty()) continue;
      Add(LineOf(*empty), Severity::Error,
          Sec(empty->name) + " hat keine Eintr\xE4ge und gilt statt des Abschnitts in Zeile " +
              N(LineOf(*other)) + ", der Export endet davor" + AfterEndText() +
              ": f\xFChren Sie die Abschnitte zusammen");
      return true;
    }
    return false;
  }

  void End() {
    const WalkEnd& end = report_.end;
    const std::string key = Shown(end.key);
    const std::string missing = "Monat" + end.key;
    const ScannedSection* last =
        report_.months.empty() ? nullptr : file_.Counting("Monat" + report_.months.back().key);
    const ScannedSection* start = file_.Counting("Startdaten");
    const ScannedLine* startLine = start == nullptr ? nullptr : file_.KeyedLine(*start, "Buchungsmonat");
    switch (end.kind) {
      case WalkEndKind::NoSection:
      case WalkEndKind::SectionWithoutEntries: {
        if (end.kind == WalkEndKind::SectionWithoutEntries && EmptyOverridesEntries(missing)) return;
        if (Explained(missing) || (report_.months.empty() && (startReported_ || startForm_))) return;
        if (after_ == nullptr) {
          // A walk that ends after its months is the export's regular end;
          // one that finds no first month exports nothing.
          if (report_.months.empty() && end.kind == WalkEndKind::NoSection && startLine != nullptr)
            Add(startLine->number, Severity::Error,
                "f\xFCr den Startmonat " + key + " gibt es keinen Abschnitt " + Sec(missing) +
                    ", orvexport exportiert nichts: erg\xE4nzen Sie " + Sec(missing));
          const ScannedSection* empty = file_.Counting(missing);
          if (report_.months.empty() && end.kind == WalkEndKind::SectionWithoutEntries && empty != nullptr)
            Add(LineOf(*empty), Severity::Error,
                Sec(missing) +
                    " hat keine Eintr\xE4ge, orvexport exportiert nichts: tragen Sie Summe= und "
                    "Sozialanteil= ein");
          return;
        }
        const std::string following =
            Sec(after_->name) + AndMore(afterCount_ - 1) + " danach exportiert er nicht";
        if (end.kind == WalkEndKind::SectionWithoutEntries) {
          const ScannedSection* empty = file_.Counting(missing);
          Add(empty != nullptr ? LineOf(*empty) : LineOf(*after_), Severity::Error,
              Sec(missing) + " hat keine Eintr\xE4ge, der Export endet " +
                  (report_.months.empty() ? std::string("vor dem ersten Monat") : "davor") + "; " +
                  following + ": tragen Sie Summe= und Sozialanteil= ein");
        } else if (report_.months.empty()) {
          Add(startLine != nullptr ? startLine->number : LineOf(*after_), Severity::Error,
              "f\xFCr den Startmonat " + key + " gibt es keinen Abschnitt " + Sec(missing) +
                  ", orvexport exportiert nichts; " + following + ": erg\xE4nzen Sie " + Sec(missing) +
                  " oder setzen Sie Buchungsmonat=" + Shown(after_->name.substr(5)));
        } else {
          Add(LineOf(*after_), Severity::Error,
              "L\xFC"
              "cke: es gibt keinen Abschnitt " +
                  Sec(missing) + ", der Export endet nach " + Shown(report_.months.back().key) + "; " +
                  following + ": erg\xE4nzen Sie " + Sec(missing));
        }
        return;
      }
      case WalkEndKind::KeyCannotBeStepped: {
        const size_t line = report_.months.size() == 1 && startLine != nullptr ? startLine->number
                            : last != nullptr                                  ? LineOf(*last)
                                                                               : 1;
        Add(line, Severity::Error,
            "Monat " + (key.empty() ? std::string("''") : key) +
                " l\xE4sst sich nicht weiterz\xE4hlen, orvexport bricht nach ihm mit EConvertError ab (" +
                end.message + ")" + AfterEndText() + ": schreiben Sie den Monat als JJJJMM, etwa 202301");
        return;
      }
      case WalkEndKind::ComesBack: {
        const ScannedSection* again = file_.Counting(missing);
        Add(again != nullptr ? LineOf(*again) : 1, Severity::Error,
            "der Weg kommt nach " + Shown(report_.months.back().key) + " zu Monat " + key +
                " zur\xFC"
                "ck, orvexport bricht hier mit EConvertError ab (" +
                end.message + "): entfernen Sie die Monatsabschnitte, deren Schl\xFCssel nicht JJJJMM ist");
        return;
      }
      case WalkEndKind::Overflow:
        return;  // at the value
    }
  }

  std::string_view text_;
  const ScannedFile& file_;
  const WalkReport& report_;
  const char separator_;
  std::vector<Diagnostic> out_;
  bool utf16_ = false;
  bool bomLine_ = false;
  bool bomHeader_ = false;
  bool nearStart_ = false;
  bool startReported_ = false;
  bool startForm_ = false;  // the start month's form is why no month is found
  std::unordered_map<std::string, std::vector<size_t>> shadowed_;  // by capital form
  std::unordered_set<std::string> explained_;                      // sections whose absence a finding names
  std::vector<size_t> broken_;             // lines that are no header but look like one
  const ScannedSection* after_ = nullptr;  // the first month section after the walk's end
  size_t afterCount_ = 0;
};

}  // namespace

std::vector<Diagnostic> Diagnose(std::string_view text, const ScannedFile& file, const WalkReport& report,
                                 char separator) {
  return Diagnoser(text, file, report, separator).Run();
}

std::string FormatDiagnostic(std::string_view fileName, const Diagnostic& diagnostic) {
  static const char* const kSeverity[] = {"Fehler", "Warnung", "Hinweis"};
  std::string line(fileName);
  if (diagnostic.line != 0) line += ":" + N(diagnostic.line);
  return line + ": " + kSeverity[static_cast<int>(diagnostic.severity)] + ": " + diagnostic.message + "\n";
}

std::string SummaryLine(const WalkReport& report) {
  const size_t months = report.months.size();
  const bool overflow = report.end.kind == WalkEndKind::Overflow;
  std::string line;
  if (months == 0) return "Kein Monat wird exportiert: orvexport schreibt leere Reihen\n";
  const std::string range = Shown(report.months.front().key) +
                            (months > 1 ? " bis " + Shown(report.months.back().key) : std::string());
  if (report.failure) {
    line = "orvexport bricht nach " + (months == 1 ? std::string("1 Monat") : N(months) + " Monaten") + " (" +
           range + ") mit " + (overflow ? "EOverflow" : "EConvertError") + " ab";
  } else {
    line = N(months) + (months == 1 ? " Monat wird" : " Monate werden") + " exportiert (" + range + ")";
  }
  const size_t walked = report.ValuesWalked() - (overflow ? 1 : 0);
  const size_t missing = walked - report.ValuesRead();
  if (missing == 0)
    return line + (walked == 1 ? std::string(", der eine Wert wird gelesen\n")
                               : ", alle " + N(walked) + " Werte werden gelesen\n");
  std::vector<std::pair<std::string, size_t>> reasons;
  auto count = [&](const ValueFinding& finding) {
    if (finding.status == ValueStatus::Read || finding.status == ValueStatus::TooLarge) return;
    const std::string words = ReasonWords(finding);
    const auto found =
        std::find_if(reasons.begin(), reasons.end(), [&](const auto& r) { return r.first == words; });
    if (found == reasons.end())
      reasons.emplace_back(words, 1);
    else
      ++found->second;
  };
  for (const MonthFindings& month : report.months) {
    count(month.sum);
    if (month.share) count(*month.share);
  }
  line += "; " + N(missing) + " der " + N(walked) + (missing == 1 ? " Werte fehlt" : " Werte fehlen") +
          " und geh" + (missing == 1 ? "t" : "en") + " als -2147483648 ein (";
  for (size_t i = 0; i < reasons.size(); ++i)
    line += (i > 0 ? ", " : "") + N(reasons[i].second) + "\xD7 " + reasons[i].first;
  return line + ")\n";
}

size_t ValueLine(const ScannedFile& file, std::string_view monthKey, std::string_view key,
                 const ValueFinding& finding) {
  const ScannedSection* section = file.Counting("Monat" + std::string(monthKey));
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

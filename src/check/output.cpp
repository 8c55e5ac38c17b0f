/*
 * Puts the report of a walk into German words, either as sentences or as a table with tabs.
 * WriteText gives the start, a line for each value, the end, the tally and the unreached sections,
 * in that order; WriteTsv gives one row for each value. Both take a month's sum before its share
 * and leave out a share the walk did not record. The helpers return text without a line end, which
 * the two writers add. Letters beyond ASCII are written as single bytes in hex escapes, so the
 * literals do not depend on the encoding of the source.
 */
#include "check/output.h"

#include "check/lint.h"
#include "check/rules/table.h"
#include "check/shown.h"
#include "settings/keys.h"

namespace orv::check {
namespace {

std::string Quoted(std::string_view text) { return "'" + Shown(text) + "'"; }
std::string Quoted(char c) { return std::string("'") + c + "'"; }

// An empty key is shown as '' so that the label does not break off after "Monat"; other keys stand
// without quotes.
std::string MonthLabel(std::string_view key) {
  return "Monat " + (key.empty() ? std::string("''") : Shown(key));
}
std::string SectionLabel(std::string_view name) { return "[" + Shown(name) + "]"; }

// The separator matters only for NotANumber, where CausePhrase may name it as the one expected.
std::string ValuePhrase(const ValueFinding& finding, char separator) {
  switch (finding.status) {
    case ValueStatus::Read:
      return "gelesen (" + std::string(finding.text) + ")";
    case ValueStatus::Missing:
      if (finding.similarKey.empty()) return "fehlt";
      return "fehlt (\xE4hnlicher Schl\xFCssel " + Quoted(finding.similarKey) + ")";
    case ValueStatus::Bare:
      return "Zeile ohne \"=\" (" + Quoted(finding.text) + ")";
    case ValueStatus::Empty:
      return "leer";
    case ValueStatus::NotANumber:
      return Quoted(finding.text) + " ist keine Zahl (" + CausePhrase(finding.diagnosis, separator) + ")";
    case ValueStatus::TooLarge:
      return Quoted(finding.text) + " ist zu gro\xDF f\xFCr eine 64-Bit-Gleitkommazahl";
  }
  return {};
}

// The plural is the dative, to follow "nach" in EndLine: "nach 1 Monat", "nach 3 Monaten".
std::string Months(size_t count) { return std::to_string(count) + (count == 1 ? " Monat" : " Monaten"); }

// An overflow gets a sentence of its own, since it breaks off inside a month; the other ends first
// tell how far the walk came and then why it stopped.
std::string EndLine(const WalkReport& report) {
  const WalkEnd& end = report.end;
  if (end.kind == WalkEndKind::Overflow) {
    // The month broken off is the last in the report, so with an overflow the list must not be
    // empty. If that month has no share yet, the walk stopped at its sum.
    const bool atSum = !report.months.back().share;
    return "Ende in " + MonthLabel(end.key) + " beim Lesen von " +
           std::string(atSum ? keys::kSum : keys::kShare) + ": orvexport bricht mit EOverflow ab (" +
           end.message + ")";
  }
  std::string line;
  if (report.months.empty()) {
    line = "Ende vor dem ersten Monat";
  } else {
    // One month gives "Ende nach 1 Monat (202401)", three give "Ende nach 3 Monaten (202401 bis
    // 202403)".
    line = "Ende nach " + Months(report.months.size()) + " (" + Shown(report.months.front().key);
    if (report.months.size() > 1) line += " bis " + Shown(report.months.back().key);
    line += ")";
  }
  switch (end.kind) {
    case WalkEndKind::NoSection:
      return line + ": kein Abschnitt " + SectionLabel(keys::MonthSectionName(end.key));
    case WalkEndKind::SectionWithoutEntries:
      return line + ": Abschnitt " + SectionLabel(keys::MonthSectionName(end.key)) + " ohne Eintr\xE4ge";
    case WalkEndKind::KeyCannotBeStepped:
      return line + ": " + MonthLabel(end.key) +
             " l\xE4sst sich nicht weiterz\xE4hlen; orvexport bricht mit EConvertError ab (" + end.message +
             ")";
    case WalkEndKind::ComesBack:
      return line + ": " + MonthLabel(end.key) +
             " kam schon einmal; orvexport bricht mit EConvertError ab (" + end.message + ")";
    // Already returned above.
    case WalkEndKind::Overflow:
      break;
  }
  return line;
}

// Keeps a start month that is absent apart from one that is present but empty; in both cases the
// way begins at [Monat].
std::string StartLine(const WalkReport& report, char separator) {
  std::string line = "Dezimaltrennzeichen " + Quoted(separator) + ", ";
  if (!report.start)
    return line + "kein Startmonat (Buchungsmonat in [Startdaten] fehlt): der Weg beginnt bei [Monat]";
  if (report.start->empty()) return line + "Startmonat leer (Buchungsmonat=): der Weg beginnt bei [Monat]";
  return line + "Startmonat " + Shown(*report.start);
}

std::string ValuesLine(const WalkReport& report) {
  const size_t walked = report.ValuesWalked(), read = report.ValuesRead();
  if (read == walked) return "Alle " + std::to_string(walked) + " Werte gelesen";
  // At least 1 here, as equal counts have returned above, so the decrement below cannot wrap
  // around. With 6 values walked, 4 read and an overflow, 2 are unread but only 1 goes into the
  // series as missing.
  size_t missing = walked - read;
  if (report.end.kind == WalkEndKind::Overflow) --missing;  // it ends the run instead
  std::string line = std::to_string(read) + " von " + std::to_string(walked) + " Werten gelesen";
  // Reached when the value that overflowed is the only one unread: there is nothing to say about
  // the series then.
  if (missing == 0) return line;
  return line + "; " + std::to_string(missing) + (missing == 1 ? " Wert geht" : " Werte gehen") + " als " +
         keys::MissingValueText() + " in die Reihen ein";
}

// A shadowed section gets its own wording, because a later one of the same name stands in for it;
// the other kinds tell why the way does not come by.
std::string UnreachedLine(const UnreachedSection& section, const WalkReport& report) {
  const std::string head = "Abschnitt " + SectionLabel(section.name);
  const std::string notReached = head + " wird nicht erreicht: ";
  switch (section.kind) {
    case UnreachedKind::Shadowed:
      return head + " wird nicht gelesen: ein sp\xE4terer Abschnitt gleichen Namens gilt";
    case UnreachedKind::BeforeStart:
      return notReached + "liegt vor dem Startmonat " + Shown(report.start.value_or(""));
    case UnreachedKind::AfterEnd:
      // Only an end for want of a section is a gap in the months; other ends are called an end.
      // The literal is split after \xFC because the c of "cke" is a hex digit and would be taken
      // into the escape.
      return notReached +
             (report.end.kind == WalkEndKind::NoSection ? "liegt hinter der L\xFC"
                                                          "cke bei "
                                                        : "liegt hinter dem Ende bei ") +
             Shown(report.end.key);
    case UnreachedKind::NotAMonthName:
      // The name probably meant is added only if Meant finds one.
      return notReached + "kein Name der Form MonatJJJJMM" +
             (section.Meant().empty() ? std::string()
                                      : "; gemeint ist wohl " + SectionLabel(section.Meant()));
    case UnreachedKind::NoMonthSection:
      return notReached + "kein Monatsabschnitt";
    case UnreachedKind::NotOnTheWay:
      return notReached + "der Weg f\xFChrt an ihm vorbei";
  }
  return head;
}

// Plain ASCII words without tabs, so they go into a row without TsvField. A value that is no
// number leaves the first switch and gets its cause from the second, after "keine-zahl:".
std::string StatusToken(const ValueFinding& finding) {
  switch (finding.status) {
    case ValueStatus::Read:
      return "gelesen";
    case ValueStatus::Missing:
      return "fehlt";
    case ValueStatus::Bare:
      return "ohne-gleichheitszeichen";
    case ValueStatus::Empty:
      return "leer";
    case ValueStatus::TooLarge:
      return "zu-gross";
    case ValueStatus::NotANumber:
      break;
  }
  switch (finding.diagnosis.cause) {
    case NotANumberCause::OtherSeparator:
      return "keine-zahl:anderes-dezimaltrennzeichen";
    case NotANumberCause::ThousandsSeparator:
      return "keine-zahl:tausendertrennzeichen";
    case NotANumberCause::SecondSeparator:
      return "keine-zahl:zweites-dezimaltrennzeichen";
    case NotANumberCause::BlankInside:
      return "keine-zahl:leerraum-in-der-zahl";
    case NotANumberCause::LeadingText:
      return "keine-zahl:text-vor-der-zahl";
    case NotANumberCause::TrailingText:
      return "keine-zahl:text-nach-der-zahl";
    case NotANumberCause::Hexadecimal:
      return "keine-zahl:hexadezimal";
    case NotANumberCause::NonFinite:
      return "keine-zahl:nicht-endlich";
    case NotANumberCause::ExponentAbove4999:
      return "keine-zahl:exponent-ueber-4999";
    case NotANumberCause::BeyondExtendedRange:
      return "keine-zahl:ausserhalb-des-zahlbereichs";
    case NotANumberCause::NoNumber:
      return "keine-zahl:beginnt-nicht-mit-zahl";
  }
  return "keine-zahl";
}

// Escapes after Shown has made the text presentable, so a tab still in it cannot open a new
// column. The backslash is doubled to keep a written \t, which becomes \\t, apart from a real tab,
// which becomes \t.
std::string TsvField(std::string_view text) {
  std::string field;
  for (char c : Shown(text)) {
    if (c == '\t')
      field += "\\t";
    else if (c == '\\')
      field += "\\\\";
    else
      field += c;
  }
  return field;
}

}  // namespace

// The words that ValuePhrase puts in brackets after a value. The mark of the diagnosis is used for
// the two causes that name a separator, its detail for the two that name stray text.
std::string CausePhrase(const Diagnosis& diagnosis, char separator) {
  switch (diagnosis.cause) {
    case NotANumberCause::OtherSeparator:
      return "Dezimaltrennzeichen " + Quoted(diagnosis.mark) + " statt " + Quoted(separator);
    case NotANumberCause::ThousandsSeparator:
      return "Tausendertrennzeichen " + Quoted(diagnosis.mark);
    case NotANumberCause::SecondSeparator:
      return "zweites Dezimaltrennzeichen";
    case NotANumberCause::BlankInside:
      return "Leerraum in der Zahl";
    case NotANumberCause::LeadingText:
      return "Text vor der Zahl: " + Quoted(diagnosis.detail);
    case NotANumberCause::TrailingText:
      return "Text nach der Zahl: " + Quoted(diagnosis.detail);
    case NotANumberCause::Hexadecimal:
      return "hexadezimal";
    case NotANumberCause::NonFinite:
      return "kein endlicher Wert";
    case NotANumberCause::ExponentAbove4999:
      // Split because the b of "ber" would otherwise be read as part of the hex escape; the same
      // holds for the e of "er" below.
      return "Exponent \xFC"
             "ber 4999";
    case NotANumberCause::BeyondExtendedRange:
      return "gr\xF6\xDF"
             "er als die gr\xF6\xDFte 80-Bit-Gleitkommazahl";
    case NotANumberCause::NoNumber:
      return "beginnt nicht mit einer Zahl";
  }
  return {};
}

void WriteText(const WalkReport& report, const ScannedFile& file, char separator, const Write& write) {
  write(StartLine(report, separator) + "\n");
  for (const MonthFindings& month : report.months) {
    write(MonthLabel(month.key) + ", Summe: " + ValuePhrase(month.sum, separator) + "\n");
    if (month.share)
      write(MonthLabel(month.key) + ", Sozialanteil: " + ValuePhrase(*month.share, separator) + "\n");
  }
  write(EndLine(report) + "\n");
  // Without a month there are no values to count, and the line would claim that all 0 were read.
  if (!report.months.empty()) write(ValuesLine(report) + "\n");
  report.unreached.ForEach(file, [&](const UnreachedSection& section, const ScannedSection&) {
    write(UnreachedLine(section, report) + "\n");
  });
  // No line end is added here, so the hint has to bring its own.
  write(FormatHint(report, separator));
}

void WriteTsv(const WalkReport& report, const ScannedFile& file, const Write& write) {
  // Written even if no month was walked. The row below must keep to these six columns and their
  // order.
  write("monat\tschluessel\tstatus\ttext\tzeile\tregel\n");
  auto row = [&](const std::string& key, std::string_view name, const ValueFinding& finding) {
    const size_t line = ValueLine(file, key, name, finding);
    write(TsvField(key) + "\t" + std::string(name) + "\t" + StatusToken(finding) + "\t" +
          TsvField(finding.text) + "\t" + (line == 0 ? std::string() : std::to_string(line)) + "\t" +
          std::string(ValueRuleCode(finding)) + "\n");
  };
  for (const MonthFindings& month : report.months) {
    row(month.key, keys::kSum, month.sum);
    if (month.share) row(month.key, keys::kShare, *month.share);
  }
}

}  // namespace orv::check

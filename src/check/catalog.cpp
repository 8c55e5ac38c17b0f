/*
 * Builds the German messages from the facts handed in, mostly as what is wrong, what orvexport
 * does with it, and after a colon what to write instead. The functions keep no state; larger
 * messages are put together from smaller ones such as Section, CountsTo and AndMore. Some
 * arguments are finished fragments spliced into the middle, so their punctuation has to fit the
 * place. Characters beyond ASCII are written as Windows-1252 bytes, and changing the encoding of
 * one literal would mix two encodings in one message.
 */
#include "check/catalog.h"

#include <string>

#include "check/shown.h"
#include "settings/keys.h"

namespace orv::check::text {
namespace {

// " und 3 weitere Monatsabschnitte" after a first one; nothing for none.
std::string AndMore(size_t more) {
  // Callers pass their count less the section already named. That count has to be at least 1,
  // since 0 less 1 wraps round in size_t.
  if (more == 0) return {};
  return " und " + Number(more) + (more == 1 ? " weiterer Monatsabschnitt" : " weitere Monatsabschnitte");
}

// Starts from a std::string because adding a char to a bare literal would move its pointer instead
// of appending.
std::string Separator(char separator) { return std::string("'") + separator + "'"; }

// Continues a sentence about a line that is no header: the entries below it fall to the section
// above, if there is one. Without a section they are not read at all.
std::string CountsTo(std::optional<std::string_view> section) {
  return section ? " und ihre Eintr\xE4ge z\xE4hlen zu " + Section(*section)
                 : std::string(" und ihre Eintr\xE4ge liest er nicht");
}

}  // namespace

// Quoted and Section apply Shown themselves, so they take the text as the file has it.
std::string Quoted(std::string_view fileText) { return "'" + Shown(fileText) + "'"; }
std::string Section(std::string_view name) { return "[" + Shown(name) + "]"; }
std::string Number(size_t n) { return std::to_string(n); }

// A point goes in wherever the digits still to come are a multiple of three, except at the very
// start: for 1234567 that is before index 1 (six left) and index 4 (three left), giving 1.234.567.
std::string Count(size_t n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  return grouped;
}

// Note leaves the switch for the last return, which also serves a value outside the enum. Without
// a default label a compiler can warn when an enumerator is not handled.
std::string SeverityWord(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return "Fehler";
    case Severity::Warning:
      return "Warnung";
    case Severity::Note:
      break;
  }
  return "Hinweis";
}

std::string FileMissing() {
  return "die Datei gibt es nicht, orvexport schreibt leere Reihen: legen Sie sie im aktuellen Ordner "
         "an";
}

std::string FileIsDirectory() {
  return "ist ein Ordner, orvexport schreibt leere Reihen: legen Sie an seiner Stelle die "
         "Einstellungsdatei an";
}

std::string Utf16() {
  return "die Datei ist in UTF-16 gespeichert, davon liest orvexport nichts: speichern Sie sie als ANSI "
         "(Windows-1252)";
}

std::string BomBeforeHeader(std::string_view name) {
  return "vor " + Section(name) +
         " steht eine UTF-8-Signatur (BOM), mit ihr ist die Zeile f\xFCr orvexport kein "
         "Abschnittskopf: speichern Sie die Datei ohne Signatur (als ANSI oder als UTF-8 ohne BOM)";
}

// The milder counterpart of BomBeforeHeader, for a signature that costs no header; hence the
// advice says only that saving without it is better.
std::string BomHarmless() {
  return "die Datei beginnt mit einer UTF-8-Signatur (BOM); hier schadet sie nicht, vor einem "
         "Abschnittskopf machte sie ihn unlesbar: speichern Sie die Datei besser ohne Signatur";
}

// The sequence appears twice on purpose: once through Shown, and once as raw bytes, which in this
// Windows-1252 text stand as the separate characters orvexport sees. The UTF-8 bytes C3 A4, one
// letter in the file, appear there as two characters.
std::string Utf8Text(std::string_view sequence) {
  return "die Datei ist in UTF-8 geschrieben, orvexport liest jedes Byte als ein Zeichen (Windows-1252): " +
         Quoted(sequence) + " ist f\xFCr es '" + std::string(sequence) +
         "'; speichern Sie die Datei als ANSI (Windows-1252), wenn Namen solche Zeichen enthalten";
}

// A fragment to append to a cause; it brings its own "; ". With 202304 as the last month and three
// sections after the end, the first being Monat202306, it reads "; der Export endet daher nach
// 202304, [Monat202306] und 2 weitere Monatsabschnitte danach fehlen in den Reihen".
std::string EndsForWantOf(const RuleContext& context) {
  const WalkReport& report = context.report;
  std::string text = report.months.empty()
                         ? "; orvexport exportiert daher nichts"
                         : "; der Export endet daher nach " + Shown(report.months.back().key);
  // The lost sections are mentioned only if there are any. The count includes the one named here,
  // so it is reduced by one for AndMore but decides as a whole between "fehlt" and "fehlen".
  if (const ScannedSection* after = context.FirstAfterEnd()) {
    const size_t count = context.AfterEndCount();
    text += ", " + Section(context.file.NameOf(*after)) + AndMore(count - 1) + " danach " +
            (count > 1 ? "fehlen" : "fehlt") + " in den Reihen";
  }
  return text;
}

// Empty when no section follows the end, so it can be appended without asking first.
std::string AfterEndNotReached(const RuleContext& context) {
  const ScannedSection* after = context.FirstAfterEnd();
  if (after == nullptr) return {};
  return "; " + Section(context.file.NameOf(*after)) + AndMore(context.AfterEndCount() - 1) +
         " danach erreicht er nicht";
}

// Call it only when FirstAfterEnd gives a section, as the pointer is dereferenced directly. Unlike
// AfterEndNotReached it brings no leading "; ", so it fits where the surrounding text supplies the
// punctuation.
std::string AfterEndNotExported(const RuleContext& context) {
  return Section(context.file.NameOf(*context.FirstAfterEnd())) + AndMore(context.AfterEndCount() - 1) +
         " danach exportiert er nicht";
}

namespace {

// What the run would read once a broken header is mended, where another
// section of its name counts before it: the mended one would count instead.
std::string TakesOver(const CountingBefore& before) {
  // Ends in the middle of a clause: the caller has to go on with the object and an infinitive, as
  // in "[Monat202303] schreiben".
  return "; als Abschnittskopf w\xFCrde dieser Abschnitt statt " + Section(before.name) + " in Zeile " +
         Number(before.line) +
         " gelten, nur der letzte Abschnitt eines Namens gilt: entscheiden Sie, welcher der beiden gelten "
         "soll, bevor Sie ";
}

}  // namespace

// countsTo is the section that gets the entries instead, and ends is a finished fragment or empty,
// appended as it stands. The advice depends on before: without a rival the user is told to write
// the header; with one, mending it would silently change which section counts, so the user is
// asked to decide first.
std::string HeaderWithoutBracket(std::string_view line, std::optional<std::string_view> countsTo,
                                 std::string_view ends, std::string_view name,
                                 std::optional<CountingBefore> before) {
  const std::string lead = "dem Abschnittskopf " + Quoted(line) +
                           " fehlt ']', f\xFCr orvexport ist die Zeile keiner" + CountsTo(countsTo) +
                           std::string(ends);
  if (!before) return lead + ": schreiben Sie [" + Shown(name) + "]";
  return lead + TakesOver(*before) + "[" + Shown(name) + "] schreiben";
}

// Built like HeaderWithoutBracket, with the same choice between plain advice and a decision, but
// the remedy is to move the rest of the line to a line of its own.
std::string TextAfterBracket(std::string_view rest, std::optional<std::string_view> countsTo,
                             std::string_view ends, std::optional<CountingBefore> before) {
  const std::string lead = "hinter ']' steht " + Quoted(rest) +
                           ", damit ist die Zeile f\xFCr orvexport kein Abschnittskopf" + CountsTo(countsTo) +
                           std::string(ends);
  if (!before)
    return lead + ": der Abschnittskopf muss allein in seiner Zeile stehen, setzen Sie " + Quoted(rest) +
           " in eine eigene Zeile";
  return lead + TakesOver(*before) + Quoted(rest) + " in eine eigene Zeile setzen";
}

// lastLine matters only for several lines; the text for a single one speaks of "die Zeile" without
// a number.
std::string BeforeFirstHeader(size_t count, size_t lastLine) {
  if (count == 1)
    return "die Zeile steht vor dem ersten Abschnittskopf, orvexport liest sie nicht: setzen Sie sie unter "
           "den Abschnitt, zu dem sie geh\xF6rt";
  return Number(count) + " Zeilen vor dem ersten Abschnittskopf (bis Zeile " + Number(lastLine) +
         ") liest orvexport nicht: setzen Sie sie unter die Abschnitte, zu denen sie geh\xF6ren";
}

// Worded for the section that loses, pointing to the line of the one that counts.
// RepeatedSectionCounts is the other half, worded for the one that counts and pointing back to the
// first.
std::string ShadowedSection(std::string_view name, size_t countingLine) {
  return Section(name) + " steht noch einmal in Zeile " + Number(countingLine) +
         "; nur der letzte Abschnitt eines Namens gilt, die Eintr\xE4ge hier liest orvexport nicht: "
         "f\xFChren Sie die Abschnitte zusammen";
}

std::string RepeatedSectionCounts(std::string_view name, size_t firstLine) {
  return "hier steht " + Section(name) + " noch einmal (zuerst in Zeile " + Number(firstLine) +
         "); dieser Abschnitt gilt";
}

std::string LikeStartBeside(std::string_view name) {
  return Section(name) +
         " ist nicht [Startdaten], orvexport liest den Abschnitt nicht: schreiben Sie "
         "[Startdaten]";
}

// Unlike LikeStartBeside, where just this section goes unread, this text is for a file in which
// the lack of [Startdaten] stops the whole export.
std::string LikeStartMissing(std::string_view name) {
  return Section(name) +
         " ist nicht [Startdaten], der Abschnitt mit dem Startmonat; ohne ihn exportiert orvexport nichts: "
         "schreiben Sie [Startdaten]";
}

std::string NotMonthNameBeside(std::string_view name, std::string_view meant, size_t meantLine) {
  return Section(name) + " ist kein Name der Form MonatJJJJMM, orvexport liest den Abschnitt nicht; " +
         Section(meant) + " steht in Zeile " + Number(meantLine) + ": f\xFChren Sie die Abschnitte zusammen";
}

// meant may be empty when no proper name can be suggested; the advice then asks for year and month
// in six digits. ends is spliced in before the colon and has to bring its own punctuation.
std::string NotMonthName(std::string_view name, std::string_view meant, std::string_view ends) {
  return Section(name) + " ist kein Name der Form MonatJJJJMM, orvexport erreicht den Abschnitt nie" +
         std::string(ends) + ": " +
         (meant.empty() ? std::string("schreiben Sie Jahr und Monat mit sechs Ziffern")
                        : "schreiben Sie " + Section(meant));
}

std::string NotOnTheWay(std::string_view name, std::string_view start) {
  return Section(name) + " liegt auf keinem Schritt des Wegs ab dem Startmonat " + Shown(start) +
         ", orvexport exportiert den Abschnitt nicht";
}

// first names one section and count includes it: with Monat202211, 3 and the start 202301 the text
// begins "[Monat202211] und 2 weitere Monatsabschnitte liegen vor dem Startmonat 202301". The
// singular is a separate branch because verb and pronoun change too. earliest is offered as a
// question, since leaving out those months may be intended.
std::string BeforeStart(std::string_view first, size_t count, std::string_view start,
                        std::string_view earliest) {
  return Section(first) +
         (count == 1 ? " liegt vor dem Startmonat " + Shown(start) + ", orvexport exportiert ihn nicht"
                     : AndMore(count - 1) + " liegen vor dem Startmonat " + Shown(start) +
                           ", orvexport exportiert sie nicht") +
         ": ist Buchungsmonat=" + Shown(earliest) + " gemeint?";
}

std::string NoStartSection() {
  return "die Datei hat keinen Abschnitt [Startdaten], orvexport sucht daher [Monat] und exportiert nichts: "
         "tragen Sie [Startdaten] mit Buchungsmonat=JJJJMM ein";
}

// The lookup of [Monat] follows from the empty value: the section name is "Monat" with the start
// month after it. NoStartSection and StartNoKey report the same outcome for a missing section and
// a missing key.
std::string StartEmpty() {
  return "Buchungsmonat ist leer, orvexport sucht daher [Monat] und exportiert nichts: tragen Sie den ersten "
         "Monat ein, etwa Buchungsmonat=202301";
}

// line is quoted whole as evidence, while value is only the part to keep, so that the advice can
// be copied as a complete entry.
std::string StartBare(std::string_view line, std::string_view value) {
  return Quoted(line) +
         " hat kein '=', orvexport liest den Startmonat nicht: schreiben Sie Buchungsmonat=" + Shown(value);
}

std::string StartMisspelt(std::string_view key, std::string_view value) {
  return "der Schl\xFCssel hei\xDFt Buchungsmonat, nicht " + Quoted(key) +
         ", orvexport liest den Startmonat nicht: schreiben Sie Buchungsmonat=" + Shown(value);
}

std::string StartNoKey() {
  return "[Startdaten] hat keinen Schl\xFCssel Buchungsmonat, orvexport sucht daher [Monat] und exportiert "
         "nichts: tragen Sie Buchungsmonat=JJJJMM ein";
}

// Worded for an earlier line: value is the one being ignored, lastLine the place of the one that
// counts. ThisValueCounts is its counterpart at the line that counts. The key goes in without
// Shown, while the value, being text of the file, is quoted.
std::string KeyTwice(std::string_view key, std::string_view section, size_t lastLine,
                     std::string_view value) {
  return std::string(key) + " steht in " + Section(section) + " noch einmal in Zeile " + Number(lastLine) +
         "; nur der letzte Wert gilt, diesen (" + Quoted(value) +
         ") liest orvexport nicht: l\xF6schen Sie eine der Zeilen";
}

std::string ThisValueCounts(std::string_view key, size_t firstLine) {
  return "dieser Wert von " + std::string(key) + " gilt (" + std::string(key) + " steht schon in Zeile " +
         Number(firstLine) + ")";
}

// name is the right key and key the spelling found in the file; swapping the two would advise the
// misspelling.
std::string ValueMisspelt(std::string_view name, std::string_view key, std::string_view value) {
  return "der Schl\xFCssel hei\xDFt " + std::string(name) + ", nicht " + Quoted(key) +
         ", orvexport liest den Wert nicht: schreiben Sie " + std::string(name) + "=" + Shown(value);
}

std::string ValueNoKey(std::string_view section, std::string_view name, size_t earlierLine) {
  const std::string key(name);
  // An earlierLine of 0 means that no earlier section has the key, and the bracketed hint is
  // dropped. Otherwise the hint explains why a key the user can see in the file is still reported
  // as missing.
  const std::string earlier = earlierLine == 0
                                  ? std::string()
                                  : " (" + key + " steht nur im fr\xFCheren Abschnitt in Zeile " +
                                        Number(earlierLine) + ", der nicht gilt)";
  return Section(section) + " hat keinen Schl\xFCssel " + key + earlier + ", der Monat geht mit " +
         keys::MissingValueText() + " in die Reihe ein: tragen Sie " + key + "=... ein";
}

std::string ValueBare(std::string_view line, std::string_view name, std::string_view value) {
  return Quoted(line) + " hat kein '=', orvexport liest den Wert nicht: schreiben Sie " + std::string(name) +
         "=" + Shown(value);
}

std::string ValueEmpty(std::string_view name) {
  return std::string(name) + " ist leer, der Monat geht mit " + keys::MissingValueText() +
         " in die Reihe ein: tragen Sie einen Wert ein";
}

// cause and advice are finished texts; the parentheses and the colon are added here. "Minus hinter
// der Zahl" and "schreiben Sie -573,17 statt 573,17-" give "Summe=573,17- ist für orvexport keine
// Zahl (Minus hinter der Zahl): schreiben Sie -573,17 statt 573,17-".
std::string NotANumber(std::string_view name, std::string_view value, std::string_view cause,
                       std::string_view advice) {
  return std::string(name) + "=" + Shown(value) + " ist f\xFCr orvexport keine Zahl (" + std::string(cause) +
         "): " + std::string(advice);
}

// afterEnd goes in before the colon without any separator, so it must be empty or start with its
// own, as the text of AfterEndNotReached does.
std::string TooLarge(std::string_view name, std::string_view value, std::string_view afterEnd) {
  return std::string(name) + "=" + Shown(value) +
         " ist zu gro\xDF f\xFCr eine 64-Bit-Gleitkommazahl, orvexport bricht hier mit EOverflow ab" +
         std::string(afterEnd) + ": schreiben Sie einen kleineren Wert";
}

std::string BareLine(std::string_view line) {
  return Quoted(line) +
         " hat kein '=', orvexport liest die Zeile nicht: schreiben Sie Schl\xFCssel=Wert, oder ';' davor "
         "f\xFCr einen Kommentar";
}

std::string OneDecimalSeparator(char separator) {
  // The literal is split because a hex escape takes in every hex digit that follows: joined, the
  // "c" of "chstens" would become part of \xF6.
  return "eine Zahl hat h\xF6"
         "chstens ein Dezimaltrennzeichen " +
         Separator(separator);
}
std::string WriteDecimal() { return "schreiben Sie die Zahl dezimal"; }
std::string WriteSmaller() { return "schreiben Sie einen kleineren Wert"; }
std::string WriteWithSeparator(char separator) {
  return "schreiben Sie eine Zahl mit dem Dezimaltrennzeichen " + Separator(separator);
}

// The empty section stands later and therefore counts, hiding the entries at otherLine; that is
// why the advice is to merge the two rather than to fill this one.
std::string EmptyOverrides(std::string_view name, size_t otherLine, std::string_view afterEnd) {
  return Section(name) + " hat keine Eintr\xE4ge und gilt statt des Abschnitts in Zeile " +
         Number(otherLine) + ", der Export endet davor" + std::string(afterEnd) +
         ": f\xFChren Sie die Abschnitte zusammen";
}

std::string StartMonthWithoutSection(std::string_view key, std::string_view missing) {
  return "f\xFCr den Startmonat " + Shown(key) + " gibt es keinen Abschnitt " + Section(missing) +
         ", orvexport exportiert nichts: erg\xE4nzen Sie " + Section(missing);
}

std::string StartSectionEmpty(std::string_view missing) {
  return Section(missing) +
         " hat keine Eintr\xE4ge, orvexport exportiert nichts: tragen Sie Summe= und Sozialanteil= ein";
}

// following comes without punctuation, in the shape AfterEndNotExported returns, because "; " and
// ": " are added around it here. A fragment with its own "; " would double it. nothingExported
// chooses the wording for an end before any month was written.
std::string SectionEmptyEnds(std::string_view missing, bool nothingExported, std::string_view following) {
  return Section(missing) + " hat keine Eintr\xE4ge, der Export endet " +
         (nothingExported ? std::string("vor dem ersten Monat") : "davor") + "; " + std::string(following) +
         ": tragen Sie Summe= und Sozialanteil= ein";
}

// Takes both forms of a month: key and firstKey are bare months such as 202301, missing is a whole
// section name such as Monat202301. It offers two remedies, adding the section or starting at
// firstKey.
std::string StartMonthWithoutSectionBefore(std::string_view key, std::string_view missing,
                                           std::string_view following, std::string_view firstKey) {
  return "f\xFCr den Startmonat " + Shown(key) + " gibt es keinen Abschnitt " + Section(missing) +
         ", orvexport exportiert nichts; " + std::string(following) + ": erg\xE4nzen Sie " +
         Section(missing) + " oder setzen Sie Buchungsmonat=" + Shown(firstKey);
}

std::string Gap(std::string_view missing, std::string_view lastKey, std::string_view following) {
  // Split after \xFC for the same reason as in OneDecimalSeparator: "c" is a hex digit.
  return "L\xFC"
         "cke: es gibt keinen Abschnitt " +
         Section(missing) + ", der Export endet nach " + Shown(lastKey) + "; " + std::string(following) +
         ": erg\xE4nzen Sie " + Section(missing);
}

std::string CannotStep(std::string_view key, std::string_view message, std::string_view afterEnd) {
  // An empty key is written as '' so that the sentence does not show a gap where the month
  // belongs. message is put in parentheses as it comes, and afterEnd brings its own punctuation.
  return "Monat " + (key.empty() ? std::string("''") : Shown(key)) +
         " l\xE4sst sich nicht weiterz\xE4hlen, orvexport bricht nach ihm mit EConvertError ab (" +
         std::string(message) + ")" + std::string(afterEnd) +
         ": schreiben Sie den Monat als JJJJMM, etwa 202301";
}

// For a walk that reaches a month it has already been to. lastKey is the month before the return
// and key the one returned to; the advice is to remove the sections with irregular keys that lead
// it there.
std::string ComesBack(std::string_view lastKey, std::string_view key, std::string_view message) {
  return "der Weg kommt nach " + Shown(lastKey) + " zu Monat " + Shown(key) +
         " zur\xFC"
         "ck, orvexport bricht hier mit EConvertError ab (" +
         std::string(message) + "): entfernen Sie die Monatsabschnitte, deren Schl\xFCssel nicht JJJJMM ist";
}

namespace {

// Shared by the two functions below, which differ only in what, a fragment with a leading blank.
// Expects more to be at least 1, as 0 would be worded as "0 weitere".
std::string AndMore(std::string_view message, size_t more, Unit unit, size_t lastLine,
                    std::string_view what) {
  static const char* const kOne[] = {"weitere Stelle", "weitere Zeile", "weiterer Abschnitt",
                                     "weiterer Wert"};
  static const char* const kMany[] = {"weitere Stellen", "weitere Zeilen", "weitere Abschnitte",
                                      "weitere Werte"};
  // The unit's numeric value is the index into both tables, so their entries must keep the order
  // of the enumerators in Unit, and a new unit needs an entry in each.
  const auto kind = static_cast<size_t>(unit);
  return std::string(message) + " \x85 und " + Count(more) + " " + (more == 1 ? kOne[kind] : kMany[kind]) +
         std::string(what) + ", zuletzt in Zeile " + Number(lastLine);
}

}  // namespace

std::string AndMoreOfTheKind(std::string_view message, size_t more, Unit unit, size_t lastLine) {
  return AndMore(message, more, unit, lastLine, " dieser Art");
}

// Names the option that lists every finding, because the message in front describes only its own
// kind and not those it is counted with.
std::string AndMoreOfOtherKinds(std::string_view message, size_t more, Unit unit, size_t lastLine) {
  return AndMore(message, more, unit, lastLine, " anderer Art (orvcheck --alle nennt jeden)");
}

}  // namespace orv::check::text

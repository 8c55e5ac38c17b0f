// The texts of the amounts a value text can mean, and of the locale as
// the cause of values that do not read.
#include "check/catalog.h"
#include "check/character_names.h"
#include "check/shown.h"

namespace orv::check::text {
namespace {

std::string Quoted(char c) { return std::string("'") + c + "'"; }
std::string N(size_t n) { return std::to_string(n); }

// "Zeile 5", "Zeilen 5, 6 und 8", "Zeilen 5, 6, 8 und 9 weitere bis 38".
std::string LinesText(const std::vector<size_t>& lines) {
  // The list must hold at least one line: for an empty one, size() - 1 below would wrap round.
  if (lines.size() == 1) return "Zeile " + N(lines[0]);
  std::string text = "Zeilen ";
  // Up to four lines are all named, the last one after "und". From five on only the first three
  // are, and the rest becomes a count that takes in the last line too: twelve lines give three
  // numbers and "9 weitere".
  const size_t shown = lines.size() <= 4 ? lines.size() - 1 : 3;
  for (size_t i = 0; i < shown; ++i) text += (i > 0 ? ", " : "") + N(lines[i]);
  if (lines.size() <= 4) return text + " und " + N(lines.back());
  return text + " und " + N(lines.size() - shown) + " weitere bis " + N(lines.back());
}

// A clause that begins with the locale's name, because LocaleIsTheCause puts it after "denn" and
// MissingLocale after "die Sprachumgebung".
std::string Missing(const platform::NumberLocale& locale) {
  return locale.name + " aus " + locale.variable +
         " gibt es auf diesem System nicht (locale -a nennt die vorhandenen)";
}

std::string Where(const Mark& mark) { return " an Stelle " + std::to_string(mark.position); }

// Words one mark as a phrase that AmountCause can join with commas. The text must be the one the
// reading was made from, since mark.at and mark.size cut the bytes out of it; substr throws if
// mark.at lies past its end.
std::string Phrase(std::string_view text, const Mark& mark, char separator) {
  const std::string bytes = Shown(text.substr(mark.at, mark.size));
  // Tells a currency written in ASCII from a sign outside it: U+0045, the letter E, gives
  // "Währungsangabe"; U+20AC, the euro sign, gives "Währungszeichen".
  const bool plain = mark.codePoint < 0x80;
  switch (mark.kind) {
    case MarkKind::OtherSeparator:
      return "Dezimaltrennzeichen " + Quoted(static_cast<char>(mark.codePoint)) + " statt " +
             Quoted(separator);
    case MarkKind::Grouping:
      // Only point and comma are quoted as they stand. Another grouping character, such as a
      // no-break space, is named and located instead, as it may not be visible.
      if (mark.codePoint == '.' || mark.codePoint == ',')
        return "Tausendertrennzeichen " + Quoted(static_cast<char>(mark.codePoint));
      return CharacterName(mark.codePoint) + " als Tausendertrennzeichen" + Where(mark);
    case MarkKind::EitherSeparator:
      return Quoted(static_cast<char>(mark.codePoint)) + " kann Dezimal- oder Tausendertrennzeichen sein";
    case MarkKind::TrailingMinus:
      return "Minus hinter der Zahl";
    case MarkKind::Parentheses:
      return "Klammern um die Zahl";
    case MarkKind::Currency:
      return (plain ? "W\xE4hrungsangabe '" : "W\xE4hrungszeichen '") + bytes + "'";
    case MarkKind::Text:
      return std::string(mark.beforeNumber ? "Text vor der Zahl: '" : "Text nach der Zahl: '") + bytes + "'";
    case MarkKind::InvisibleOrQuote:
    case MarkKind::Unexpected:
      return CharacterName(mark.codePoint) + Where(mark);
  }
  return {};
}

size_t CountOf(const AmountReading& reading, MarkKind kind) {
  size_t n = 0;
  for (const Mark& mark : reading.marks) n += mark.kind == kind ? 1 : 0;
  return n;
}

std::string MarkWords(const Mark& mark) {
  switch (mark.kind) {
    case MarkKind::Grouping:
      return "Tausendertrennzeichen";
    case MarkKind::EitherSeparator:
      return "Dezimal- oder Tausendertrennzeichen " + Quoted(static_cast<char>(mark.codePoint));
    case MarkKind::TrailingMinus:
      return "Minus hinter der Zahl";
    case MarkKind::Parentheses:
      return "Klammern um die Zahl";
    case MarkKind::Currency:
      return "W\xE4hrungsangabe bei der Zahl";
    case MarkKind::InvisibleOrQuote:
    case MarkKind::Unexpected:
      return CharacterName(mark.codePoint);
    // OtherSeparator and Text end here; the empty string makes AmountCauseWords go on to the next
    // mark.
    default:
      return {};
  }
}

}  // namespace

std::string AmountCause(std::string_view text, const AmountReading& reading, char separator) {
  std::string cause;
  for (const Mark& mark : reading.marks) {
    if (!cause.empty()) cause += ", ";
    cause += Phrase(text, mark, separator);
  }
  return cause;
}

// Gives the words of the first mark that has any, not a list as AmountCause does: the marks Text,
// Grouping give "Tausendertrennzeichen". The result is empty when no mark has words.
std::string AmountCauseWords(const AmountReading& reading) {
  for (const Mark& mark : reading.marks) {
    std::string words = MarkWords(mark);
    if (!words.empty()) return words;
  }
  return {};
}

std::string AmountAdvice(std::string_view text, const AmountReading& reading) {
  const std::string shown = Shown(text);
  switch (reading.kind) {
    // One needs an entry in amounts and Two needs two, as they are indexed directly.
    case AmountReading::Kind::One: {
      // Without an invisible character the new text can look the same as the old, so the advice
      // says that something is left out, in the singular for one.
      const size_t hidden = CountOf(reading, MarkKind::InvisibleOrQuote);
      const std::string advice = "schreiben Sie " + reading.amounts[0] + " statt " + shown;
      if (hidden == 0) return advice;
      return advice + (hidden == 1 ? " (ohne das Zeichen)" : " (ohne die Zeichen)");
    }
    case AmountReading::Kind::Two:
      return "schreiben Sie " + reading.amounts[0] + " oder " + reading.amounts[1] + " statt " + shown +
             ", je nachdem, welcher Betrag gemeint ist";
    default:
      return "orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die Zahl ohne es";
  }
}

std::string LocaleIsTheCause(const LocaleCause& cause, const platform::NumberLocale& locale, char separator,
                             bool germanLocaleInstalled) {
  // Counts the values written with the file's separator against all unread ones: 5 of 5 reads
  // "alle 5", 3 of 5 reads "3 der 5".
  const size_t group = cause.lines.size();
  std::string text = (group == cause.unread ? "alle " + N(group) : N(group) + " der " + N(cause.unread)) +
                     " Werte, die orvexport nicht als Zahl liest (" + LinesText(cause.lines) +
                     "), sind mit dem Dezimaltrennzeichen " + Quoted(cause.fileSeparator) +
                     " geschrieben, die Sprachumgebung des Laufs hat " + Quoted(separator);
  if (locale.missing) text += ", denn " + Missing(locale) + " und der Lauf nimmt die Sprachumgebung C";
  text +=
      ": wahrscheinlich ist nicht die Datei falsch, sondern die Sprachumgebung; \xE4ndern Sie die Werte "
      "nicht, ";
  // Region settings are changed in Windows and not by a variable on the command line, so this case
  // returns before the command is built.
  if (locale.source == platform::NumberLocale::RegionSettings)
    return text + "sondern stellen Sie in den Regionseinstellungen von Windows das Dezimaltrennzeichen " +
           Quoted(cause.fileSeparator) + " ein";
  // LC_ALL, when set, overrides LC_NUMERIC.
  const std::string variable = locale.variable == "LC_ALL" ? "LC_ALL" : "LC_NUMERIC";
  // The C locale has the decimal point, so it is chosen for every separator other than the comma.
  const std::string wanted = cause.fileSeparator == ',' ? "de_DE.UTF-8" : "C";
  text += "sondern rufen Sie orvexport mit der Sprachumgebung der Datei auf: " + variable + "=" + wanted +
          " orvexport";
  if (wanted != "C" && !germanLocaleInstalled)
    text += " (" + wanted + " ist hier nicht installiert, locale -a nennt die vorhandenen)";
  return text;
}

std::string MissingLocale(const platform::NumberLocale& locale, char separator) {
  if (!locale.missing) return {};
  return "die Sprachumgebung " + Missing(locale) +
         ", orvexport liest Zahlen daher wie in der Sprachumgebung C mit dem Dezimaltrennzeichen " +
         Quoted(separator) + ": installieren Sie sie oder nennen Sie eine vorhandene";
}

}  // namespace orv::check::text

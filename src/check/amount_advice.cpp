/*
 * Words German advice for a text whose reading as an amount is neither Reads nor None. Each mark
 * of the reading becomes a phrase, and the phrases, joined by commas in the order of the marks,
 * form the cause. The kind of the reading then picks the advice: the one amount to write, a choice
 * of two, or a general request to leave the character out. Bytes cut from the text go through
 * Shown before they are put into a message.
 */
#include "check/amount_advice.h"

#include "check/character_names.h"
#include "check/shown.h"

namespace orv::check {
namespace {

std::string Quoted(char c) { return std::string("'") + c + "'"; }

std::string Where(const Mark& mark) { return " an Stelle " + std::to_string(mark.position); }

std::string Phrase(std::string_view text, const Mark& mark, char separator) {
  const std::string bytes = Shown(text.substr(mark.at, mark.size));
  const bool plain = mark.codePoint < 0x80;
  switch (mark.kind) {
    case MarkKind::OtherSeparator:
      return "Dezimaltrennzeichen " + Quoted(static_cast<char>(mark.codePoint)) + " statt " +
             Quoted(separator);
    case MarkKind::Grouping:
      // Only these two are put in quotes as a char; another code point may not fit one, so it is
      // named in words and located by its position.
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

}  // namespace

std::optional<AmountAdvice> AdviseAmount(std::string_view text, const AmountReading& reading,
                                         char separator) {
  using Kind = AmountReading::Kind;
  if (reading.kind == Kind::Reads || reading.kind == Kind::None) return std::nullopt;
  AmountAdvice out;
  for (const Mark& mark : reading.marks) {
    if (!out.cause.empty()) out.cause += ", ";
    out.cause += Phrase(text, mark, separator);
  }
  const std::string shown = Shown(text);
  switch (reading.kind) {
    // The amounts are indexed unchecked: One needs at least one entry in the reading, Two at least
    // two.
    case Kind::One: {
      // Only marks of this kind add the hint: one gives the singular, two or more the plural, and
      // a grouping mark alone adds nothing.
      const size_t hidden = CountOf(reading, MarkKind::InvisibleOrQuote);
      out.advice = "schreiben Sie " + reading.amounts[0] + " statt " + shown;
      if (hidden > 0) out.advice += hidden == 1 ? " (ohne das Zeichen)" : " (ohne die Zeichen)";
      break;
    }
    case Kind::Two:
      out.advice = "schreiben Sie " + reading.amounts[0] + " oder " + reading.amounts[1] + " statt " + shown +
                   ", je nachdem, welcher Betrag gemeint ist";
      break;
    default:
      out.advice = "orvexport liest keine Zahl mit diesem Zeichen: schreiben Sie die Zahl ohne es";
      break;
  }
  return out;
}

}  // namespace orv::check

/*
 * Works out which amount a value text means when ParseRealNumber rejects it. ReadAmount returns at
 * once for a text that parses; otherwise a Reader splits it into characters and peels it from the
 * outside in: wrapping, currency and words, then the sign, then digits with separators and
 * exponent. The steps add their marks to one shared reading and narrow the same range, so their
 * order matters. Finish sorts the marks and parses the proposed amounts again, so that none is
 * handed out which the run would still reject.
 */
#include "check/amount_reading.h"

#include <algorithm>

#include "check/findings.h"
#include "check/shown.h"
#include "settings/real_number.h"

namespace orv::check {
namespace {

// at and size count bytes of the text, position counts characters from 1. They part after a
// multi-byte character: in the UTF-8 text "€5" the digit has at 3 but position 2.
struct Character {
  uint32_t cp;
  size_t at, size, position;
};

bool IsDigit(uint32_t cp) { return cp >= '0' && cp <= '9'; }
// Setting bit 0x20 maps A to Z onto a to z, so one range test does for both cases.
bool IsAsciiLetter(uint32_t cp) { return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z'; }
// 0xD7 and 0xF7 lie among the Latin-1 letters but are the multiplication and division signs.
bool IsLetter(uint32_t cp) {
  return IsAsciiLetter(cp) || (cp >= 0xC0 && cp <= 0xFF && cp != 0xD7 && cp != 0xF7);
}

// Blanks that spreadsheets and phones put between groups of digits.
bool IsGroupingBlank(uint32_t cp) {
  return cp == 0x20 || cp == 0xA0 || cp == 0x202F || cp == 0x2009 || cp == 0x2007;
}
// An apostrophe has two roles, told apart by place: at the edge of the number Edges takes it as a
// quote, between digits Body takes it as a thousands separator.
bool IsApostrophe(uint32_t cp) { return cp == 0x27 || cp == 0x2019; }
bool IsGroupingCharacter(uint32_t cp) { return IsGroupingBlank(cp) || IsApostrophe(cp); }

// What may stand around a number without changing it: blanks, invisible
// characters and quotes.
bool IsWrapping(uint32_t cp) {
  switch (cp) {
    case 0x22:
    case 0x27:
    case 0xAB:
    case 0xBB:
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x200B:
    case 0xFEFF:
      return true;
    default:
      return IsGroupingBlank(cp);
  }
}

class Reader {
 public:
  Reader(std::string_view text, char separator, bool utf8) : separator_(separator) {
    for (size_t at = 0, position = 1; at < text.size(); ++position) {
      const FileCharacter c = CharacterAt(text, at, utf8);
      chars_.push_back({c.codePoint, at, c.length, position});
      at += c.length;
    }
  }

  // Edges runs again after each sign, since currency may stand inside it, as in "(EUR 5)" or
  // "-€5". With ',' in use, "(4.085,14) EUR" loses EUR and the blank, then the parentheses, which
  // set the sign; Body gets 4.085,14 and the amount is -4085,14.
  AmountReading Read() {
    size_t i = 0, j = chars_.size();
    Edges(i, j);
    std::string sign;
    if (i < j && chars_[i].cp == '(' && j - i >= 2 && chars_[j - 1].cp == ')') {
      AddMark(MarkKind::Parentheses, i, i + 1);
      sign = "-";
      ++i;
      --j;
      Edges(i, j);
    } else if (i < j && (chars_[i].cp == '+' || chars_[i].cp == '-')) {
      sign = std::string(1, static_cast<char>(chars_[i].cp));
      ++i;
      // A space between the sign and its number is named, as one within it.
      for (; i < j && chars_[i].cp == 0x20; ++i) AddMark(MarkKind::InvisibleOrQuote, i, i + 1, true);
      Edges(i, j);
    }
    // Tried only while no sign is found: in "-5-" the second minus stays in the range and Body
    // reports it as unexpected.
    if (sign.empty() && i < j && chars_[j - 1].cp == '-') {
      AddMark(MarkKind::TrailingMinus, j - 1, j);
      sign = "-";
      --j;
      // Edges would drop these spaces without a mark. Marked, they keep "573,17 -" from being
      // Unambiguous, while "573,17-" is.
      for (; j > i && chars_[j - 1].cp == 0x20; --j) AddMark(MarkKind::InvisibleOrQuote, j - 1, j);
      Edges(i, j);
    }
    if (reading_.kind == AmountReading::Kind::Unexpected) return Finish();
    Body(i, j, sign);
    return Finish();
  }

 private:
  // Marks the characters [from, to), which must not be empty; the byte size runs from the start of
  // the first to the end of the last.
  void AddMark(MarkKind kind, size_t from, size_t to, bool before = false) {
    const Character& first = chars_[from];
    const Character& last = chars_[to - 1];
    reading_.marks.push_back(
        {kind, first.position, first.at, last.at + last.size - first.at, first.cp, before});
  }
  // Sets the kind and adds the mark together, because Finish looks for that mark whenever the kind
  // is Unexpected.
  void Unexpected(size_t i) {
    AddMark(MarkKind::Unexpected, i, i + 1);
    reading_.kind = AmountReading::Kind::Unexpected;
    reading_.amounts.clear();
  }

  // A word of letters at [from, to): "EUR" is the currency.
  MarkKind WordKind(size_t from, size_t to) const {
    if (to - from != 3) return MarkKind::Text;
    const char eur[] = "EUR";
    for (size_t k = 0; k < 3; ++k) {
      // Clearing bit 0x20 raises ASCII letters to capitals, so "eur" and "Eur" match too.
      if ((chars_[from + k].cp & ~0x20u) != static_cast<uint32_t>(eur[k])) return MarkKind::Text;
    }
    return MarkKind::Currency;
  }

  // Takes what stands before and after the number: blanks, quotes,
  // currency and words.
  void Edges(size_t& i, size_t& j) {
    // The left side goes first. A text of letters alone is used up here, the range becomes empty,
    // and Body finds no digits.
    while (i < j) {
      const uint32_t cp = chars_[i].cp;
      if (cp == 0x20) {
        ++i;
      } else if (IsWrapping(cp)) {
        AddMark(MarkKind::InvisibleOrQuote, i, i + 1, true);
        ++i;
      } else if (cp == 0x20AC) {
        AddMark(MarkKind::Currency, i, i + 1, true);
        ++i;
      } else if (IsLetter(cp)) {
        size_t end = i;
        while (end < j && IsLetter(chars_[end].cp)) ++end;
        AddMark(WordKind(i, end), i, end, true);
        i = end;
      } else {
        break;
      }
    }
    while (j > i) {
      const uint32_t cp = chars_[j - 1].cp;
      if (cp == 0x20) {
        --j;
      } else if (IsWrapping(cp)) {
        AddMark(MarkKind::InvisibleOrQuote, j - 1, j);
        --j;
      } else if (cp == 0x20AC) {
        AddMark(MarkKind::Currency, j - 1, j);
        --j;
      } else if (IsLetter(cp)) {
        size_t start = j;
        while (start > i && IsLetter(chars_[start - 1].cp)) --start;
        // An exponent letter right after a digit belongs to the number: 1E.
        if (j - start == 1 && (cp | 0x20) == 'e' && start > i && IsDigit(chars_[start - 1].cp)) break;
        AddMark(WordKind(start, j), start, j);
        j = start;
      } else {
        break;
      }
    }
  }

  static bool IsSeparator(uint32_t cp) { return cp == '.' || cp == ',' || IsGroupingCharacter(cp); }

  // Digits in groups of three after a lead of one to three that does not
  // begin with 0 (unless it is 0 alone, which takes no group).
  static bool GroupedInThrees(const std::vector<std::string>& groups, size_t count) {
    // A leading 0 rules out thousands, so "0.234" can only be a decimal number.
    if (count < 2 || groups[0].empty() || groups[0].size() > 3 || groups[0][0] == '0') return false;
    for (size_t k = 1; k < count; ++k) {
      if (groups[k].size() != 3) return false;
    }
    return true;
  }

  // Splits what is left into groups of digits and decides from the separators between them what is
  // meant. Returning without a call of One or Unexpected leaves the kind at None.
  void Body(size_t i, size_t j, const std::string& sign) {
    // The exponent, taken as it stands.
    size_t mantissaEnd = j;
    std::string exponent;
    for (size_t k = i; k < j; ++k) {
      if ((chars_[k].cp | 0x20) != 'e') continue;
      size_t m = k + 1;
      if (m < j && (chars_[m].cp == '+' || chars_[m].cp == '-')) ++m;
      while (m < j && IsDigit(chars_[m].cp)) ++m;
      // Something other than digits follows, so this is no exponent; the letter stays in the
      // mantissa, where the loop below reports it as unexpected.
      if (m != j) break;
      mantissaEnd = k;
      for (size_t n = k; n < j; ++n) exponent += static_cast<char>(chars_[n].cp);
      break;
    }
    std::vector<std::string> groups(1);
    std::vector<size_t> separators;  // indices into chars_
    // groups stays one longer than separators. A separator in first place is accepted and leaves
    // groups[0] empty; one right after another is unexpected. Testing k == i first also keeps k -
    // 1 from going below the range.
    for (size_t k = i; k < mantissaEnd; ++k) {
      const uint32_t cp = chars_[k].cp;
      if (IsDigit(cp)) {
        groups.back() += static_cast<char>(cp);
      } else if (IsSeparator(cp) && (k == i || !IsSeparator(chars_[k - 1].cp))) {
        separators.push_back(k);
        groups.emplace_back();
      } else {
        return Unexpected(k);
      }
    }
    std::string digits;
    for (const std::string& group : groups) digits += group;
    if (digits.empty()) return;
    const auto cpOf = [&](size_t s) { return chars_[separators[s]].cp; };
    const char sep = separator_;
    const std::string head = sign;
    if (separators.empty()) return One(head + digits + exponent);
    const size_t count = separators.size();
    const bool same = std::all_of(separators.begin(), separators.end(),
                                  [&](size_t s) { return chars_[s].cp == chars_[separators[0]].cp; });
    if (same && count == 1) {
      const uint32_t c = cpOf(0);
      const std::string decimal = head + groups[0] + sep + groups[1] + exponent;
      // The separator is already the right one, so only the sign or what stood around the number
      // kept it from reading: "573,17-" gives -573,17.
      if (c == static_cast<unsigned char>(sep)) return One(decimal);
      if (c == '.' || c == ',') {
        // With ',' in use, "1.234" can be 1234 or 1,234, so both are offered. "12.50" has no group
        // of three and "1.234E2" has an exponent; each is taken as a decimal only.
        if (exponent.empty() && GroupedInThrees(groups, 2)) {
          AddMark(MarkKind::EitherSeparator, separators[0], separators[0] + 1);
          reading_.kind = AmountReading::Kind::Two;
          reading_.amounts = {head + digits, decimal};
          return;
        }
        AddMark(MarkKind::OtherSeparator, separators[0], separators[0] + 1);
        return One(decimal);
      }
      // A blank or apostrophe cannot be a decimal separator: "1 234" gives 1234, "12 34" is
      // unexpected at the blank.
      if (!GroupedInThrees(groups, 2)) return Unexpected(separators[0]);
      AddMark(MarkKind::Grouping, separators[0], separators[0] + 1);
      return One(head + digits + exponent);
    }
    if (same) {
      if (!GroupedInThrees(groups, groups.size())) {
        // A blank or apostrophe can be named as the culprit; for points or commas, as in "1.2.3",
        // nothing is told.
        if (IsGroupingCharacter(cpOf(0))) return Unexpected(separators[0]);
        return;
      }
      AddMark(MarkKind::Grouping, separators[0], separators[0] + 1);
      return One(head + digits + exponent);
    }
    // A decimal separator after thousands separators of one kind.
    const uint32_t last = cpOf(count - 1);
    const uint32_t group = cpOf(0);
    bool grouped = (last == '.' || last == ',') && group != last;
    // The separators before the last must all be of one kind, and the last group is left out of
    // the test for threes because it holds the decimals: "1.234.567,89" passes, "1.234 567,89"
    // does not.
    for (size_t s = 0; grouped && s + 1 < count; ++s) grouped = cpOf(s) == group;
    if (!grouped || !GroupedInThrees(groups, groups.size() - 1)) {
      for (size_t s = 0; s < count; ++s) {
        if (IsGroupingCharacter(cpOf(s))) return Unexpected(separators[s]);
      }
      return;
    }
    AddMark(MarkKind::Grouping, separators[0], separators[0] + 1);
    if (last != static_cast<unsigned char>(sep))
      AddMark(MarkKind::OtherSeparator, separators[count - 1], separators[count - 1] + 1);
    std::string whole;
    for (size_t g = 0; g + 1 < groups.size(); ++g) whole += groups[g];
    One(head + whole + sep + groups.back() + exponent);
  }

  // The amount is provisional until Finish has parsed it.
  void One(std::string amount) {
    reading_.kind = AmountReading::Kind::One;
    reading_.amounts = {std::move(amount)};
  }

  // Moves the reading out, so a Reader can be read only once. The sort is needed because marks on
  // the right are added from the outside in.
  AmountReading Finish() {
    std::sort(reading_.marks.begin(), reading_.marks.end(),
              [](const Mark& a, const Mark& b) { return a.position < b.position; });
    if (reading_.kind == AmountReading::Kind::Unexpected) {
      // The character that fits nowhere is named last.
      const auto unexpected = std::find_if(reading_.marks.begin(), reading_.marks.end(),
                                           [](const Mark& m) { return m.kind == MarkKind::Unexpected; });
      const Mark mark = *unexpected;
      reading_.marks.erase(unexpected);
      reading_.marks.push_back(mark);
      return std::move(reading_);
    }
    // One amount that does not parse discards the whole reading, the other of two included.
    for (const std::string& amount : reading_.amounts) {
      if (!ParseRealNumber(amount, separator_)) {
        reading_.kind = AmountReading::Kind::None;
        reading_.amounts.clear();
        break;
      }
    }
    if (reading_.kind == AmountReading::Kind::None) reading_.marks.clear();
    return std::move(reading_);
  }

  char separator_;
  std::vector<Character> chars_;
  AmountReading reading_;
};

}  // namespace

bool AmountReading::Has(MarkKind wanted) const {
  return std::any_of(marks.begin(), marks.end(), [&](const Mark& m) { return m.kind == wanted; });
}

// Parentheses, words, quotes and marked blanks make a single amount one to ask about: "573,17-"
// passes, "(573,17)" does not. An amount without marks passes.
bool AmountReading::Unambiguous() const {
  if (kind != Kind::One) return false;
  return std::all_of(marks.begin(), marks.end(), [](const Mark& m) {
    return m.kind == MarkKind::OtherSeparator || m.kind == MarkKind::Grouping ||
           m.kind == MarkKind::TrailingMinus || m.kind == MarkKind::Currency;
  });
}

AmountReading ReadAmount(std::string_view text, char separator, bool utf8) {
  if (ParseRealNumber(text, separator)) {
    AmountReading reads;
    reads.kind = AmountReading::Kind::Reads;
    return reads;
  }
  return Reader(text, separator, utf8).Read();
}

}  // namespace orv::check

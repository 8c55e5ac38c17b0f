#include "check/start_month.h"

#include <vector>

#include "check/names.h"

namespace orv::check {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

int Number(std::string_view digits) {
  int n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

std::string Key(int year, int month) {
  std::string key = std::to_string(year);
  return key + (month < 10 ? "0" : "") + std::to_string(month);
}

// A year of two digits may stand for either century.
void AddYearMonth(std::vector<std::string>& keys, std::string_view year, std::string_view month) {
  const int m = Number(month);
  if (m < 1 || m > 12) return;
  if (year.size() == 4) {
    if (year.front() != '0') keys.push_back(Key(Number(year), m));
  } else if (year.size() == 2) {
    keys.push_back(Key(1900 + Number(year), m));
    keys.push_back(Key(2000 + Number(year), m));
  }
}

// Every plain reading of the text as a year and a month.
std::vector<std::string> Readings(std::string_view text) {
  std::vector<std::string> keys;
  // Six digits and something after them, as a comment mark: the digits.
  if (text.size() > 6 && AllDigits(text.substr(0, 6)) && !IsDigit(text[6])) {
    if (IsRegularMonthKey(text.substr(0, 6))) keys.emplace_back(text.substr(0, 6));
    return keys;
  }
  // Two groups of digits parted by one mark: year and month in either order.
  const size_t mark = text.find_first_of(".-/_ ,");
  if (mark != std::string_view::npos) {
    const std::string_view first = text.substr(0, mark), second = text.substr(mark + 1);
    if (!AllDigits(first) || !AllDigits(second)) return keys;
    if (first.size() == 4 && second.size() <= 2) AddYearMonth(keys, first, second);
    if (second.size() == 4 && first.size() <= 2) AddYearMonth(keys, second, first);
    if (first.size() == 2 && second.size() == 2) {
      AddYearMonth(keys, first, second);
      AddYearMonth(keys, second, first);
    }
    return keys;
  }
  if (!AllDigits(text)) return keys;
  if (text.size() == 4) {  // JJMM or MMJJ
    AddYearMonth(keys, text.substr(0, 2), text.substr(2));
    AddYearMonth(keys, text.substr(2), text.substr(0, 2));
  } else if (text.size() == 5) {  // JJJJM
    AddYearMonth(keys, text.substr(0, 4), text.substr(4));
  }
  return keys;
}

}  // namespace

std::optional<std::string> StartMonthMeant(std::string_view start,
                                           const std::function<bool(std::string_view key)>& sectionHolds) {
  if (IsRegularMonthKey(start)) return std::nullopt;
  std::optional<std::string> meant;
  for (const std::string& key : Readings(start)) {
    if (!sectionHolds(key) || key == meant) continue;
    if (meant) return std::nullopt;  // two months it could mean
    meant = key;
  }
  return meant;
}

std::optional<MonthPassedBy> MonthThatDoesNotExist(std::string_view key) {
  if (key.size() != 6 || !AllDigits(key) || key.front() == '0') return std::nullopt;
  const int year = Number(key.substr(0, 4)), month = Number(key.substr(4));
  if (month == 0 && year > 1000) return MonthPassedBy{Key(year - 1, 12), Key(year, 1), month};
  if (month > 12 && year < 9999) return MonthPassedBy{Key(year, 12), Key(year + 1, 1), month};
  return std::nullopt;
}

}  // namespace orv::check

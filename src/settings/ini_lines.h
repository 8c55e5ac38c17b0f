#pragma once

// The lines of a settings text one by one, with their numbers, split as the
// settings object splits them: CR, LF and CR LF each end a line, LF CR is
// two ends with an empty line between them, and the text ends at its first
// byte 0. A last line without an end is a line; an end at the very end adds
// none. For tools that point at a line; the settings object itself never
// numbers its lines.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "settings/ini_text.h"

namespace orv::ini_text {

// One line, untrimmed and without its end, numbered from 1.
struct NumberedLine {
  std::string_view text;
  size_t number = 0;
};

class LineSplitter {
 public:
  explicit LineSplitter(std::string_view text) : rest_(UpToFirstZero(text)) {}

  // The next line; false after the last.
  bool Next(NumberedLine& line) {
    if (rest_.empty()) return false;
    size_t end = 0;
    while (end < rest_.size() && rest_[end] != '\r' && rest_[end] != '\n') ++end;
    line.text = rest_.substr(0, end);
    line.number = ++number_;
    if (end < rest_.size())
      end += rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n' ? 2 : 1;
    rest_.remove_prefix(end);
    return true;
  }

 private:
  std::string_view rest_;
  size_t number_ = 0;
};

}  // namespace orv::ini_text

#pragma once

#include <string>
#include <vector>

namespace orv::testing {

// A program's output split at its LF line ends; the end of the last line
// makes no empty line after it.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t next = text.find('\n', at);
    if (next == std::string::npos) next = text.size();
    lines.push_back(text.substr(at, next - at));
    at = next + 1;
  }
  return lines;
}

}  // namespace orv::testing

#pragma once

#include <string>

namespace orv::testing {

// One series line, as the series files hold it.
inline std::string Line(long long counter, const std::string& real) {
  return std::to_string(counter) + "   " + real + "\r\n";
}

}  // namespace orv::testing

#pragma once

#include <string>

namespace orv::testing {

// Pieces of a settings file, with CR LF line ends.
inline std::string Start(const std::string& key) { return "[Startdaten]\r\nBuchungsmonat=" + key + "\r\n"; }
inline std::string Month(const std::string& key, const std::string& body) {
  return "[Monat" + key + "]\r\n" + body;
}

}  // namespace orv::testing

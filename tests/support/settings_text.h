#pragma once

#include <string>

#include "settings/keys.h"

namespace orv::testing {

// Pieces of a settings file, with CR LF line ends.
inline std::string Start(const std::string& key) {
  return "[" + std::string(keys::kStartSection) + "]\r\n" + std::string(keys::kStartMonth) + "=" + key +
         "\r\n";
}
inline std::string Month(const std::string& key, const std::string& body) {
  return "[" + keys::MonthSectionName(key) + "]\r\n" + body;
}

// Every month from 100001 to 999912 and then 1000001, which steps to
// 100001 again: a walk that would never end. 108,001 months are exported
// before it comes back.
inline std::string WalkThatComesBack() {
  std::string settings = Start("100001");
  for (int year = 1000; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month)
      settings +=
          Month(std::to_string(year) + (month < 10 ? "0" : "") + std::to_string(month), "Summe=1\r\n");
  }
  return settings + Month("1000001", "Summe=2\r\n");
}

}  // namespace orv::testing

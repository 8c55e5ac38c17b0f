#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/names.h"

namespace orv::check {

// One line of the settings file as the settings object takes it, with its
// number, for pointing at it. Kept small: a file may have millions.
struct ScannedLine {
  std::string_view text;  // trimmed
  uint32_t number = 0;
  int32_t section = -1;  // the section it belongs to; -1 before the first header
  enum Kind : uint8_t { Skipped, Header, Keyed, Bare } kind = Skipped;
  // The key and value of a keyed line.
  std::string_view Key() const;
  std::string_view Value() const;
};

struct ScannedSection {
  std::string_view name;
  uint32_t header = 0;            // the index of its header line
  uint32_t first = 0;             // the index of the first section of its name
  std::vector<uint32_t> entries;  // the indices of its entry lines
  bool counts = true;             // no later section of the same name
};

// The lines and sections of a settings text, read by the settings object's
// rules, so that every value the run reads can be traced to its line.
struct ScannedFile {
  std::vector<ScannedLine> lines;
  std::vector<ScannedSection> sections;
  // The section that counts, by name.
  NameIndex counting;

  // The section that counts for a name, as the run's lookups take it.
  const ScannedSection* Counting(std::string_view name) const;
  // The last keyed line of a key in a section, as the run takes it.
  const ScannedLine* KeyedLine(const ScannedSection& section, std::string_view key) const;
  size_t LineNumber(const ScannedSection& section) const { return lines[section.header].number; }
};

ScannedFile ScanSettingsText(std::string_view text);

}  // namespace orv::check

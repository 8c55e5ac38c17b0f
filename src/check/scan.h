#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv::check {

// One line of the settings file as the settings object takes it, with its
// number, for pointing at it.
struct ScannedLine {
  size_t number = 0;
  std::string_view text;  // trimmed
  enum Kind { Skipped, Header, Keyed, Bare } kind = Skipped;
  int section = -1;             // the section it belongs to; -1 before the first header
  std::string_view key, value;  // of a keyed line
};

struct ScannedSection {
  std::string_view name;
  size_t header = 0;            // the index of its header line
  std::vector<size_t> entries;  // the indices of its entry lines
  bool counts = true;           // no later section of the same name
};

// The lines and sections of a settings text, read by the settings object's
// rules, so that every value the run reads can be traced to its line.
struct ScannedFile {
  std::vector<ScannedLine> lines;
  std::vector<ScannedSection> sections;
  // The section that counts, by the capital form of its name.
  std::unordered_map<std::string, size_t> counting;

  // The section that counts for a name, as the run's lookups take it.
  const ScannedSection* Counting(std::string_view name) const;
  // The last keyed line of a key in a section, as the run takes it.
  const ScannedLine* KeyedLine(const ScannedSection& section, std::string_view key) const;
  size_t LineNumber(const ScannedSection& section) const { return lines[section.header].number; }
};

ScannedFile ScanSettingsText(std::string_view text);

}  // namespace orv::check

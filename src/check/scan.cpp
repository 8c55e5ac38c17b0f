#include "check/scan.h"

#include <string>
#include <unordered_map>

#include "check/names.h"
#include "settings/ini_lines.h"
#include "settings/ini_text.h"

namespace orv::check {

ScannedFile ScanSettingsText(std::string_view text) {
  ScannedFile file;
  ini_text::LineSplitter splitter(text);
  std::unordered_map<std::string, size_t>& last = file.counting;
  for (ini_text::NumberedLine raw; splitter.Next(raw);) {
    ScannedLine line;
    line.number = raw.number;
    line.text = ini_text::Trim(raw.text);
    line.section = file.sections.empty() ? -1 : static_cast<int>(file.sections.size() - 1);
    switch (ini_text::KindOf(line.text)) {
      case ini_text::LineKind::Skipped:
        break;
      case ini_text::LineKind::Header: {
        line.kind = ScannedLine::Header;
        ScannedSection& section = file.sections.emplace_back();
        section.name = ini_text::Trim(line.text.substr(1, line.text.size() - 2));
        section.header = file.lines.size();
        line.section = static_cast<int>(file.sections.size() - 1);
        const std::string capitals = CapitalForm(section.name);
        if (const auto seen = last.find(capitals); seen != last.end())
          file.sections[seen->second].counts = false;
        last[capitals] = file.sections.size() - 1;
        break;
      }
      case ini_text::LineKind::Entry:
        if (const size_t equals = line.text.find('='); equals != std::string_view::npos) {
          line.kind = ScannedLine::Keyed;
          const ini_text::KeyedLine keyed = ini_text::SplitKeyed(line.text, equals);
          line.key = keyed.key;
          line.value = keyed.value;
        } else {
          line.kind = ScannedLine::Bare;
        }
        if (line.section >= 0)
          file.sections[static_cast<size_t>(line.section)].entries.push_back(file.lines.size());
        break;
    }
    file.lines.push_back(line);
  }
  return file;
}

const ScannedSection* ScannedFile::Counting(std::string_view name) const {
  const auto found = counting.find(CapitalForm(name));
  return found == counting.end() ? nullptr : &sections[found->second];
}

const ScannedLine* ScannedFile::KeyedLine(const ScannedSection& section, std::string_view key) const {
  for (size_t i = section.entries.size(); i-- > 0;) {
    const ScannedLine& line = lines[section.entries[i]];
    if (line.kind == ScannedLine::Keyed && SameName(line.key, key)) return &line;
  }
  return nullptr;
}

}  // namespace orv::check

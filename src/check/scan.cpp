#include "check/scan.h"

#include "check/names.h"
#include "settings/ini_lines.h"
#include "settings/ini_text.h"

namespace orv::check {

std::string_view ScannedLine::Key() const {
  const size_t equals = text.find('=');
  return equals == std::string_view::npos ? std::string_view() : ini_text::SplitKeyed(text, equals).key;
}

std::string_view ScannedLine::Value() const {
  const size_t equals = text.find('=');
  return equals == std::string_view::npos ? std::string_view() : ini_text::SplitKeyed(text, equals).value;
}

ScannedFile ScanSettingsText(std::string_view text) {
  ScannedFile file;
  // As many records as lines, made once: a vector grown by doubling would
  // hold half as much again while it moves.
  const std::string_view body = ini_text::UpToFirstZero(text);
  size_t ends = 1;
  for (size_t i = 0; i < body.size(); ++i)
    ends += body[i] == '\n' || (body[i] == '\r' && (i + 1 == body.size() || body[i + 1] != '\n'));
  file.lines.reserve(ends);
  ini_text::LineSplitter splitter(text);
  for (ini_text::NumberedLine raw; splitter.Next(raw);) {
    ScannedLine line;
    line.number = static_cast<uint32_t>(raw.number);
    line.text = ini_text::Trim(raw.text);
    line.section = file.sections.empty() ? -1 : static_cast<int32_t>(file.sections.size() - 1);
    switch (ini_text::KindOf(line.text)) {
      case ini_text::LineKind::Skipped:
        break;
      case ini_text::LineKind::Header: {
        line.kind = ScannedLine::Header;
        ScannedSection& section = file.sections.emplace_back();
        section.name = ini_text::Trim(line.text.substr(1, line.text.size() - 2));
        section.header = static_cast<uint32_t>(file.lines.size());
        const auto index = static_cast<uint32_t>(file.sections.size() - 1);
        line.section = static_cast<int32_t>(index);
        section.first = index;
        if (const uint32_t before = file.counting.Set(section.name, index); before != NameIndex::kNone) {
          file.sections[before].counts = false;
          section.first = file.sections[before].first;
        }
        break;
      }
      case ini_text::LineKind::Entry:
        line.kind = line.text.find('=') != std::string_view::npos ? ScannedLine::Keyed : ScannedLine::Bare;
        if (line.section >= 0)
          file.sections[static_cast<size_t>(line.section)].entries.push_back(
              static_cast<uint32_t>(file.lines.size()));
        break;
    }
    file.lines.push_back(line);
  }
  return file;
}

const ScannedSection* ScannedFile::Counting(std::string_view name) const {
  const uint32_t found = counting.Find(name);
  return found == NameIndex::kNone ? nullptr : &sections[found];
}

const ScannedLine* ScannedFile::KeyedLine(const ScannedSection& section, std::string_view key) const {
  for (size_t i = section.entries.size(); i-- > 0;) {
    const ScannedLine& line = lines[section.entries[i]];
    if (line.kind == ScannedLine::Keyed && SameName(line.Key(), key)) return &line;
  }
  return nullptr;
}

}  // namespace orv::check

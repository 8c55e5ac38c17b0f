#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The entry lines of one section: the part of the loaded text from its first
// entry line to the end of its last, walked line by line on demand.
struct SectionLines {
  std::string_view body;
  bool Empty() const { return body.empty(); }
};

// Lookups shared by every kind of settings object.
class TCustomIniFile {
 public:
  virtual ~TCustomIniFile() = default;

  // The value of the last matching key in the last matching section, where
  // it lies in the loaded text; no value when there is none.
  virtual std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const = 0;
  virtual SectionLines ReadSectionLines(std::string_view section) const = 0;

  std::string ReadText(std::string_view section, std::string_view key, std::string_view def) const;
  bool HasSection(std::string_view section) const;
  // Raises EOverflow for a number beyond the range of a double.
  double ReadReal(std::string_view section, std::string_view key, double def) const;
};

// A settings file read whole into memory at construction. Sections and
// entries are views into that one buffer; sections are indexed by the
// capital form of their names, so lookups never scan the file.
class TMemIniFile : public TCustomIniFile {
 public:
  // Raises EFOpenError when the file exists but cannot be read.
  explicit TMemIniFile(std::string fileName);
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const override;
  SectionLines ReadSectionLines(std::string_view section) const override;

 private:
  struct Section {
    size_t nameBegin, nameLength;
    size_t bodyBegin, bodyEnd;  // empty when the section has no entry lines
  };

  void Load();
  void Parse();
  const Section* FindSection(std::string_view name) const;

  std::string fileName_;
  std::unique_ptr<char[]> text_;
  size_t length_ = 0;
  std::vector<Section> sections_;
  std::vector<uint32_t> hashes_;  // of each section's capital form
  std::vector<uint32_t> slots_;   // section index + 1, or 0; a power of two long
};

}  // namespace orv

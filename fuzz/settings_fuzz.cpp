// The settings object built from any file, against a plain re-parse of the
// same bytes: every section and key name found in the input (and variants of
// them in other letter cases or with white space around them) is looked up
// in both, with the lookups the export run makes.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "failure/failure.h"
#include "platform/platform.h"
#include "settings/ini_file.h"
#include "settings/real_number.h"

namespace {

using orv::platform::UpperCase;

// The model is not what is being explored: leaving it uninstrumented keeps
// its comparisons from crowding out the program's and speeds each run.
#define ORV_MODEL __attribute__((no_sanitize("coverage")))

struct ModelSection {
  std::string name;
  std::vector<std::string> lines;  // trimmed
};

ORV_MODEL bool White(unsigned char c) { return c <= 32; }

ORV_MODEL std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && White(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && White(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// The file read the plain way: byte by byte, one line at a time.
ORV_MODEL std::vector<ModelSection> Reparse(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // a line has begun and has not ended
  for (size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);

  std::vector<ModelSection> sections;
  for (const std::string& raw : lines) {
    const std::string t = Trimmed(raw);
    if (t.empty() || t[0] == ';') continue;
    if (t.size() > 1 && t[0] == '[' && t[t.size() - 1] == ']') {
      sections.push_back({Trimmed(t.substr(1, t.size() - 2)), {}});
    } else if (!sections.empty()) {
      sections.back().lines.push_back(t);
    }
  }
  return sections;
}

ORV_MODEL bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperCase(static_cast<unsigned char>(a[i])) != UpperCase(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

ORV_MODEL const ModelSection* LastSection(const std::vector<ModelSection>& sections,
                                          const std::string& name) {
  const ModelSection* found = nullptr;
  for (const ModelSection& s : sections) {
    if (SameName(s.name, name)) found = &s;
  }
  return found;
}

ORV_MODEL std::optional<std::string> ModelValue(const std::vector<ModelSection>& sections,
                                                const std::string& section, const std::string& key) {
  const ModelSection* s = LastSection(sections, section);
  if (s == nullptr) return std::nullopt;
  std::optional<std::string> value;
  for (const std::string& line : s->lines) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos && SameName(Trimmed(line.substr(0, equals)), key))
      value = Trimmed(line.substr(equals + 1));
  }
  return value;
}

// A lower-case form by the inverse of the upper-case mapping, where it has one.
ORV_MODEL std::string Flipped(const std::string& s) {
  static const auto lower = [] {
    struct Table {
      unsigned char map[256];
    } t;
    for (int c = 0; c < 256; ++c) t.map[c] = static_cast<unsigned char>(c);
    for (int c = 255; c >= 0; --c) {
      const unsigned char upper = UpperCase(static_cast<unsigned char>(c));
      if (upper != c) t.map[upper] = static_cast<unsigned char>(c);
    }
    return t;
  }();
  std::string out = s;
  for (char& c : out) c = static_cast<char>(lower.map[static_cast<unsigned char>(c)]);
  return out;
}

ORV_MODEL void AddName(std::vector<std::string>& names, const std::string& name) {
  if (names.size() >= 20) return;
  for (const std::string& n : names) {
    if (n == name) return;
  }
  names.push_back(name);
}

// The settings file, in a directory of this process's own, removed at exit.
class SettingsFile {
 public:
  SettingsFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvfuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    directory_ = pattern;
    path_ = directory_ + "/A_Orvalek.orv";
  }
  ~SettingsFile() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string directory_, path_;
};

const std::string& SettingsPath() {
  static const SettingsFile file;
  return file.Path();
}

[[noreturn]] void Mismatch(const char* what, const std::string& section, const std::string& key) {
  std::fprintf(stderr, "%s differs for section [%s] key [%s]\n", what, section.c_str(), key.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // A new file each time: rewriting one in place makes some file systems
  // write it out to disk at every close.
  ::unlink(SettingsPath().c_str());
  FILE* file = std::fopen(SettingsPath().c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0)
    std::abort();

  const orv::TMemIniFile ini(SettingsPath());
  const std::vector<ModelSection> model = Reparse(bytes);

  std::vector<std::string> sections = {"Startdaten", "Monat200401", ""};
  std::vector<std::string> keys = {"Buchungsmonat", "Summe", "Sozialanteil", ""};
  for (const ModelSection& s : model) {
    AddName(sections, s.name);
    AddName(sections, Flipped(s.name));
    AddName(sections, s.name + " ");
    for (const std::string& line : s.lines) {
      const size_t equals = line.find('=');
      if (equals == std::string::npos) {
        AddName(keys, line);  // a bare line is no key
        continue;
      }
      const std::string key = Trimmed(line.substr(0, equals));
      AddName(keys, key);
      AddName(keys, Flipped(key));
      AddName(keys, "\t" + key);
    }
  }

  const double missing = -2147483648.0;
  for (const std::string& section : sections) {
    const ModelSection* s = LastSection(model, section);
    if (ini.HasSection(section) != (s != nullptr && !s->lines.empty())) Mismatch("HasSection", section, "");
    for (const std::string& key : keys) {
      const std::optional<std::string> value = ModelValue(model, section, key);
      if (ini.ReadText(section, key, "\x01none") != value.value_or("\x01none"))
        Mismatch("ReadText", section, key);

      // ReadReal is ReadText, then the number reading and the narrowing.
      std::optional<double> expected = missing;
      if (value && !value->empty()) {
        if (const std::optional<orv::Extended> x =
                orv::ParseRealNumber(*value, orv::platform::DecimalSeparator()))
          expected = x->ToDouble();
      }
      try {
        const double got = ini.ReadReal(section, key, missing);
        if (!expected || std::memcmp(&got, &*expected, sizeof got) != 0) Mismatch("ReadReal", section, key);
      } catch (const orv::EOverflow&) {
        if (expected) Mismatch("ReadReal overflow", section, key);
      }
    }
  }
  return 0;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/locale_cause.h"
#include "check/scan.h"
#include "check/surroundings.h"
#include "check/walk.h"
#include "platform/number_locale.h"

namespace orv::check {

// In the order findings of one line are listed; Error makes the check's
// status 2.
enum class Severity { Error, Warning, Note };

// What the check is given: the file as orvexport meets it, and what the
// walk of the months made of it.
enum class FileState { Present, Missing, Directory };

struct CheckInput {
  std::string_view path;       // the settings file as given, in the system's text
  std::string_view shownName;  // the same, as findings name it
  FileState state = FileState::Present;
  std::string_view text;  // the file's bytes
  const ScannedFile* file = nullptr;
  const WalkReport* report = nullptr;
  char separator = ',';           // the decimal separator of the locale
  bool listingAll = false;        // --alle: every month is listed after the findings
  platform::NumberLocale locale;  // where the separator comes from
  bool germanLocale = true;       // whether the system has the locale advice names for the comma
  // Beside a missing file: the entries that are probably it, and the name
  // of the file itself, without its folder.
  std::vector<std::string> lookAlikes;
  std::string fileName;
  // A series file the run could not create, where there is one.
  const SeriesFileProblem* series = nullptr;
};

// One finding, of one rule, at one line of the file (0: the file as a
// whole). It is about the sections or facts named in `about` (capital
// forms), so that the findings it makes redundant can be told.
struct Finding {
  size_t line = 0;
  Severity severity = Severity::Error;
  std::string_view code;
  std::string message;
  std::vector<std::string> about;
};

// What every rule reads: the input, and the facts of it that several rules
// need, each worked out once from the file and the walk (never from what
// another rule found).
class RuleContext {
 public:
  explicit RuleContext(const CheckInput& input);

  const CheckInput& input;
  const ScannedFile& file;
  const WalkReport& report;
  const char separator;

  size_t LineOf(const ScannedSection& section) const { return file.LineNumber(section); }
  // The file is UTF-16, of which the settings object reads nothing.
  bool Utf16() const { return utf16_; }
  // The file starts with a UTF-8 byte order mark; it hides a header when
  // the first line is one.
  bool BomLine() const { return bomLine_; }
  bool BomHidesHeader() const { return bomHeader_; }
  // Calls visit with each line that begins like a section header but is
  // none, in order: read from the text again, as a file may have millions.
  template <class Visit>
  void ForEachBrokenHeader(Visit visit) const {
    if (!anyBroken_) return;
    file.ForEachLine([&](const ScannedLine& line) {
      if (IsBrokenHeader(line)) visit(line);
      return true;
    });
  }
  static bool IsBrokenHeader(const ScannedLine& line) {
    return line.Kind() != ScannedLine::Header && line.Text().front() == '[';
  }
  // The month sections after the end of the walk, and the earliest of them.
  const ScannedSection* FirstAfterEnd() const { return after_; }
  size_t AfterEndCount() const { return afterCount_; }
  // The earlier sections of a name, which do not count.
  std::vector<const ScannedSection*> Shadowed(std::string_view name) const;
  // The section that counts for the month of the walk of that index, found
  // once for the many rules that read it.
  const ScannedSection* MonthSection(size_t month) const { return months_[month]; }
  // [Startdaten] and its Buchungsmonat line, where the file has them.
  const ScannedSection* Start() const;
  std::optional<ScannedLine> StartLine() const;
  // Whether the locale, rather than the file, is why values do not read.
  const LocaleCause& Locale() const { return locale_; }

 private:
  LocaleCause locale_;
  bool utf16_ = false, bomLine_ = false, bomHeader_ = false;
  bool anyBroken_ = false;
  std::vector<const ScannedSection*> months_;
  const ScannedSection* after_ = nullptr;
  size_t afterCount_ = 0;
};

// Where a rule puts its findings; the code and severity are its rule's.
class Emit {
 public:
  virtual ~Emit() = default;
  // A finding at a line, about the capital forms of the names given.
  void Add(size_t line, std::string message, std::vector<std::string> about = {}) {
    AddOfKind({}, line, std::move(message), std::move(about));
  }
  // The same, of a kind: repeated findings of a rule are grouped only with
  // those of their kind, so that a value with one cause and advice never
  // stands for values with another.
  virtual void AddOfKind(std::string_view kind, size_t line, std::string message,
                         std::vector<std::string> about = {}) = 0;
};

using RuleCheck = void (*)(const RuleContext&, Emit&);

// What a rule's findings point at, for the words that count them when they
// are grouped.
enum class Unit { File, Line, Section, Value };

struct Rule {
  std::string_view code;
  Severity severity;
  Unit unit;
  std::string_view title;  // German, for --regeln and the manual
  RuleCheck check;
  // The codes whose findings this rule's findings make redundant, parted by
  // blanks: a finding of such a code is dropped when it is about a name one
  // of this rule's findings is about. "*": every other finding is dropped.
  std::string_view makesRedundant;
};

// The capital form under which a finding names what it is about.
std::string About(std::string_view name);
// What the start month's findings are about: the walk begins without one.
inline constexpr std::string_view kAboutStartMonth = "\x01start";
// What a finding on the folder around the file is about, such as a series
// file that cannot be created: no finding on the file's text makes it
// redundant, not even "*".
inline constexpr std::string_view kAboutBeside =
    "\x01"
    "beside";

}  // namespace orv::check

#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/findings.h"
#include "check/scan.h"
#include "settings/ini_file.h"

namespace orv::check {

struct MonthFindings {
  std::string key;
  ValueFinding sum;
  std::optional<ValueFinding> share;  // none when the run ends at the sum
};

// The months the walk exports, in order, at 10 bytes a month: a walk may
// have millions. The key and the status of each value are kept; what else
// a value's finding holds is looked up in the settings object again when
// it is asked for, as the walk found it.
class WalkedMonths {
 public:
  struct Iterator {
    const WalkedMonths* months;
    size_t at;
    MonthFindings operator*() const { return (*months)[at]; }
    Iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator==(const Iterator& other) const { return at == other.at; }
  };

  size_t size() const { return months_.size(); }
  bool empty() const { return months_.empty(); }
  MonthFindings operator[](size_t i) const;
  MonthFindings front() const { return (*this)[0]; }
  MonthFindings back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  std::string Key(size_t i) const;
  ValueStatus SumStatus(size_t i) const { return static_cast<ValueStatus>(months_[i].sum); }
  // None when the run ends at the sum.
  std::optional<ValueStatus> ShareStatus(size_t i) const;
  ValueFinding Sum(size_t i) const;
  std::optional<ValueFinding> Share(size_t i) const;

  // Where the findings are looked up again.
  void ReadFrom(const TCustomIniFile& settings, char separator) {
    settings_ = &settings;
    separator_ = separator;
  }
  void Add(const std::string& key, ValueStatus sum, std::optional<ValueStatus> share);

 private:
  static constexpr uint8_t kNoShare = 0xFF;
  static constexpr uint8_t kLongKey = 0xFF;
  struct Month {
    char key[7];  // keys after the first have at most 7 characters
    uint8_t keySize;
    uint8_t sum, share;
  };
  std::vector<Month> months_;
  std::string first_;              // the first key, as Buchungsmonat gives it
  std::vector<std::string> long_;  // any later key of more than 7 characters
  const TCustomIniFile* settings_ = nullptr;
  char separator_ = ',';
};

enum class WalkEndKind {
  NoSection,              // no header for the next month
  SectionWithoutEntries,  // a header, but no entry line under it
  KeyCannotBeStepped,     // the run ends with EConvertError
  ComesBack,              // the walk returns to a month it has exported: EConvertError
  Overflow,               // the run ends with EOverflow
};

struct WalkEnd {
  WalkEndKind kind = WalkEndKind::NoSection;
  std::string key;      // the month the walk ended at
  std::string message;  // the failure's message, when a failure ends the run
};

enum class UnreachedKind : uint8_t {
  Shadowed,        // a later section of the same name counts instead
  BeforeStart,     // a month before the start month
  AfterEnd,        // a month after the end of the walk
  NotAMonthName,   // a name close to MonthYYYYMM, but not of that form
  NoMonthSection,  // a section of another kind
  NotOnTheWay,     // a month the steps pass by
};

struct UnreachedSection {
  std::string_view name;
  UnreachedKind kind = UnreachedKind::NotOnTheWay;
  // For NotAMonthName: the name probably meant, if clear. Worked out when
  // asked, as a file may have millions of unreached sections.
  std::string Meant() const;
};

// The sections of the file that the walk never reaches, by kind: one byte
// a section, by its index, kReached for those it reaches.
struct UnreachedKinds {
  static constexpr uint8_t kReached = 0xFF;
  std::vector<uint8_t> kinds;
  // Calls visit with each unreached section of the file, in file order;
  // with those of one kind, where one is given.
  template <class Visit>
  void ForEach(const ScannedFile& file, Visit visit, std::optional<UnreachedKind> only = std::nullopt) const {
    for (size_t i = 0; i < kinds.size(); ++i) {
      if (kinds[i] == kReached || (only && kinds[i] != static_cast<uint8_t>(*only))) continue;
      const ScannedSection& section = file.sections[i];
      visit(UnreachedSection{file.NameOf(section), static_cast<UnreachedKind>(kinds[i])}, section);
    }
  }
};

struct WalkReport {
  std::optional<std::string_view> start;  // Buchungsmonat as the file gives it
  WalkedMonths months;
  WalkEnd end;
  UnreachedKinds unreached;
  // The failure that ends the run, to be raised once the findings are out.
  std::exception_ptr failure;

  size_t ValuesRead() const;
  size_t ValuesWalked() const;
};

// Walks the months from the start month exactly as the export run does and
// says what becomes of each value, where and why the walk ends, and which
// sections it never reaches. Values come from the entry lines of the
// settings object; texts point into it.
WalkReport WalkMonths(const TMemIniFile& settings, const ScannedFile& file, char separator);

// What the run's ReadReal makes of a key of a section that exists, and why.
ValueFinding LookUpValue(const TCustomIniFile& settings, std::string_view section, std::string_view key,
                         char separator);

// A bare line that only lacks its "=": the key alone, or the key and its
// value parted by a blank or a colon.
bool IsBareLineOf(std::string_view line, std::string_view key);

// The sections of the file that the walk of the report never reaches.
// The scan's sections are the settings object's, in the same order.
UnreachedKinds UnreachedSections(const ScannedFile& file, const WalkReport& report);

}  // namespace orv::check

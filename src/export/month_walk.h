#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "export/month_key.h"
#include "export/walk_guard.h"
#include "series/series_file.h"
#include "settings/ini_file.h"

namespace orv {

// The months of a run, one after the other, from the start month on: for
// each the key, the name of its section and its counter. The key is stepped
// where it stands, so that the run's CurrentMonthKey is the walk's own.
//
//   for (MonthWalk month(key); settings.HasSection(month.Section()); month.Step()) {
//     const int32_t counter = month.Enter();
//     ...
//   }
class MonthWalk {
 public:
  explicit MonthWalk(std::string& key);
  MonthWalk(const MonthWalk&) = delete;
  MonthWalk& operator=(const MonthWalk&) = delete;

  const std::string& Key() const { return key_; }
  // "Monat" immediately followed by the key.
  const std::string& Section() const { return names_[at_]; }
  // What the settings' Anticipate gave for Section(), where HintAhead kept
  // it, else none; and whether the name is known to hold no line end, as
  // every name after the first does: a key stepped is digits and signs.
  TMemIniFile::SectionHint SectionHint() const { return {hints_[at_].hash, stepped_}; }

  // The counter of the month about to be exported, 0 for the first; raises
  // EConvertError when the walk has exported the month before, or when the
  // counter would pass 2147483647.
  int32_t Enter() {
    const int32_t counter = followsEntered_ ? guard_.EnterFollowing(key_) : guard_.Enter(key_);
    entered_ = true;
    followsEntered_ = false;
    if (counter == counterOfText_ + 1) [[likely]]
      StepCounterText();
    else if (counter != counterOfText_)
      counterText_ = SeriesCounterOf(counter);
    counterOfText_ = counter;
    if (enteredHook != nullptr) [[unlikely]]
      enteredHook(counter);
    return counter;
  }
  // The counter Enter gave last as the series lines write it, 0 before:
  // stepped with the counter, mostly in its last digit alone.
  const SeriesCounter& CounterText() const { return counterText_; }

  // Called with the counter as each month is entered, where a test build of
  // the program sets it (to end the process at a month and see what the
  // series files hold then); null in the program.
  static inline void (*enteredHook)(int32_t counter) = nullptr;

  // The section name of the month three on, where its key follows for sure
  // (regular keys step without fail); else null. For look-ahead only.
  const std::string* SectionAhead() {
    // Mostly the names up to two on are known, the second stepped from a
    // regular key: the third is stepped from it.
    if (known_ == kAhead - 1) [[likely]] {
      const std::string& last = names_[(at_ + kAhead - 2) % kAhead];
      std::string& next = names_[(at_ + kAhead - 1) % kAhead];
      if (next.size() == 11 && StepSteppedMonthKeyInto(last.data() + 5, next.data() + 5)) {
        known_ = kAhead;
        hints_[(at_ + kAhead - 1) % kAhead] = {};
        return &next;
      }
    }
    return StepAhead();
  }

  // Keeps what the settings' Anticipate gave for the name SectionAhead gave
  // last, for the lookup of its month.
  void HintAhead(TMemIniFile::SectionHint hint) { hints_[(at_ + kAhead - 1) % kAhead] = hint; }

  // To the next month: the key steps by NextMonthKey, which raises
  // EConvertError when its year or month text is no whole number.
  void Step() {
    if (known_ >= 2) [[likely]] {
      // The next name was stepped from this one as a regular key steps:
      // the key is the one it holds.
      at_ = (at_ + 1) % kAhead;
      std::memcpy(key_.data(), names_[at_].data() + 5, 6);
      followsEntered_ = entered_;
      entered_ = false;
      stepped_ = true;
      --known_;
      return;
    }
    StepKey();
  }

 private:
  static constexpr size_t kAhead = 4;  // this month's name and three more

  // SectionAhead where names are to be stepped by a loop, or cannot be.
  const std::string* StepAhead();
  // Step where the next name is not known: the key steps as NextMonthKey
  // steps it, and the next name is written from it.
  void StepKey();

  // The counter's text one on: the nines at its end turn to zeros and the
  // digit before them goes up, or a one comes before them all.
  void StepCounterText() {
    char* const digits = counterText_.digits;
    size_t i = counterText_.size;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
      ++digits[i - 1];
      return;
    }
    for (size_t j = counterText_.size; j > 0; --j) digits[j] = digits[j - 1];
    digits[0] = '1';
    ++counterText_.size;
  }

  std::string& key_;
  WalkGuard guard_;
  // The names of this month's section and the next ones', in turn: a month
  // takes no memory of its own, and a name is written a few months before
  // it is looked up, as a lookup of bytes just stored would wait for the
  // store.
  std::string names_[kAhead];
  // What Anticipate gave for each name since it was written.
  TMemIniFile::SectionHint hints_[kAhead];
  size_t at_ = 0;  // this month's name
  // The names from this month's on that are known: all but this month's
  // were stepped from a regular key, and are of eleven characters.
  size_t known_ = 1;
  // Whether a month was entered since the last step, and whether the key
  // is one step of a regular key on from the month entered last.
  bool entered_ = false;
  bool followsEntered_ = false;
  bool stepped_ = false;  // whether the key was stepped since the start
  SeriesCounter counterText_ = SeriesCounterOf(0);
  int32_t counterOfText_ = 0;
};

}  // namespace orv

#include "export/month_walk.h"

#include "export/month_key.h"
#include "settings/keys.h"

namespace orv {

MonthWalk::MonthWalk(std::string& key) : key_(key) { names_[0].assign(keys::kMonthPrefix).append(key_); }

const std::string* MonthWalk::SectionAhead() {
  for (; known_ < kAhead; ++known_) {
    const std::string& last = names_[(at_ + known_ - 1) % kAhead];
    std::string& next = names_[(at_ + known_) % kAhead];
    if (last.size() != 11) return nullptr;  // the prefix and six characters
    next.assign(last);
    if (!StepRegularMonthKeyInto(last.data() + 5, next.data() + 5)) return nullptr;
  }
  return &names_[(at_ + kAhead - 1) % kAhead];
}

void MonthWalk::Step() {
  const size_t next = (at_ + 1) % kAhead;
  // A regular key steps as the names ahead did; any other takes its name
  // anew.
  const bool regular = StepRegularMonthKey(key_.data(), key_.size());
  if (!regular) StepMonthKey(key_);
  if (!regular || known_ < 2) {
    names_[next].assign(keys::kMonthPrefix).append(key_);
    known_ = 2;
  }
  at_ = next;
  --known_;
}

}  // namespace orv

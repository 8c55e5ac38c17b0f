/*
 * Steps the month key and keeps a ring of four section names, so that names ahead can be formed
 * before their months are reached.
 */
#include "export/month_walk.h"

#include <cstring>

#include "export/month_key.h"
#include "settings/keys.h"

namespace orv {

MonthWalk::MonthWalk(std::string& key) : key_(key) { names_[0].assign(keys::kMonthPrefix).append(key_); }

const std::string* MonthWalk::StepAhead() {
  for (; known_ < kAhead; ++known_) {
    const std::string& last = names_[(at_ + known_ - 1) % kAhead];
    std::string& next = names_[(at_ + known_) % kAhead];
    if (last.size() != 11) return nullptr;  // the prefix and six characters
    // A name of that size already holds the prefix; only the key is written.
    if (next.size() != 11) next.assign(last);
    // The slot is reused, so the hint of its former name must go.
    hints_[(at_ + known_) % kAhead] = {};
    if (!StepRegularMonthKeyInto(last.data() + 5, next.data() + 5)) return nullptr;
  }
  return &names_[(at_ + kAhead - 1) % kAhead];
}

void MonthWalk::StepKey() {
  const size_t next = (at_ + 1) % kAhead;
  const bool regular = StepRegularMonthKey(key_.data(), key_.size());
  // May raise, but before at_ moves, so a failed step leaves the walk at its month; "999912" also
  // comes here and becomes "1000001".
  if (!regular) key_ = NextMonthKeyByRules(key_);
  names_[next].assign(keys::kMonthPrefix).append(key_);
  hints_[next] = {};
  followsEntered_ = entered_ && regular;
  entered_ = false;
  stepped_ = true;
  at_ = next;
  known_ = 1;
}

}  // namespace orv

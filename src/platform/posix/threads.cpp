/*
 * Starts a thread with all signals blocked by blocking them in the caller around pthread_create,
 * as a new thread inherits its creator's mask.
 */
#include "platform/posix/threads.h"

#include <signal.h>

#include <algorithm>
#include <cstddef>

namespace orv::platform {

bool StartQuietThread(pthread_t& thread, void* (*run)(void*), void* argument) {
  constexpr size_t kStack = size_t{64} << 10;
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  (void)::pthread_attr_setstacksize(&attributes, std::max<size_t>(kStack, PTHREAD_STACK_MIN));
  sigset_t all, before;
  sigfillset(&all);
  const bool masked = ::pthread_sigmask(SIG_SETMASK, &all, &before) == 0;
  const bool started = masked && ::pthread_create(&thread, &attributes, run, argument) == 0;
  // The caller's own mask comes back even when no thread was started.
  if (masked) ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ::pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace orv::platform

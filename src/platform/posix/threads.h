#pragma once

#include <pthread.h>

namespace orv::platform {

// Starts run(argument) on a thread of its own, with a small stack, as its
// work is a loop of system calls. The thread takes no signals, so that they
// reach the program's own thread as they would without it. False when no
// thread could be had; the caller then does the work itself.
bool StartQuietThread(pthread_t& thread, void* (*run)(void*), void* argument);

}  // namespace orv::platform

#pragma once

#include <string_view>

namespace orv {

// Creates the pre-built out-of-memory failure and routes every memory
// request that cannot be met to it.
void PrepareFailureHandling();
void ShutDownFailureHandling();

// Raises the pre-built out-of-memory failure: for a shortage that a system
// call reports rather than a memory request of the program's own.
[[noreturn]] void RaiseOutOfMemory();

// The program's outermost handler: runs run, and on a clean end shutDown.
// A failure that leaves run ends the program through EndOnFailure, after
// every clean-up between it and here has run.
int CatchUnhandledFailure(void (*run)(), void (*shutDown)());

// Reports the failure, runs shutDown and ends the process with status 1.
[[noreturn]] void EndOnFailure(std::string_view kindName, std::string_view message, const void* address,
                               void (*shutDown)());

}  // namespace orv

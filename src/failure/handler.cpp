/*
 * Turns a failure that escapes the program's work into a report and exit status 1.
 * PrepareFailureHandling must come before any call of RaiseOutOfMemory, which reads the optional
 * filled there.
 */
#include "failure/handler.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <typeinfo>

#include "base/compiler.h"
#include "failure/failure.h"
#include "failure/report.h"

namespace orv {
namespace {

constexpr const char* kOutOfMemoryMessage = "Zu wenig Arbeitsspeicher";
std::optional<EOutOfMemory> g_outOfMemory;

ORV_NOINLINE const void* CodeAddressHere() { return ORV_RETURN_ADDRESS(); }

}  // namespace

void RaiseOutOfMemory() { Raise(*g_outOfMemory); }

void PrepareFailureHandling() {
  g_outOfMemory.emplace(kOutOfMemoryMessage);
  std::set_new_handler(RaiseOutOfMemory);
}

void ShutDownFailureHandling() {
  // The handler goes first, so that no failed request can reach the emptied optional.
  std::set_new_handler(nullptr);
  g_outOfMemory.reset();
}

void EndOnFailure(std::string_view kindName, std::string_view message, const void* address,
                  void (*shutDown)()) {
  ReportFailure(kindName, message, address);
  shutDown();
  std::exit(1);
}

int CatchUnhandledFailure(void (*run)(), void (*shutDown)()) {
  try {
    run();
  } catch (const Exception& failure) {
    // EOutOfMemory also matches the std::bad_alloc handler below; this one stands first, so the
    // address recorded at the raise is reported.
    EndOnFailure(failure.KindName(), failure.Message(), failure.Address(), shutDown);
  } catch (const std::bad_alloc&) {
    // A memory failure that did not pass through the new handler.
    EndOnFailure("EOutOfMemory", kOutOfMemoryMessage, CodeAddressHere(), shutDown);
  } catch (const std::exception& failure) {
    // The empty message leaves the report's last line blank.
    EndOnFailure(typeid(failure).name(), {}, CodeAddressHere(), shutDown);
  } catch (...) {
    EndOnFailure("Exception", {}, CodeAddressHere(), shutDown);
  }
  shutDown();
  return 0;
}

}  // namespace orv

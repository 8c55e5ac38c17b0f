#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "base/compiler.h"

namespace orv {

// The base of every failure kind: a message in Windows-1252 and the code
// address at which the failure was raised. Copies share the message, so
// raising a failure that already exists needs no memory.
class Exception {
 public:
  explicit Exception(std::string message)
      : message_(std::make_shared<const std::string>(std::move(message))) {}
  virtual ~Exception() = default;
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;

  virtual const char* KindName() const { return "Exception"; }
  const std::string& Message() const { return *message_; }
  const void* Address() const { return address_; }
  void SetAddress(const void* address) { address_ = address; }

 private:
  std::shared_ptr<const std::string> message_;
  const void* address_ = nullptr;
};

#define ORV_FAILURE_KIND(Name)                              \
  class Name : public Exception {                           \
   public:                                                  \
    using Exception::Exception;                             \
    const char* KindName() const override { return #Name; } \
  }

ORV_FAILURE_KIND(EFOpenError);
ORV_FAILURE_KIND(EConvertError);
ORV_FAILURE_KIND(EOverflow);
#undef ORV_FAILURE_KIND

class EInOutError : public Exception {
 public:
  EInOutError(std::string message, int32_t code) : Exception(std::move(message)), Code(code) {}
  const char* KindName() const override { return "EInOutError"; }
  int32_t Code;
};

// Also a std::bad_alloc, so that code expecting the standard failure of a
// memory request (a nothrow new) still recognises it.
class EOutOfMemory : public Exception, public std::bad_alloc {
 public:
  using Exception::Exception;
  const char* KindName() const override { return "EOutOfMemory"; }
};

// Raises a failure, recording the caller's code address as its failure
// address. Kept out of line so that the return address is the raise site.
template <class Failure>
[[noreturn]] ORV_NOINLINE void Raise(Failure failure) {
  // The return address may lie past the end of a caller that never returns,
  // so step back into the call instruction.
  failure.SetAddress(static_cast<const char*>(ORV_RETURN_ADDRESS()) - 1);
  throw failure;
}

}  // namespace orv

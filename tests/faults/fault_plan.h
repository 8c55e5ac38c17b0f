#pragma once

// What the test builds of the programs fail, read from the environment at
// start-up; the file calls of the platform layer go through a table of
// calls that asks it before each call (file_call_faults_*.cpp).
//
//   ORV_FAIL_FILE_AT=N      the call to fail, counting from 1; 0 or unset: none
//   ORV_FAIL_FILE_FROM=1    every call from the N-th on fails
//   ORV_FAIL_FILE_ERRNO=e   the error number the failed calls give, as an
//                           errno value; the Windows calls give the
//                           system's code for it (ENOSPC: 112, EACCES: 5,
//                           EBUSY: 32, EIO: 1117)
//   ORV_FAIL_FILE_HALF=1    count writes only: the N-th writes half its
//                           bytes; with FROM, the writes after it fail
//   ORV_KILL_AT_WRITE=N     the process is killed (SIGKILL, TerminateProcess)
//                           just before its N-th write, as a user or the
//                           system might end it; writes are counted on
//                           both series files together
//   ORV_KILL_AT_MONTH=M     the process is killed as the walk enters the
//                           month of counter M, all lines of the months
//                           before it handed over
//   ORV_FAULT_LOG=path      one line per failed call: "file CALL NAME ERROR",
//                           for a write with its byte count: "file write
//                           OrvA.dat 28 128" or "file write OrvA.dat half 128"
//   ORV_CALL_LOG=path       one line per counted call, failed or not: "CALL
//                           NAME", for a write with its byte count, so that
//                           a loop knows the calls of its clean run
//
// Counted is every call through the table: on POSIX open, stat, lstat,
// fstat, read, write and close; on Windows the calls of the same roles
// (CreateFileA, FindFirstFileA, GetFileType and GetFileSizeEx, ReadFile,
// WriteFile, CloseHandle), logged under the POSIX names. Standard error,
// the locale and the message catalogs are not the program's own files and
// do not pass the table. A stat call is never interrupted, so with EINTR it
// passes uncounted. A failed close still closes, as the kernel does.

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace orv::faults {

inline unsigned long EnvNumber(const char* name) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::strtoul(text, nullptr, 10) : 0;
}

// Writes the digits and a byte 0; out holds at least 21 bytes.
inline void DecimalText(unsigned long long value, char* out) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  out[n] = '\0';
}

enum class Verdict { Pass, Fail, Half };

// Appends one line to the fault log; each platform's table writes it past
// the table, with the system's own calls.
void AppendToFaultLog(const char* path, const char* line, size_t length);

class FaultPlan {
 public:
  void Read() {
    failAt_ = EnvNumber("ORV_FAIL_FILE_AT");
    failFrom_ = EnvNumber("ORV_FAIL_FILE_FROM") != 0;
    half_ = EnvNumber("ORV_FAIL_FILE_HALF") != 0;
    killAt_ = EnvNumber("ORV_KILL_AT_WRITE");
    killAtMonth_ =
        std::getenv("ORV_KILL_AT_MONTH") != nullptr ? static_cast<long>(EnvNumber("ORV_KILL_AT_MONTH")) : -1;
    if (std::getenv("ORV_FAIL_FILE_ERRNO") != nullptr)
      errnoValue_ = static_cast<int>(EnvNumber("ORV_FAIL_FILE_ERRNO"));
    log_ = std::getenv("ORV_FAULT_LOG");
    callLog_ = std::getenv("ORV_CALL_LOG");
  }

  int ErrnoValue() const { return errnoValue_; }

  // True when the process is to end before this write.
  bool KillsAtThisWrite() { return killAt_ != 0 && ++writes_ == killAt_; }
  // The month whose entry ends the process, or -1.
  long KillAtMonth() const { return killAtMonth_; }

  // Whether the call passes, fails, or (a write) writes half its bytes;
  // error is what a failure gives, as logged.
  Verdict Judge(const char* call, const char* name, bool isWrite, bool isStat, int error, size_t count = 0) {
    if (half_ && !isWrite) return Verdict::Pass;
    // Not counted either, so that the N-th call is one that can be
    // interrupted, and a run that meets no fault has made fewer than N.
    if (errnoValue_ == EINTR && isStat) return Verdict::Pass;
    ++count_;
    if (callLog_ != nullptr) {
      char bytes[24] = "";
      if (isWrite) DecimalText(count, bytes);
      Log(callLog_, "", call, name != nullptr ? name : "(unnamed)", bytes);
    }
    if (failAt_ == 0 || count_ < failAt_ || (count_ > failAt_ && !failFrom_)) return Verdict::Pass;
    const bool half = half_ && count_ == failAt_;
    char detail[64] = "half";
    if (!half) DecimalText(static_cast<unsigned long long>(error), detail);
    if (isWrite) {
      char bytes[24];
      DecimalText(count, bytes);
      std::strcat(detail, " ");
      std::strcat(detail, bytes);
    }
    Log(log_, "file ", call, name != nullptr ? name : "(unnamed)", detail);
    return half ? Verdict::Half : Verdict::Fail;
  }

 private:
  static void Log(const char* path, const char* what, const char* call, const char* name,
                  const char* detail) {
    if (path == nullptr) return;
    char line[256];
    size_t n = 0;
    for (const char* part : {what, call, " ", name, *detail != '\0' ? " " : "", detail, "\n"}) {
      for (; *part != '\0' && n < sizeof line - 1; ++part) line[n++] = *part;
    }
    AppendToFaultLog(path, line, n);
  }

  unsigned long count_ = 0, failAt_ = 0, writes_ = 0, killAt_ = 0;
  long killAtMonth_ = -1;
  bool failFrom_ = false, half_ = false;
  int errnoValue_ = EIO;
  const char* log_ = nullptr;
  const char* callLog_ = nullptr;
};

}  // namespace orv::faults

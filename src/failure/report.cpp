/*
 * Composes a failure report in a fixed buffer and writes it to standard error. ReportFailure has
 * FormatFailureReport fill the buffer through Composer, then encodes the text for the console.
 */
#include "failure/report.h"

#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace orv {
namespace {

constexpr size_t kKindNameLimit = 255;
// With both names at their limits the first line takes 551 characters, which leaves 472 for the
// message and its ending.
constexpr size_t kModuleNameLimit = 260;

// Only the pointer is kept, so the text must outlive every report that uses it.
const char* g_inTheNameOf = nullptr;

class Composer {
 public:
  explicit Composer(char* out) : out_(out) {}
  void Append(std::string_view text) {
    // length_ never passes kReportLimit, so the subtraction cannot wrap; once the buffer is full,
    // nothing more is copied.
    const size_t take = text.size() < kReportLimit - length_ ? text.size() : kReportLimit - length_;
    std::memcpy(out_ + length_, text.data(), take);
    length_ += take;
  }
  size_t Length() const { return length_; }

 private:
  char* out_;
  size_t length_ = 0;
};

}  // namespace

size_t FormatFailureReport(std::string_view kindName, std::string_view message, const void* address,
                           char (&out)[kReportLimit + 1]) {
  uintptr_t offset = 0;
  if (!platform::ModuleOffset(address, offset)) offset = 0;
  char hex[8];
  // Fills from the right with the low 32 bits: offset 0x1A2B gives 00001A2B.
  for (int i = 7; i >= 0; --i) {
    hex[i] = "0123456789ABCDEF"[offset & 0xF];
    offset >>= 4;
  }
  const std::string_view module = g_inTheNameOf != nullptr ? g_inTheNameOf : platform::ModuleName();
  Composer report(out);
  report.Append("Exception ");
  report.Append(kindName.substr(0, kKindNameLimit));
  report.Append(" in Modul ");
  report.Append(module.substr(0, kModuleNameLimit));
  report.Append(" bei ");
  report.Append(std::string_view(hex, sizeof hex));
  report.Append(".\r\n");
  report.Append(message);
  if (!message.empty() && message.back() != '.') report.Append(".");
  report.Append("\r\n");
  out[report.Length()] = '\0';
  return report.Length();
}

void ReportInTheNameOf(const char* module) { g_inTheNameOf = module; }

void ReportFailure(std::string_view kindName, std::string_view message, const void* address) {
  char text[kReportLimit + 1];
  const size_t length = FormatFailureReport(kindName, message, address, text);
  char encoded[(kReportLimit + 1) * 3];
  const size_t count = platform::EncodeForConsole(text, length, encoded, sizeof encoded);
  platform::WriteStandardError(encoded, count);
  platform::WriteStandardError("\r\n", 2);
}

}  // namespace orv

#pragma once

// Everything the program asks of the operating system, behind one narrow
// interface. Texts crossing it are in the program's character set,
// Windows-1252 (on Windows: the ANSI code page), unless a function says
// otherwise.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace orv::platform {

// ---- Start-up --------------------------------------------------------------

// Makes sure standard input, output and error are open (on /dev/null if
// not), so that no file the program opens can take their place, and that a
// report written to a closed pipe, or a write past the file-size limit,
// fails instead of ending the process. Windows needs none of it.
void PrepareStandardStreams();

// Reads the user's locale once: the decimal separator and the console's
// character set. Until it runs, the separator is "." and the console UTF-8.
// False when the system lacked the memory to answer; a locale that is not
// installed is no failure and reads as the plain one.
bool ReadUserLocale();

// Records the executable's name and where it is loaded.
void PrepareModuleInfo();

// ---- Errors ----------------------------------------------------------------

// The system's own error number for a failed call: errno on POSIX,
// GetLastError() on Windows. 0 means no error.
using SystemError = int;

// ---- Settings file ---------------------------------------------------------

// Missing only when no entry of that name exists (a link to nothing is an
// entry); Unreadable: an entry of that name exists, or may exist, but cannot
// be examined; error tells why.
enum class EntryKind { Missing, Directory, File, Unreadable };
struct Entry {
  EntryKind kind = EntryKind::Missing;
  SystemError error = 0;
};
Entry LookUpEntry(const std::string& name);

// A file's bytes in memory that begins on a page boundary: the system copies
// a file into such a buffer markedly faster than into one that begins
// anywhere (on x86-64 Linux a third of the time of reading a large file).
inline constexpr std::align_val_t kTextAlignment{4096};
struct TextBytesDelete {
  void operator()(char* bytes) const { ::operator delete[](bytes, kTextAlignment); }
};
using TextBytes = std::unique_ptr<char[], TextBytesDelete>;
inline TextBytes NewTextBytes(size_t size) {
  return TextBytes(static_cast<char*>(::operator new[](size, kTextAlignment)));
}

// Asks the system for the pages that lie wholly within the size bytes from
// p at once, ready to be written, instead of one at a time as each is first
// touched: for a large buffer about to be filled. Changes no byte; does
// nothing where the system has no such request, or when it refuses.
void ProvidePages(void* p, size_t size);
// Asks that the pages within the size bytes from p, not yet touched, come
// as the system's large pages where it has them: for a large table read
// and written all over, which would otherwise wait for the system to find
// each small page's place again and again. Changes no byte; does nothing
// where the system has no such request, or when it refuses.
void PreferLargePages(void* p, size_t size);
// The size of the system's large pages where it has them: 2 MiB on x86-64
// and mostly on AArch64. A table that starts on such a page and fills
// whole ones can be given them throughout.
constexpr size_t kLargePage = size_t{1} << 21;

// A whole file's bytes, or the error that kept it from being opened or read.
struct FileText {
  TextBytes bytes;
  size_t size = 0;
  SystemError error = 0;
};
// Told of each stretch of a file's bytes as ReadWholeFile reads it, in
// order, while the stretch is likely still in the processor's cache: what
// is looked for in every byte is then found without reading the whole
// text from memory once more.
class ReadWatcher {
 public:
  virtual void Read(const char* bytes, size_t count) = 0;

 protected:
  ~ReadWatcher() = default;
};
// The most a watched read reads at a time: about what stays in the cache
// of one core.
constexpr size_t kWatchedStretch = size_t{1} << 20;
// Opens the file for reading while other programs may read it but not write
// it, takes its size, reads that many bytes from its start and closes it;
// tells the watcher, where there is one, of each stretch read.
FileText ReadWholeFile(const std::string& name, ReadWatcher* watcher = nullptr);

// The name made absolute against the current directory.
std::string FullPathName(const std::string& name);
// The system's text for an error number, in the user's language. Takes no
// memory from the heap but for the text it gives, so that it cannot fail
// in the system's own code when memory is short.
std::string ErrorText(SystemError error);

// The decimal separator of the user's number format.
char DecimalSeparator();

// The capital form of one character in the program's character set.
unsigned char UpperCase(unsigned char c);

// ---- Series files ----------------------------------------------------------
// These give an input/output code: 0 for success, else the code the failure
// maps to (see io_codes in the platform's folder); on Windows the system's
// own error number, unchanged.

// A file open for writing: a descriptor or a system handle, opaque here.
struct WriteHandle {
  intptr_t value = -1;
};

int32_t CreateForWriting(const std::string& name, WriteHandle& handle);
int32_t WriteBlock(WriteHandle handle, const char* data, size_t count);
int32_t CloseWriteHandle(WriteHandle handle);

// ---- Console and process ---------------------------------------------------

// Converts Windows-1252 text to the console's character set; writes at most
// capacity bytes and returns how many. Takes no memory from the heap.
size_t EncodeForConsole(const char* text, size_t length, char* out, size_t capacity);
// Whether the console's character set has the character of a Windows-1252
// byte, so that EncodeForConsole gives it, not "?".
bool ConsoleShows(unsigned char c);
// Text from the system (paths, error texts) in the program's character set.
std::string FromSystemText(std::string_view text);

// Writes to standard error; a failure is ignored.
void WriteStandardError(const char* data, size_t count);

// Writes all of the bytes to standard output. ReaderGone: a pipe whose
// reader has ended, which has all it wanted.
enum class OutputResult { Written, ReaderGone, Failed };
OutputResult WriteStandardOutput(const char* data, size_t count);

// The executable's file name, without its directory.
const char* ModuleName();
// Whether the address lies in the executable, and its offset from the
// executable's load address.
bool ModuleOffset(const void* address, uintptr_t& offset);

}  // namespace orv::platform

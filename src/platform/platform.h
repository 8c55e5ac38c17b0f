#pragma once

// Everything the program asks of the operating system, behind one narrow
// interface. Texts crossing it are in the program's character set,
// Windows-1252, unless a function says otherwise.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::platform {

// ---- Start-up --------------------------------------------------------------

// Makes sure standard input, output and error are open (on /dev/null if
// not), so that no file the program opens can take their place, and that a
// report written to a closed pipe fails instead of ending the process.
void PrepareStandardStreams();

// Reads the user's locale once: the decimal separator and the console's
// character set. Until it runs, the separator is "." and the console UTF-8.
void ReadUserLocale();

// Records the executable's name and where it is loaded.
void PrepareModuleInfo();

// ---- Settings file ---------------------------------------------------------

enum class EntryKind { Missing, Directory, File };
EntryKind LookUpEntry(const std::string& name);

// A file opened for reading; error is the system's error number on failure.
struct ReadHandle {
  int handle = -1;
  int error = 0;
};
ReadHandle OpenForReading(const std::string& name);
// The file's size; false with error set on failure.
bool FileSize(int handle, uint64_t& size, int& error);
// Reads up to count bytes from the start; returns how many were read, or
// false with error set on failure.
bool ReadAll(int handle, char* buffer, size_t count, size_t& read, int& error);
void CloseReadHandle(int handle);

// The name made absolute against the current directory.
std::string FullPathName(const std::string& name);
// The system's text for an error number.
std::string ErrorText(int error);

// The decimal separator of the user's number format.
char DecimalSeparator();

// The capital form of one character, as Windows-1252 maps it.
unsigned char UpperCase(unsigned char c);

// ---- Series files ----------------------------------------------------------
// These give an input/output code: 0 for success, else the code the failure
// maps to (see io_codes in the platform's folder).

int32_t CreateForWriting(const std::string& name, int& handle);
int32_t WriteBlock(int handle, const char* data, size_t count);
int32_t CloseWriteHandle(int handle);

// ---- Console and process ---------------------------------------------------

// Converts Windows-1252 text to the console's character set; writes at most
// capacity bytes and returns how many. Takes no memory from the heap.
size_t EncodeForConsole(const char* text, size_t length, char* out, size_t capacity);
// Text from the system (paths, error texts) in the program's character set.
std::string FromSystemText(std::string_view text);

// Writes to standard error; a failure is ignored.
void WriteStandardError(const char* data, size_t count);

// The executable's file name, without its directory.
const char* ModuleName();
// Whether the address lies in the executable, and its offset from the
// executable's load address.
bool ModuleOffset(const void* address, uintptr_t& offset);

}  // namespace orv::platform

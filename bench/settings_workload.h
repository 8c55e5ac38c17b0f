#pragma once

#include <cstddef>
#include <string>

namespace orv::bench {

// Writes a settings file of consecutive months from 100001 on, each month
// with its two values and further bookings, until it is about size bytes.
// Returns the number of months.
size_t WriteLargeSettings(const std::string& path, size_t size);

// Writes a settings file of about size bytes made of small sections of
// names of their own, one entry each. Returns the number of sections.
size_t WriteManySections(const std::string& path, size_t size);

// Writes the text over and over until the file is about size bytes.
void WriteRepeated(const std::string& path, const std::string& text, size_t size);

// What a run asks of the settings: every month's section test and its two
// values, stepping the key. Returns the number of months found.
size_t LoadAndLookUp(const std::string& path);

}  // namespace orv::bench

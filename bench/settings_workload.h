#pragma once

#include <cstddef>
#include <string>

namespace orv::bench {

// Writes a settings file of consecutive months from 100001 on, each month
// with its two values and further bookings, until it is about size bytes.
// Returns the number of months.
size_t WriteLargeSettings(const std::string& path, size_t size);

// Writes a settings file of about size bytes made of the smallest sections,
// one entry each: the most index for the bytes. Returns the number of sections.
size_t WriteManySections(const std::string& path, size_t size);

// What a run asks of the settings: every month's section test and its two
// values, stepping the key. Returns the number of months found.
size_t LoadAndLookUp(const std::string& path);

}  // namespace orv::bench

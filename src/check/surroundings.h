#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace orv::check {

// The entries beside a missing settings file that are probably it: the
// same name in other letters ("a_orvalek.orv"), or with an extension added
// or put in place of its own ("A_Orvalek.orv.txt", "A_Orvalek.txt"), as
// editors and Explorer's hidden extensions make them. Sorted.
std::vector<std::string> LookAlikes(std::string_view name, const std::vector<std::string>& names);

// The look-alikes beside the settings file of that path, in the program's
// character set; name is set to the file's own name, without its folder.
std::vector<std::string> LookAlikesBeside(const std::string& path, std::string& name);

// A series file that the run could not create beside the settings file,
// and why: the first of OrvA.dat and OrvB.dat that fails, as the run
// creates them in this order.
struct SeriesFileProblem {
  std::string path;  // in the program's character set
  int32_t code = 0;  // the input/output code CreateForWriting would give
  platform::EntryKind kind = platform::EntryKind::Missing;
  bool seriesB = false;
  std::string seriesAPath;  // made empty before the series B file fails
};
std::optional<SeriesFileProblem> SeriesFileProblemBeside(const std::string& settingsPath);

}  // namespace orv::check

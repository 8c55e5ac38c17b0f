#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/lint.h"
#include "platform/platform.h"

namespace orv::check {

// The entries beside a missing settings file that are probably it: the
// same name in other letters ("a_orvalek.orv"), or with an extension added
// or put in place of its own ("A_Orvalek.orv.txt", "A_Orvalek.txt"), as
// editors and Explorer's hidden extensions make them. Sorted.
std::vector<std::string> LookAlikes(std::string_view name, const std::vector<std::string>& names);

// What the check says of a settings file that is not there, or is a folder:
// with the look-alikes beside it, if any.
std::string MissingFileMessage(const std::string& path, platform::EntryKind kind);

// A series file that the run could not create beside the settings file,
// and why: the first of OrvA.dat and OrvB.dat that fails, as the run
// creates them in this order.
struct SeriesFileProblem {
  std::string path;
  int32_t code = 0;  // the input/output code CreateForWriting would give
  platform::EntryKind kind = platform::EntryKind::Missing;
  bool seriesB = false;
};
std::optional<SeriesFileProblem> SeriesFileProblemBeside(const std::string& settingsPath);

// The finding for it, naming the file, and the line that sums up the run.
std::string SeriesFileFinding(const SeriesFileProblem& problem);
std::string SeriesFileSummary(const SeriesFileProblem& problem);

}  // namespace orv::check

/*
 * Looks at the folder around the settings file: for names easily mistaken for the wanted one, and
 * for series files that cannot be written. Names are compared and paths probed in the system's
 * text, and converted with FromSystemText only for the result, since a converted path need not
 * name the same file.
 */
#include "check/surroundings.h"

#include <algorithm>

#include "check/names.h"
#include "platform/beside.h"

namespace orv::check {
namespace {

std::string_view Stem(std::string_view name) {
  const size_t dot = name.rfind('.');
  // A dot in front starts a name, not an extension: ".orv" stays whole.
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

bool LooksLike(std::string_view wanted, std::string_view name) {
  // The exact name has to go first, as the looser comparisons below would take it too.
  if (name == wanted) return false;
  if (SameName(name, wanted)) return true;
  // An extension added: "A_Orvalek.orv.txt".
  if (name.size() > wanted.size() + 1 && name[wanted.size()] == '.' &&
      SameName(name.substr(0, wanted.size()), wanted) &&
      name.find('.', wanted.size() + 1) == std::string::npos)
    return true;
  // Its own extension replaced: "A_Orvalek.txt".
  const std::string_view stem = Stem(wanted);
  // Both names need an extension: for "A_Orvalek.orv", "A_Orvalek.txt" matches but a plain
  // "A_Orvalek" does not.
  return stem.size() < wanted.size() && Stem(name).size() < name.size() && SameName(Stem(name), stem);
}

}  // namespace

std::vector<std::string> LookAlikes(std::string_view name, const std::vector<std::string>& names) {
  std::vector<std::string> alike;
  for (const std::string& candidate : names) {
    if (LooksLike(name, candidate)) alike.push_back(candidate);
  }
  // Makes the result independent of the order the folder lists its names in.
  std::sort(alike.begin(), alike.end());
  return alike;
}

std::vector<std::string> LookAlikesBeside(const std::string& path, std::string& name) {
  // PathBeside with an empty name gives the folder part, whose length is cut off.
  const std::string own = path.substr(platform::PathBeside(path, "").size());
  name = platform::FromSystemText(own);
  std::vector<std::string> alike = LookAlikes(own, platform::NamesBeside(path));
  for (std::string& each : alike) each = platform::FromSystemText(each);
  return alike;
}

std::optional<SeriesFileProblem> SeriesFileProblemBeside(const std::string& settingsPath) {
  const std::string seriesA = platform::PathBeside(settingsPath, "OrvA.dat");
  for (const char* const name : {"OrvA.dat", "OrvB.dat"}) {
    const std::string path = platform::PathBeside(settingsPath, name);
    const int32_t code = platform::ProbeForWriting(path);
    // The first file with a code other than 0 is reported; OrvB.dat is probed only when OrvA.dat
    // gives 0.
    if (code == 0) continue;
    SeriesFileProblem problem;
    problem.path = platform::FromSystemText(path);
    problem.code = code;
    problem.kind = platform::LookUpEntry(path).kind;
    problem.seriesB = path != seriesA;
    problem.seriesAPath = platform::FromSystemText(seriesA);
    return problem;
  }
  return std::nullopt;
}

}  // namespace orv::check

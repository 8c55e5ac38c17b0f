#include "check/surroundings.h"

#include <algorithm>

#include "check/names.h"
#include "platform/beside.h"
#include "series/io_check.h"

namespace orv::check {
namespace {

std::string_view Stem(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

bool LooksLike(std::string_view wanted, std::string_view name) {
  if (name == wanted) return false;
  if (SameName(name, wanted)) return true;
  // An extension added: "A_Orvalek.orv.txt".
  if (name.size() > wanted.size() + 1 && name[wanted.size()] == '.' &&
      SameName(name.substr(0, wanted.size()), wanted) &&
      name.find('.', wanted.size() + 1) == std::string::npos)
    return true;
  // Its own extension replaced: "A_Orvalek.txt".
  const std::string_view stem = Stem(wanted);
  return stem.size() < wanted.size() && Stem(name).size() < name.size() && SameName(Stem(name), stem);
}

// The series A file is made, empty, before the series B file fails.
std::string EmptiedBefore(const SeriesFileProblem& problem) {
  if (!problem.seriesB) return {};
  return "legt " + platform::FromSystemText(platform::PathBeside(problem.path, "OrvA.dat")) + " leer an und ";
}

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

}  // namespace

std::vector<std::string> LookAlikes(std::string_view name, const std::vector<std::string>& names) {
  std::vector<std::string> alike;
  for (const std::string& candidate : names) {
    if (LooksLike(name, candidate)) alike.push_back(candidate);
  }
  std::sort(alike.begin(), alike.end());
  return alike;
}

std::string MissingFileMessage(const std::string& path, platform::EntryKind kind) {
  if (kind == platform::EntryKind::Directory)
    return "ist ein Verzeichnis, orvexport schreibt leere Reihen: legen Sie an seiner Stelle die "
           "Einstellungsdatei an";
  const std::string name = path.substr(platform::PathBeside(path, "").size());
  const std::vector<std::string> alike = LookAlikes(name, platform::NamesBeside(path));
  if (alike.empty())
    return "die Datei gibt es nicht, orvexport schreibt leere Reihen: legen Sie sie im aktuellen "
           "Verzeichnis an";
  std::string listed;
  for (size_t i = 0; i < alike.size(); ++i)
    listed += (i == 0                  ? ""
               : i + 1 == alike.size() ? " und "
                                       : ", ") +
              Quoted(platform::FromSystemText(alike[i]));
  return "die Datei gibt es nicht, orvexport schreibt leere Reihen; daneben " +
         std::string(alike.size() == 1 ? "liegt " : "liegen ") + listed + ": benennen Sie " +
         (alike.size() == 1 ? "sie" : "die gemeinte") + " in " + platform::FromSystemText(name) + " um";
}

std::optional<SeriesFileProblem> SeriesFileProblemBeside(const std::string& settingsPath) {
  for (const char* const name : {"OrvA.dat", "OrvB.dat"}) {
    SeriesFileProblem problem;
    problem.path = platform::PathBeside(settingsPath, name);
    problem.seriesB = name[3] == 'B';
    problem.code = platform::ProbeForWriting(problem.path);
    if (problem.code == 0) continue;
    problem.kind = platform::LookUpEntry(problem.path).kind;
    return problem;
  }
  return std::nullopt;
}

std::string SeriesFileFinding(const SeriesFileProblem& problem) {
  std::string what, fix;
  switch (problem.kind) {
    case platform::EntryKind::Directory:
      what = "ist ein Verzeichnis";
      fix = "benennen Sie das Verzeichnis um oder starten Sie orvexport in einem anderen Ordner";
      break;
    case platform::EntryKind::Missing:
      what = "l\xE4sst sich in seinem Ordner nicht anlegen";
      fix = "geben Sie sich das Recht, im Ordner zu schreiben, oder starten Sie orvexport in einem anderen";
      break;
    default:
      what =
          "l\xE4sst sich nicht \xFC"
          "berschreiben (schreibgesch\xFCtzt oder von einem anderen Programm gesperrt)";
      fix =
          "heben Sie den Schreibschutz auf oder schlie\xDF"
          "en Sie das Programm, das die Datei offen h\xE4lt";
      break;
  }
  return platform::FromSystemText(problem.path) + ": Fehler: " + what + ", orvexport " +
         EmptiedBefore(problem) + "bricht beim Anlegen mit EInOutError ab (" + IOErrorMessage(problem.code) +
         "): " + fix + "\n";
}

std::string SeriesFileSummary(const SeriesFileProblem& problem) {
  return "orvexport " + EmptiedBefore(problem) + "bricht beim Anlegen von " +
         platform::FromSystemText(problem.path) + " mit EInOutError ab und exportiert keinen Monat\n";
}

}  // namespace orv::check

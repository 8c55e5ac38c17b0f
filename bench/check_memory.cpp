// Prints the time and peak memory of orvcheck, and of orvexport beside it,
// on the hostile shapes of a settings file: 10^6 empty headers, 10^6 copies
// of one section, 7 x 10^6 distinct sections, one line of 100 MB, the
// longest walk of short months, 10^6 broken headers, repeated keys and bare
// lines (these also with --alle, which lists every finding), and every file
// named on the command line (such as the 1,000,000-section file of
// make_settings.sh). Each runs in a child process in a folder of its own.
// The goals: peak memory at most 3 x the file size + 16 MiB on any input,
// and orvcheck within 10 x the time orvexport takes on the benchmark file;
// the time of the other shapes is shown, not judged.
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Run {
  double seconds = 0, peak = 0;
  bool ended = false;
};

Run Measure(const char* program, const std::filesystem::path& folder, const char* argument = nullptr) {
  timeval start{}, end{};
  ::gettimeofday(&start, nullptr);
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0 || !std::freopen("/dev/null", "w", stdout) ||
        !std::freopen("/dev/null", "w", stderr))
      _exit(127);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    ::execl(program, program, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  ::gettimeofday(&end, nullptr);
  Run run;
  run.seconds =
      static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_usec - start.tv_usec) / 1e6;
  run.peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
  run.ended = WIFEXITED(status) && WEXITSTATUS(status) != 127;
  return run;
}

// The shapes whose time is judged: those on which orvexport does the work
// of a real file.
enum class Time { Judged, Shown };

bool Report(const char* what, const std::filesystem::path& folder, Time time = Time::Judged,
            const char* argument = nullptr) {
  const auto bytes = static_cast<double>(std::filesystem::file_size(folder / "A_Orvalek.orv"));
  const Run check = Measure(ORV_CHECK_BINARY, folder, argument);
  const Run run = Measure(ORV_EXPORT_BINARY, folder);
  const double goal = 3.0 * bytes + 16 * 1048576.0;
  const bool met =
      check.ended && check.peak <= goal && (time == Time::Shown || check.seconds <= 10 * run.seconds + 0.05);
  std::printf(
      "%s: file %.1f MB; orvcheck %.2f s, peak %.1f MB (goal under %.1f MB); orvexport %.2f s, peak %.1f "
      "MB; %.1f x the time%s\n",
      what, bytes / 1e6, check.seconds, check.peak / 1e6, goal / 1e6, run.seconds, run.peak / 1e6,
      run.seconds > 0 ? check.seconds / run.seconds : 0.0, met ? "" : " (missed)");
  return met;
}

void Write(const std::filesystem::path& folder, const std::string& head, const std::string& repeated,
           size_t times) {
  std::ofstream out(folder / "A_Orvalek.orv", std::ios::binary);
  out << head;
  for (size_t i = 0; i < times; ++i) out << repeated;
}

// The longest walk a file can hold of 4-digit years, from 190001 to 999912,
// each month as short as it can be.
void WriteLongestWalk(const std::filesystem::path& folder, const char* body) {
  std::ofstream out(folder / "A_Orvalek.orv", std::ios::binary);
  out << "[Startdaten]\nBuchungsmonat=190001\n";
  char header[32];
  for (int year = 1900; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      out.write(header, std::snprintf(header, sizeof header, "[Monat%04d%02d]\n", year, month));
      out << body;
    }
  }
}

// 10^6 lines each a broken header of a name of its own.
void WriteBrokenHeaders(const std::filesystem::path& folder, const std::string& head) {
  std::ofstream out(folder / "A_Orvalek.orv", std::ios::binary);
  out << head;
  char line[32];
  for (size_t i = 0; i < 1'000'000; ++i) out.write(line, std::snprintf(line, sizeof line, "[a%zu\n", i));
}

void WriteDistinct(const std::filesystem::path& folder, size_t count) {
  std::ofstream out(folder / "A_Orvalek.orv", std::ios::binary);
  out << "[Startdaten]\nBuchungsmonat=202301\n[Monat202301]\nSumme=1\nSozialanteil=2\n";
  char line[32];
  for (size_t i = 0; i < count; ++i) {
    const int n = std::snprintf(line, sizeof line, "[S%zu]\n", i);
    out.write(line, n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvbench-check";
  std::filesystem::create_directories(folder);
  const std::string start = "[Startdaten]\nBuchungsmonat=202301\n";
  const std::string month = "[Monat202301]\nSumme=1\nSozialanteil=2\n";
  bool met = true;
  Write(folder, start + month, "[]\n", 1'000'000);
  met = Report("10^6 empty headers", folder) && met;
  Write(folder, start, month, 1'000'000);
  met = Report("10^6 copies of one section", folder) && met;
  WriteDistinct(folder, 7'000'000);
  met = Report("7 x 10^6 distinct sections", folder) && met;
  Write(folder, start + month + "; ", std::string(1'000'000, 'x'), 100);
  met = Report("one line of 100 MB", folder) && met;
  WriteLongestWalk(folder, "Summe=1\nSozialanteil=2\n");
  met = Report("97,200 walked months", folder) && met;
  WriteLongestWalk(folder, "Summe=a\nSozialanteil=b\n");
  met = Report("97,200 walked months, no value a number", folder) && met;
  WriteBrokenHeaders(folder, start + month);
  met = Report("10^6 distinct broken headers", folder, Time::Shown) && met;
  met = Report("10^6 distinct broken headers, --alle", folder, Time::Shown, "--alle") && met;
  Write(folder, start + month, "Summe=1\n", 1'000'000);
  met = Report("10^6 repeats of a key", folder, Time::Shown) && met;
  met = Report("10^6 repeats of a key, --alle", folder, Time::Shown, "--alle") && met;
  Write(folder, start, "Buchungsmonat=202301\n", 1'000'000);
  met = Report("10^6 repeats of the start month", folder, Time::Shown) && met;
  Write(folder, start + month, "x\n", 1'000'000);
  met = Report("10^6 bare lines, --alle", folder, Time::Shown, "--alle") && met;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::copy_file(argv[i], folder / "A_Orvalek.orv",
                               std::filesystem::copy_options::overwrite_existing);
    met = Report(argv[i], folder) && met;
  }
  std::filesystem::remove_all(folder);
  return met ? 0 : 1;
}

// Times the export of one settings file against its floor: a process that
// only reads the same file whole and makes the same 128-byte block writes to
// two files. Both run as child processes in a fresh directory, 21 times
// each, alternating; the medians and their ratio are printed.
//
//   export_ratio ORVEXPORT SETTINGS
//   export_ratio --against PROGRAM ORVEXPORT SETTINGS   the floor is PROGRAM, e.g. /bin/true
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr size_t kBlock = 128;
// This machine's timings wander by a fifth between runs; 21 alternating
// pairs keep the medians steady.
constexpr int kRuns = 21;

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::exit(2);
}

// What the floor does: the settings file read whole, as the export reads it.
void ReadWhole(const char* name) {
  const int fd = ::open(name, O_RDONLY);
  if (fd < 0) Fail(name);
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail("fstat");
  const auto size = static_cast<size_t>(st.st_size);
  // Into a page-aligned buffer, as the export reads: the system copies into
  // one markedly faster, and the floor must not be slower than the export's
  // own way of reading.
  constexpr std::align_val_t kPage{4096};
  char* const text = static_cast<char*>(::operator new[](size, kPage));
  // Its pages asked for at once, as the export asks for them.
  if (size >= 4096) ::madvise(text, size & ~size_t{4095}, MADV_POPULATE_WRITE);
  for (size_t done = 0; done < size;) {
    const ssize_t got = ::read(fd, text + done, size - done);
    if (got <= 0) Fail("read");
    done += static_cast<size_t>(got);
  }
  ::operator delete[](text, kPage);
  ::close(fd);
}

int Create(const char* name) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) Fail(name);
  return fd;
}

void Write(int fd, const char* data, size_t count) {
  if (::write(fd, data, count) != static_cast<ssize_t>(count)) Fail("write");
}

// The block writes of two series files of the given sizes, in the order a
// run makes them: the two files fill at nearly the same pace.
int Floor(const char* settings, size_t sizeA, size_t sizeB) {
  ReadWhole(settings);
  const int a = Create("FloorA.dat"), b = Create("FloorB.dat");
  char block[kBlock];
  std::memset(block, '7', sizeof block);
  const size_t blocksA = sizeA / kBlock, blocksB = sizeB / kBlock;
  for (size_t i = 0; i < std::max(blocksA, blocksB); ++i) {
    if (i < blocksA) Write(a, block, kBlock);
    if (i < blocksB) Write(b, block, kBlock);
  }
  if (sizeA % kBlock != 0) Write(a, block, sizeA % kBlock);
  if (sizeB % kBlock != 0) Write(b, block, sizeB % kBlock);
  ::close(a);
  ::close(b);
  return 0;
}

// Seconds one run of the program takes, from spawning to its end.
double Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) Fail(argv[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) Fail("waitpid");
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(2);
  }
  return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--floor") == 0)
    return Floor(argv[2], std::strtoull(argv[3], nullptr, 10), std::strtoull(argv[4], nullptr, 10));
  // With --against, the floor is that program run without arguments, such
  // as /bin/true for the cost of starting a process.
  const char* against = nullptr;
  if (argc == 5 && std::strcmp(argv[1], "--against") == 0) {
    against = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s [--against PROGRAM] ORVEXPORT SETTINGS\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const std::string self = fs::canonical("/proc/self/exe").string();
  const std::string program = fs::canonical(argv[1]).string();
  const fs::path settings = fs::canonical(argv[2]);
  char pattern[] = "/tmp/orv-ratio-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) Fail("mkdtemp");
  const fs::path dir = pattern;
  fs::copy_file(settings, dir / "A_Orvalek.orv");
  fs::current_path(dir);

  Run({program});  // warms the page cache and gives the sizes of the series
  const std::string sizeA = std::to_string(fs::file_size("OrvA.dat"));
  const std::string sizeB = std::to_string(fs::file_size("OrvB.dat"));
  std::vector<double> exportTimes, floorTimes;
  for (int i = 0; i < kRuns; ++i) {
    exportTimes.push_back(Run({program}));
    floorTimes.push_back(against != nullptr ? Run({against})
                                            : Run({self, "--floor", "A_Orvalek.orv", sizeA, sizeB}));
  }
  fs::current_path("/");
  fs::remove_all(dir);

  const double exported = Median(exportTimes), floor = Median(floorTimes);
  std::printf("%-14s %6.1f MB  export %.4f s  %s %.4f s  ratio %.2f\n", settings.filename().c_str(),
              static_cast<double>(fs::file_size(settings)) / 1e6, exported,
              against != nullptr ? against : "read + writes", floor, exported / floor);
  return 0;
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <new>

#include "platform/platform.h"
#include "platform/posix/threads.h"

namespace orv::platform {

namespace {

// A reading thread hands the bytes on a stretch at a time: a stretch is
// read in well under a millisecond, and the caller meanwhile works through
// the one before, which is still in the cache.
constexpr size_t kStretch = size_t{1} << 20;
// A file of one stretch or less is read at once: a thread would cost more
// than it saves.
constexpr size_t kThreadedFrom = kStretch + 1;

constexpr uint64_t kEnded = uint64_t{1} << 63;

// Reads up to count bytes; fewer when the file shrank since its size was
// taken.
bool ReadUpTo(int fd, char* buffer, size_t count, size_t& read) {
  read = 0;
  while (read < count) {
    const ssize_t n = ::read(fd, buffer + read, count - read);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    read += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

struct FileReading::State {
  int fd = -1;
  TextBytes bytes;
  size_t expected = 0;
  // Set by the reading before it ends; read once it has.
  SystemError error = 0;
  // How many bytes have arrived, with kEnded once no more come.
  std::atomic<uint64_t> progress{0};
  pthread_t reader{};
  bool threaded = false;

  ~State() { Close(); }
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  void End(size_t arrived) {
    progress.store(arrived | kEnded, std::memory_order_release);
    progress.notify_one();
  }
  // The file from its start, a stretch at a time, each stretch's pages
  // asked for just before it is read into them; then the file is closed.
  void ReadAll() {
    size_t done = 0;
    while (done < expected) {
      const size_t want = std::min(kStretch, expected - done);
      ProvidePages(bytes.get() + done, want);
      size_t got = 0;
      if (!ReadUpTo(fd, bytes.get() + done, want, got)) {
        error = errno;
        break;
      }
      done += got;
      if (got < want) break;
      if (done < expected) {
        progress.store(done, std::memory_order_release);
        progress.notify_one();
      }
    }
    Close();
    End(done);
  }
  static void* Read(void* state) {
    static_cast<State*>(state)->ReadAll();
    return nullptr;
  }
  void Join() {
    if (threaded) ::pthread_join(reader, nullptr);
    threaded = false;
  }
};

FileReading::FileReading(const std::string& name) : state_(std::make_unique<State>()) {
  State& s = *state_;
  // O_NONBLOCK: a FIFO in the file's place must not hang the program.
  do {
    s.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (s.fd < 0 && errno == EINTR);
  if (s.fd < 0) {
    s.error = errno;
    s.End(0);
    return;
  }
  struct stat info;
  if (::fstat(s.fd, &info) != 0) {
    s.error = errno;
    s.Close();
    s.End(0);
    return;
  }
  const auto length = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
  // On a 32-bit system a file can be larger than any memory request.
  if (length > std::numeric_limits<size_t>::max()) throw std::bad_alloc();
  s.expected = static_cast<size_t>(length);
  if (s.expected > 0) s.bytes = NewTextBytes(s.expected);
  // Without a thread the file is read here, at once.
  s.threaded = s.expected >= kThreadedFrom && StartQuietThread(s.reader, &State::Read, &s);
  if (!s.threaded) s.ReadAll();
}

FileReading::~FileReading() { state_->Join(); }

const char* FileReading::Bytes() const { return state_->bytes.get(); }

size_t FileReading::Size() const { return state_->expected; }

size_t FileReading::Await(size_t have) {
  std::atomic<uint64_t>& progress = state_->progress;
  for (;;) {
    const uint64_t now = progress.load(std::memory_order_acquire);
    if ((now & kEnded) != 0 || now > have) return static_cast<size_t>(now & ~kEnded);
    progress.wait(now, std::memory_order_acquire);
  }
}

FileText FileReading::Finish() {
  State& s = *state_;
  s.Join();
  FileText text;
  text.error = s.error;
  if (s.error == 0) {
    text.size = static_cast<size_t>(s.progress.load(std::memory_order_acquire) & ~kEnded);
    if (text.size > 0) text.bytes = std::move(s.bytes);
  }
  s.bytes.reset();
  return text;
}

FileText ReadWholeFile(const std::string& name) { return FileReading(name).Finish(); }

}  // namespace orv::platform

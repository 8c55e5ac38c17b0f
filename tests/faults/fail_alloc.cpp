// A preload library for the tests: fails the N-th memory request that the
// program makes from main on, once or from then on.
//
//   ORV_FAIL_ALLOC_AT=N    the request to fail, counting from 1; 0 or unset: none
//   ORV_FAIL_ALLOC_FROM=1  every request from the N-th on fails
//   ORV_FAULT_LOG=path     one line per failed request
//   ORV_CALL_LOG=path      at the end of the run, "alloc requests N": how
//                          many requests it made, failed or not
//
// Requests before main belong to the run-time libraries' own start-up and
// are not counted, nor are those after the program's exit handlers. Counted are malloc, calloc, realloc, the
// aligned requests and every form of operator new; operator new is served here directly, so that a request
// counts once.

#include <errno.h>
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "fault_log.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

bool g_armed = false;
unsigned long g_count = 0;
unsigned long g_failAt = 0;
bool g_failFrom = false;

bool FailThisRequest(const char* what) {
  if (!g_armed) return false;
  ++g_count;
  if (g_failAt == 0 || g_count < g_failAt || (g_count > g_failAt && !g_failFrom)) return false;
  char number[24];
  orv::faults::DecimalText(g_count, number);
  orv::faults::LogFault("alloc", what, number);
  errno = ENOMEM;
  return true;
}

orv::faults::MainFunction g_main = nullptr;

// Once the program has ended, what is left is the run-time libraries' own
// shut-down (a coverage build writes its profile then), which is theirs to
// get right, not the program's.
// The count goes to the call log then, so that a loop knows how many
// requests its clean run made.
void Disarm() {
  g_armed = false;
  char number[24];
  orv::faults::DecimalText(g_count, number);
  orv::faults::AppendToLog(getenv("ORV_CALL_LOG"), "alloc", "requests", number);
}

int ArmedMain(int argc, char** argv, char** envp) {
  g_failAt = orv::faults::EnvNumber("ORV_FAIL_ALLOC_AT");
  g_failFrom = orv::faults::EnvNumber("ORV_FAIL_ALLOC_FROM") != 0;
  // Registered first, so it runs after every exit handler of the program.
  std::atexit(Disarm);
  g_armed = true;
  return g_main(argc, argv, envp);
}

void* NewOrHandler(size_t size, size_t alignment) {
  for (;;) {
    void* p = nullptr;
    if (!FailThisRequest(alignment == 0 ? "new" : "new-aligned"))
      p = alignment == 0 ? __libc_malloc(size == 0 ? 1 : size)
                         : __libc_memalign(alignment, size == 0 ? 1 : size);
    if (p != nullptr) return p;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

template <class Call>
void* NoThrow(Call call) noexcept {
  try {
    return call();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

extern "C" {

int __libc_start_main(orv::faults::MainFunction main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*rtldFini)(), void* stackEnd) {
  g_main = main;
  const auto real = reinterpret_cast<orv::faults::StartMain>(dlsym(RTLD_NEXT, "__libc_start_main"));
  return real(ArmedMain, argc, argv, init, fini, rtldFini, stackEnd);
}

void* malloc(size_t size) { return FailThisRequest("malloc") ? nullptr : __libc_malloc(size); }
void* calloc(size_t count, size_t size) {
  return FailThisRequest("calloc") ? nullptr : __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) { return FailThisRequest("realloc") ? nullptr : __libc_realloc(p, size); }
void* memalign(size_t alignment, size_t size) {
  return FailThisRequest("memalign") ? nullptr : __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  return FailThisRequest("aligned_alloc") ? nullptr : __libc_memalign(alignment, size);
}
void* valloc(size_t size) { return FailThisRequest("valloc") ? nullptr : __libc_memalign(4096, size); }
void* pvalloc(size_t size) {
  return FailThisRequest("pvalloc") ? nullptr : __libc_memalign(4096, (size + 4095) & ~size_t{4095});
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  if (FailThisRequest("posix_memalign")) return ENOMEM;
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"

void* operator new(size_t size) { return NewOrHandler(size, 0); }
void* operator new[](size_t size) { return NewOrHandler(size, 0); }
void* operator new(size_t size, std::align_val_t al) { return NewOrHandler(size, static_cast<size_t>(al)); }
void* operator new[](size_t size, std::align_val_t al) { return NewOrHandler(size, static_cast<size_t>(al)); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return NewOrHandler(size, 0); });
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return NewOrHandler(size, 0); });
}
void* operator new(size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return NewOrHandler(size, static_cast<size_t>(al)); });
}
void* operator new[](size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return NewOrHandler(size, static_cast<size_t>(al)); });
}

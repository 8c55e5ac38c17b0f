#include <pthread.h>
#include <signal.h>

#include <algorithm>

#include "platform/platform.h"

namespace orv::platform {

namespace {

// The thread writes and little else.
constexpr size_t kStack = size_t{64} << 10;

}  // namespace

// Batches are handed over and done in turn around a ring: handed counts
// the batches handed over, done those done, and the caller fills batch
// handed % batches next.
struct BatchThread::State {
  Work work;
  void* context;
  size_t batches;
  pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
  size_t handed = 0, done = 0;
  bool stopping = false;
  pthread_t thread{};
  bool threaded = false;

  void Run() {
    pthread_mutex_lock(&lock);
    for (;;) {
      while (done == handed && !stopping) pthread_cond_wait(&changed, &lock);
      if (done == handed) break;
      const size_t batch = done % batches;
      pthread_mutex_unlock(&lock);
      work(context, batch);
      pthread_mutex_lock(&lock);
      ++done;
      pthread_cond_broadcast(&changed);
    }
    pthread_mutex_unlock(&lock);
  }
  static void* Start(void* state) {
    static_cast<State*>(state)->Run();
    return nullptr;
  }
  // The thread takes no signals, so that they reach the program's own
  // thread as they would without it.
  void StartThread() {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    (void)pthread_attr_setstacksize(&attributes, std::max<size_t>(kStack, PTHREAD_STACK_MIN));
    sigset_t all, before;
    sigfillset(&all);
    if (pthread_sigmask(SIG_SETMASK, &all, &before) == 0) {
      threaded = pthread_create(&thread, &attributes, Start, this) == 0;
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    pthread_attr_destroy(&attributes);
  }
  void Wait(size_t until) {
    pthread_mutex_lock(&lock);
    while (done < until) pthread_cond_wait(&changed, &lock);
    pthread_mutex_unlock(&lock);
  }
};

BatchThread::BatchThread(Work work, void* context, size_t batches)
    : state_(std::make_unique<State>(State{work, context, std::max<size_t>(batches, 1)})) {
  if (state_->batches > 1) state_->StartThread();
}

BatchThread::~BatchThread() {
  State& s = *state_;
  if (!s.threaded) return;
  pthread_mutex_lock(&s.lock);
  s.stopping = true;
  pthread_cond_broadcast(&s.changed);
  pthread_mutex_unlock(&s.lock);
  pthread_join(s.thread, nullptr);
}

size_t BatchThread::Hand(size_t batch) {
  State& s = *state_;
  if (!s.threaded) {
    s.work(s.context, batch);
    return batch;
  }
  pthread_mutex_lock(&s.lock);
  ++s.handed;
  pthread_cond_broadcast(&s.changed);
  // The next batch to fill is free once the one handed over batches ago is done.
  while (s.handed - s.done >= s.batches) pthread_cond_wait(&s.changed, &s.lock);
  const size_t next = s.handed % s.batches;
  pthread_mutex_unlock(&s.lock);
  return next;
}

void BatchThread::Drain() {
  State& s = *state_;
  if (!s.threaded) return;
  pthread_mutex_lock(&s.lock);
  const size_t until = s.handed;
  pthread_mutex_unlock(&s.lock);
  s.Wait(until);
}

}  // namespace orv::platform

#include <algorithm>

#include "platform/platform.h"
#include "platform/posix/threads.h"

namespace orv::platform {

// Batches are handed over and done in turn around a ring: handed counts
// the batches handed over, done those done, and the caller fills batch
// handed % batches next.
struct BatchThread::State {
  State(Work w, void* c, size_t b) : work(w), context(c), batches(b) {}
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
};

BatchThread::BatchThread(Work work, void* context, size_t batches)
    : state_(std::make_unique<State>(work, context, std::max<size_t>(batches, 1))) {
  State& s = *state_;
  s.threaded = s.batches > 1 && StartQuietThread(s.thread, &State::Start, &s);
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
  while (s.done < s.handed) pthread_cond_wait(&s.changed, &s.lock);
  pthread_mutex_unlock(&s.lock);
}

}  // namespace orv::platform

#include "base/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace corvane::base {

int threadsFromEnvironment() {
  const char* v = std::getenv("CORVANE_THREADS");
  if (!v || !*v) return 0;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  if (*end != '\0' || n < 1) return 0;
  return static_cast<int>(std::min<long>(n, 1024));
}

int threadsFor(int pieces) {
  // The cores are counted once: the count is read from the system's files each time asked.
  static const int cores = static_cast<int>(std::thread::hardware_concurrency());
  int threads = threadsFromEnvironment();
  if (threads <= 0) threads = cores;
  return std::clamp(threads, 1, std::max(pieces, 1));
}

namespace {

// Shared with the helpers, which may outlive the call: a late one finds nothing left to take
// and only ever touches this.
struct Pieces {
  int count = 0;
  std::function<void(int)> work;
  std::mutex mutex;
  std::condition_variable allDone;
  int next = 0;                // the next piece to take, count when none is left
  int started = 0;             // pieces taken
  int done = 0;                // pieces finished
  std::exception_ptr failure;  // the first a piece threw

  bool finished() const { return next >= count && done == started; }

  // Takes pieces until none is left.
  void take() {
    for (;;) {
      int i;
      {
        std::lock_guard lock(mutex);
        if (next >= count) return;
        i = next++;
        ++started;
      }
      std::exception_ptr thrown;
      try {
        work(i);
      } catch (...) {
        thrown = std::current_exception();
      }
      std::lock_guard lock(mutex);
      if (thrown) {
        if (!failure) failure = thrown;
        next = count;  // the pieces not yet started are skipped
      }
      ++done;
      if (finished()) allDone.notify_all();
    }
  }
};

// Helper threads kept for the program's life, waiting for pieces: starting a thread costs
// 20-50 microseconds, and a layer may share out its painting many times a redraw. Never
// destroyed (the helpers may still be waiting when the program ends).
class Helpers {
 public:
  static Helpers& instance() {
    static Helpers* helpers = new Helpers;
    return *helpers;
  }

  // Offers `job` to up to `count` helpers, starting more as needed; returns how many may come.
  int offer(const std::shared_ptr<Pieces>& job, int count) {
    std::lock_guard lock(mutex_);
    while (threads_ < count) {
      try {
        std::thread([this] { serve(); }).detach();
        ++threads_;
      } catch (const std::system_error&) {
        break;  // no more threads to be had: fewer helpers
      }
    }
    count = std::min(count, threads_);
    job_ = job;
    wanted_ = count;
    ++generation_;
    for (int i = 0; i < count; ++i) wake_.notify_one();
    return count;
  }

  // Whether the calling thread is one of the helpers.
  static bool onHelper() { return helperThread; }

 private:
  void serve() {
    helperThread = true;
    uint64_t seen = 0;
    for (;;) {
      std::shared_ptr<Pieces> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return generation_ != seen && wanted_ > 0; });
        seen = generation_;
        --wanted_;
        job = job_;
      }
      job->take();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  int threads_ = 0;
  std::shared_ptr<Pieces> job_;  // the latest job offered
  int wanted_ = 0;               // helpers it still wants
  uint64_t generation_ = 0;      // jobs offered so far
  static thread_local bool helperThread;
};

thread_local bool Helpers::helperThread = false;

}  // namespace

void forEachPiece(int pieces, int threads, const std::function<void(int)>& work) {
  if (pieces <= 0) return;
  threads = std::clamp(threads, 1, pieces);
  // A piece that shares out work of its own does that work itself.
  if (threads == 1 || Helpers::onHelper()) {
    for (int i = 0; i < pieces; ++i) work(i);
    return;
  }
  auto job = std::make_shared<Pieces>();
  job->count = pieces;
  job->work = work;
  Helpers::instance().offer(job, threads - 1);
  job->take();
  // Every piece is taken now; those still being worked on are waited for.
  std::unique_lock lock(job->mutex);
  job->allDone.wait(lock, [&] { return job->finished(); });
  if (job->failure) std::rethrow_exception(job->failure);
}

}  // namespace corvane::base

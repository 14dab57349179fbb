#include "model/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace corvane {

int threadsFromEnvironment() {
  const char* v = std::getenv("CORVANE_THREADS");
  if (!v || !*v) return 0;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  if (*end != '\0' || n < 1) return 0;
  return static_cast<int>(std::min<long>(n, 1024));
}

int threadsFor(int pieces) {
  int threads = threadsFromEnvironment();
  if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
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

}  // namespace

void forEachPiece(int pieces, int threads, const std::function<void(int)>& work) {
  if (pieces <= 0) return;
  threads = std::clamp(threads, 1, pieces);
  if (threads == 1) {
    for (int i = 0; i < pieces; ++i) work(i);
    return;
  }
  auto shared = std::make_shared<Pieces>();
  shared->count = pieces;
  shared->work = work;
  for (int t = 1; t < threads; ++t) {
    try {
      std::thread([shared] { shared->take(); }).detach();
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer helpers
    }
  }
  shared->take();
  // Every piece is taken now; those still being worked on are waited for.
  std::unique_lock lock(shared->mutex);
  shared->allDone.wait(lock, [&] { return shared->finished(); });
  if (shared->failure) std::rethrow_exception(shared->failure);
}

}  // namespace corvane

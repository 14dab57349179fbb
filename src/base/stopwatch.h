// Wall time of the steps a user can have listed (`--timings`): the load's steps, the
// redraw's layers, the JSON dump. One stopwatch for all of them.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane::base {

struct StepTime {
  std::string step;
  double milliseconds = 0;
};

// Runs from its construction.
class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double milliseconds() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Runs `fn`; when `times` is given, appends the wall time it took under the name `step`.
template <typename Fn>
void timeStep(std::vector<StepTime>* times, std::string_view step, Fn&& fn) {
  const Stopwatch watch;
  std::forward<Fn>(fn)();
  if (times) times->push_back({std::string(step), watch.milliseconds()});
}

}  // namespace corvane::base

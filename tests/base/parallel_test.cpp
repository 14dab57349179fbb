#include "base/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace corvane::base {
namespace {

// Every piece is worked on exactly once and all are done on return, whatever the pieces and
// threads: fewer threads than pieces, as many, more, one, and none to do.
TEST(ForEachPiece, EveryPieceOnceAndAllDoneOnReturn) {
  const struct {
    int pieces, threads;
  } cases[] = {{0, 4}, {1, 1}, {1, 8}, {7, 1}, {7, 3}, {44, 15}, {44, 44}, {5, 64}, {300, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pieces << " pieces, " << c.threads << " threads");
    std::vector<std::atomic<int>> calls(static_cast<size_t>(c.pieces));
    forEachPiece(c.pieces, c.threads, [&](int i) {
      if (i % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));  // some pieces slower
      calls[static_cast<size_t>(i)].fetch_add(1);
    });
    for (int i = 0; i < c.pieces; ++i) EXPECT_EQ(calls[static_cast<size_t>(i)].load(), 1) << "piece " << i;
  }
}

// A piece that throws: the exception comes out of the call, and only after every piece
// begun meanwhile has finished (none is left running on the caller's data).
TEST(ForEachPiece, AThrowingPieceIsThrownAfterTheOthersBegunFinish) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    std::atomic<int> begun{0}, finished{0};
    EXPECT_THROW(forEachPiece(40, threads,
                              [&](int i) {
                                begun.fetch_add(1);
                                std::this_thread::sleep_for(std::chrono::microseconds(300));
                                finished.fetch_add(1);
                                if (i == 3) throw std::runtime_error("piece 3");
                              }),
                 std::runtime_error);
    EXPECT_EQ(begun.load(), finished.load());
    EXPECT_LE(begun.load(), 40);
  }
}

// CORVANE_THREADS: a whole number from 1 sets the count (at most the pieces); anything else
// leaves it to the cores.
TEST(ThreadsFor, CorvaneThreadsSetsTheCount) {
  const char* saved = std::getenv("CORVANE_THREADS");
  const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const struct {
    const char* value;
    int pieces;
    int expected;  // 0: one per core, at most the pieces
  } cases[] = {{"3", 10, 3},   {"1", 10, 1}, {"12", 5, 5},      {"0", 100, 0},  {"-2", 100, 0},
               {"4x", 100, 0}, {"", 100, 0}, {nullptr, 100, 0}, {nullptr, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.value ? c.value : "(unset)") << ", " << c.pieces << " pieces");
    if (c.value)
      setenv("CORVANE_THREADS", c.value, 1);
    else
      unsetenv("CORVANE_THREADS");
    const int expected = c.expected > 0 ? c.expected : std::clamp(cores, 1, std::max(c.pieces, 1));
    EXPECT_EQ(threadsFor(c.pieces), expected);
  }
  if (before)
    setenv("CORVANE_THREADS", before->c_str(), 1);
  else
    unsetenv("CORVANE_THREADS");
}

}  // namespace
}  // namespace corvane::base

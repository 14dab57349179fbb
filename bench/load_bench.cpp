// The whole load of the large game, without and with the influence grid.
#include <benchmark/benchmark.h>

#include "big_game.h"

namespace {

void BM_LoadGameWithoutBorders(benchmark::State& state) {
  // A copy, so the mode set below does not reach the shared request; made before the loop, so
  // bigGame() is not timed.
  corvane::load::LoadRequest request = corvane::bench::bigGame().request;
  request.loadMode = {corvane::model::DataMode::Advanced, false};
  for (auto _ : state) {
    // The game dies at the end of each iteration, so the time covers freeing it too.
    corvane::model::Game game = corvane::load::loadGame(request);
    benchmark::DoNotOptimize(game.planetCount);
  }
}
BENCHMARK(BM_LoadGameWithoutBorders)->Unit(benchmark::kMillisecond);

void BM_LoadGameWithBorders(benchmark::State& state) {
  corvane::load::LoadRequest request = corvane::bench::bigGame().request;
  request.loadMode = {corvane::model::DataMode::Advanced, true};
  // Each registered argument, 100 or 500, is one run's setting; a larger one must still fit
  // int16_t.
  request.soiSetting = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    corvane::model::Game game = corvane::load::loadGame(request);
    benchmark::DoNotOptimize(game.planetCount);
  }
}
BENCHMARK(BM_LoadGameWithBorders)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

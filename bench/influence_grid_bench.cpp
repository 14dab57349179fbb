// The influence grid of a large game: the real 955-planet universe, sixteen races holding
// about 85% of the planets, with the spheres of influence the report reader would give them.
// The fast grid on 1, 2 and all cores, and its portable inner loops on one, against the
// cell-by-cell reference, at the default SOI setting 100 and the largest, 500.
#include <benchmark/benchmark.h>

#include <map>
#include <thread>

#include "analysis/influence_grid.h"
#include "analysis/influence_grid_detail.h"
#include "gamegen/random_game.h"

namespace {

corvane::model::Game& bigGame(int soi) {
  static std::map<int, corvane::model::Game> games;
  auto it = games.find(soi);
  if (it == games.end()) {
    corvane::model::Game game =
        corvane::gamegen::gameFromMap(std::string(CORVANE_SOURCE_DIR) + "/tests/data/maps/huge-packed-00001.map");
    corvane::gamegen::Settlement how;
    how.soiSetting = static_cast<int16_t>(soi);
    how.seed = 2026;
    corvane::gamegen::settle(game, how);
    it = games.emplace(soi, std::move(game)).first;
  }
  return it->second;
}

int allCores() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

void BM_InfluenceGrid(benchmark::State& state) {
  corvane::model::Game& game = bigGame(static_cast<int>(state.range(0)));
  const int threads = static_cast<int>(state.range(1));
  for (auto _ : state) {
    corvane::analysis::buildInfluenceGrid(game, {}, threads);
    benchmark::DoNotOptimize(game.grid->owner(325, 325));
  }
  state.counters["threads"] = threads;
}

// The portable inner loops, which processors without AVX2 run.
void BM_InfluenceGridPortable(benchmark::State& state) {
  corvane::model::Game& game = bigGame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    corvane::analysis::detail::buildInfluenceGridOn(game, {}, 1, corvane::analysis::detail::GridKernel::Portable);
    benchmark::DoNotOptimize(game.grid->owner(325, 325));
  }
}

void BM_InfluenceGridReference(benchmark::State& state) {
  corvane::model::Game& game = bigGame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    corvane::analysis::buildInfluenceGridReference(game, {});
    benchmark::DoNotOptimize(game.grid->owner(325, 325));
  }
}

void fastArgs(benchmark::internal::Benchmark* b) {
  for (int soi : {100, 500})
    for (int threads : {1, 2, allCores()}) b->Args({soi, threads});
}

}  // namespace

BENCHMARK(BM_InfluenceGrid)->Apply(fastArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InfluenceGridPortable)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InfluenceGridReference)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

// Writing the large game's series of years with corvane-gamegen's code, and loading one
// year of it from its folder: what the history's import starts from.
#include <benchmark/benchmark.h>

#include "big_series.h"

namespace {

void BM_WriteSeries(benchmark::State& state) {
  const auto dir = corvane::bench::scratchFolder();
  corvane::gamegen::SeriesSpec series;
  series.years = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto folders = corvane::gamegen::writeSeries(corvane::bench::bigGamePlan(dir), series);
    benchmark::DoNotOptimize(folders.data());
    state.PauseTiming();
    for (const auto& f : folders) std::filesystem::remove_all(f);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteSeries)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Each iteration loads the next year's folder, so the files are not those of the last load.
void BM_LoadSeriesYear(benchmark::State& state) {
  const corvane::bench::BigSeries& series = corvane::bench::bigSeries();
  size_t year = 0;
  for (auto _ : state) {
    corvane::model::Game game = corvane::load::loadGame(series.request(year));
    benchmark::DoNotOptimize(game.planetCount);
    year = (year + 1) % series.folders.size();
  }
}
BENCHMARK(BM_LoadSeriesYear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

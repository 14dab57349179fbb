// The changes between two years of the large 16-player game: a turn's (one year apart) and
// a decade's, the two years loaded beforehand.
#include <benchmark/benchmark.h>

#include "analysis/year_changes.h"
#include "big_series.h"
#include "tables/changes_table.h"

namespace {

// Eleven years are enough for a decade's changes; the hundred of bigSeries() take far
// longer to write.
corvane::bench::BigSeries& decade() {
  static corvane::bench::BigSeries series(11);
  return series;
}

const corvane::model::Game& year(size_t k) {
  static std::vector<corvane::model::Game> games(11);
  if (games[k].planetCount == 0) games[k] = corvane::load::loadGame(decade().request(k));
  return games[k];
}

void BM_YearChanges(benchmark::State& state) {
  const auto& a = year(0);
  const auto& b = year(static_cast<size_t>(state.range(0)));
  size_t rows = 0;
  for (auto _ : state) {
    auto changes = corvane::analysis::yearChanges(a, b);
    rows = changes.size();
    benchmark::DoNotOptimize(changes.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_YearChanges)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The rows written as `corvane changes` writes its CSV.
void BM_YearChangesCsv(benchmark::State& state) {
  const auto changes = corvane::analysis::yearChanges(year(0), year(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    std::string csv = corvane::tables::changesCsv(changes);
    benchmark::DoNotOptimize(csv.data());
  }
}
BENCHMARK(BM_YearChangesCsv)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

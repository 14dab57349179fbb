// The planet grid of the large game: building its model, building and showing the window,
// and sorting by a text column and by a number column.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "big_game.h"
#include "qt_bench_main.h"
#include "views/grid_form.h"
#include "views/planet_grid.h"

namespace {

const corvane::model::Game& game() {
  static const corvane::model::Game loaded = corvane::load::loadGame(corvane::bench::bigGame().request);
  return loaded;
}

void BM_BuildGridModel(benchmark::State& state) {
  const corvane::model::Game& g = game();
  corvane::views::PlanetGridModel model;
  for (auto _ : state) {
    model.build(g);
    benchmark::DoNotOptimize(model.rowCount());
  }
  state.counters["rows"] = model.rowCount();
  state.counters["columns"] = model.columnCount();
}
BENCHMARK(BM_BuildGridModel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The first "Planet Grid" of a run: the window made, built, shown and painted.
void BM_BuildAndShowGridForm(benchmark::State& state) {
  const corvane::model::Game& g = game();
  for (auto _ : state) {
    auto form = std::make_unique<corvane::views::GridForm>(nullptr);
    form->rebuild(g);
    QApplication::processEvents();
    state.PauseTiming();
    form.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndShowGridForm)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A later "Planet Grid": the open window rebuilt and repainted.
void BM_RebuildShownGridForm(benchmark::State& state) {
  const corvane::model::Game& g = game();
  corvane::views::GridForm form(nullptr);
  form.rebuild(g);
  QApplication::processEvents();
  for (auto _ : state) {
    form.rebuild(g);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_RebuildShownGridForm)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Each sort starts from the table order, as after a rebuild.
void sortBy(benchmark::State& state, int column) {
  corvane::views::PlanetGridModel model;
  model.build(game());
  for (auto _ : state) {
    state.PauseTiming();
    model.sortByColumn(0, true);
    state.ResumeTiming();
    model.sortByColumn(column, true);
    benchmark::DoNotOptimize(model.planetRow(0));
  }
}
void BM_SortGridByName(benchmark::State& state) { sortBy(state, 3); }
void BM_SortGridByPopulation(benchmark::State& state) { sortBy(state, 7); }
BENCHMARK(BM_SortGridByName)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SortGridByPopulation)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// The window benchmarks need a QApplication, on the offscreen platform so no display is needed.
int main(int argc, char** argv) { return corvane::bench::qtBenchmarkMain<QApplication>(argc, argv); }

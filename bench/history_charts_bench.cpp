// The history charts over the large game's hundred years: the first time, every year loaded
// with its borders and measured (then kept in the history), and once the history keeps the
// measures, read from it; each time the six charts drawn into their window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "big_series.h"
#include "desktop/history_charts.h"
#include "load/history_import.h"
#include "load/history_measures.h"
#include "qt_bench_main.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

// The player's game folder with the hundred years imported; the history without measures is
// kept aside as huge.CVH.none, so each first time starts from it.
fs::path gameFolder() {
  const fs::path folder = bench::bigSeries().dir / "charts";
  if (!fs::exists(folder / "huge.CVH.none")) {
    fs::create_directories(folder);
    fs::copy_file(fs::path(bench::bigSeries().folders.front()) / "huge.map", folder / "huge.map");
    load::importPastTurns((folder / "huge.map").string(), bench::bigSeries().folders);
    fs::copy_file(folder / "huge.CVH", folder / "huge.CVH.none");
  }
  return folder;
}

void openCharts(const std::string& map, desktop::HistoryChartsWindow& window, const model::RaceColours& colours) {
  history::History kept = load::historyForMeasures(map);
  load::HistoryMeasures m = load::historyMeasures(map, kept, [](int, int) {
    QApplication::processEvents();
    return true;
  });
  window.showMeasures(std::move(m.years), colours, "huge");
  window.show();
  QApplication::processEvents();
}

void BM_HistoryChartsFirstTime(benchmark::State& state) {
  const fs::path game = gameFolder();
  const std::string map = (game / "huge.map").string();
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(game / "huge.CVH.none", game / "huge.CVH", fs::copy_options::overwrite_existing);
    desktop::HistoryChartsWindow window;
    state.ResumeTiming();
    openCharts(map, window, model::RaceColours::defaults());
  }
  state.counters["years"] = static_cast<double>(bench::bigSeries().folders.size());
}
BENCHMARK(BM_HistoryChartsFirstTime)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HistoryChartsKept(benchmark::State& state) {
  const fs::path game = gameFolder();
  const std::string map = (game / "huge.map").string();
  {
    desktop::HistoryChartsWindow window;
    openCharts(map, window, model::RaceColours::defaults());  // the measures kept
  }
  for (auto _ : state) {
    desktop::HistoryChartsWindow window;
    openCharts(map, window, model::RaceColours::defaults());
  }
}
BENCHMARK(BM_HistoryChartsKept)->Unit(benchmark::kMillisecond);

}  // namespace

// The window needs a QApplication, on the offscreen platform so no display is needed.
int main(int argc, char** argv) { return corvane::bench::qtBenchmarkMain<QApplication>(argc, argv); }

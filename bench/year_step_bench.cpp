// The history in the desktop program on the large game's hundred years (bench/big_series.h):
// what keeping a load's year adds to the load (the year's other files read, the record kept
// in a history of the 99 years before, the years read again for the year control), and one
// step to the year before or after in the main window, every report, borders on and the
// layers of the redraw benchmark, from the step to the new picture on the screen, with the
// year loaded ahead and without.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "big_series.h"
#include "desktop/load_driver.h"
#include "desktop/main_window.h"
#include "history/history.h"
#include "load/history_year.h"
#include "model/text_file.h"
#include "qt_bench_main.h"
#include "toolkit/prompter.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

// The player's game folder: the last year's exports beside the map, and the history of the
// years before it (made once per benchmark program; the last year is recorded by the
// benchmarks).
struct KeptGame {
  fs::path dir;
  std::string mapPath;
  std::string historyPath;
  std::string before;  // a copy of the history as it is before the last year

  KeptGame() {
    const bench::BigSeries& series = bench::bigSeries();
    dir = series.dir / "game";
    fs::create_directories(dir);
    const size_t last = series.folders.size() - 1;
    for (const auto& e : fs::directory_iterator(series.folders[last]))
      fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
    mapPath = (dir / "huge.map").string();
    historyPath = (dir / "huge.CVH").string();
    {
      history::History h = history::History::openForWriting(historyPath, model::readFileBytes(mapPath));
      for (size_t k = 0; k < last; ++k) {
        std::vector<model::LoadWarning> warnings;
        h.record(recordOf(k, load::yearCompanionFiles(series.folders[k] + "/huge.map", warnings)));
      }
    }
    before = (dir / "before.CVH").string();
    fs::copy_file(historyPath, before, fs::copy_options::overwrite_existing);
  }

  // Year k loaded as the desktop loads it from the game folder, with or without borders.
  static load::LoadRequest request(size_t k, bool borders) {
    load::LoadRequest r = bench::bigSeries().request(k);
    r.mapPath = (bench::bigSeries().dir / "game" / "huge.map").string();
    r.loadMode.borders = borders;
    return r;
  }
  static history::YearRecord recordOf(size_t k, std::vector<history::StoredFile> companions) {
    const load::LoadRequest r = request(k, false);
    std::map<int, std::string> read;
    load::LoadOptions options;
    options.reportsRead = &read;
    load::loadGame(r, options);
    return load::yearRecordOf(r, read, {}, std::move(companions));
  }
};

KeptGame& keptGame() {
  static KeptGame game;
  return game;
}

// What the desktop does after it has shown a loaded game to keep its year, at the first load
// of a session: the year's turn files read, the history opened (and checked), the record made
// and kept (a new year in a history of 99), the years read back for the control.
void BM_RecordLoadedYear(benchmark::State& state) {
  KeptGame& game = keptGame();
  const size_t last = bench::bigSeries().folders.size() - 1;
  const load::LoadRequest request = KeptGame::request(last, false);
  std::map<int, std::string> read;
  load::LoadOptions options;
  options.reportsRead = &read;
  load::loadGame(request, options);
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(game.before, game.historyPath, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    std::vector<model::LoadWarning> warnings;
    const history::YearRecord year =
        load::yearRecordOf(request, read, {}, load::yearCompanionFiles(game.mapPath, warnings));
    const load::RecordResult r = load::recordYear(game.mapPath, year);
    if (r.outcome != history::RecordOutcome::Added || r.years.size() != last + 1)
      state.SkipWithError("the year was not kept");
  }
}
BENCHMARK(BM_RecordLoadedYear)->Unit(benchmark::kMillisecond);

// The load of the last year from its files as the desktop does it, with and without keeping
// its year at the first load of a session: the history opened and checked on a thread of its
// own while the load runs, then the record. The difference is what keeping the year adds.
void BM_LoadWithoutRecord(benchmark::State& state) {
  const load::LoadRequest request = KeptGame::request(bench::bigSeries().folders.size() - 1, false);
  for (auto _ : state) {
    std::map<int, std::string> read;
    load::LoadOptions options;
    options.reportsRead = &read;
    benchmark::DoNotOptimize(load::loadGame(request, options));
  }
}
BENCHMARK(BM_LoadWithoutRecord)->Unit(benchmark::kMillisecond);

void BM_LoadAndRecord(benchmark::State& state) {
  KeptGame& game = keptGame();
  const load::LoadRequest request = KeptGame::request(bench::bigSeries().folders.size() - 1, false);
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(game.before, game.historyPath, fs::copy_options::overwrite_existing);
    load::YearKeeper keeper;
    state.ResumeTiming();
    auto opening = std::async(std::launch::async, [&] { keeper.prepare(game.mapPath); });
    std::map<int, std::string> read;
    load::LoadOptions options;
    options.reportsRead = &read;
    benchmark::DoNotOptimize(load::loadGame(request, options));
    opening.wait();
    std::vector<model::LoadWarning> warnings;
    const load::RecordResult r = keeper.record(
        game.mapPath, load::yearRecordOf(request, read, {}, load::yearCompanionFiles(game.mapPath, warnings)));
    if (r.outcome != history::RecordOutcome::Added) state.SkipWithError("the year was not kept");
    state.PauseTiming();
    keeper.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAndRecord)->Unit(benchmark::kMillisecond);

// The loads after the first of a session: the history held open since (load::YearKeeper), the
// year recorded in it with other bytes each time (a report exported again), the years read
// back for the control.
void BM_RecordLoadedYearAgain(benchmark::State& state) {
  KeptGame& game = keptGame();
  fs::copy_file(game.before, game.historyPath, fs::copy_options::overwrite_existing);
  const size_t last = bench::bigSeries().folders.size() - 1;
  const load::LoadRequest request = KeptGame::request(last, false);
  std::map<int, std::string> read;
  load::LoadOptions options;
  options.reportsRead = &read;
  load::loadGame(request, options);
  std::map<int, std::string> changed = read;
  changed.begin()->second += "\r\n";
  load::YearKeeper keeper;
  std::vector<model::LoadWarning> warnings;
  keeper.record(game.mapPath, load::yearRecordOf(request, read, {}, {}));
  bool other = true;
  for (auto _ : state) {
    const history::YearRecord year =
        load::yearRecordOf(request, other ? changed : read, {}, load::yearCompanionFiles(game.mapPath, warnings));
    const load::RecordResult r = keeper.record(game.mapPath, year);
    if (r.outcome != history::RecordOutcome::Replaced || r.years.size() != last + 1)
      state.SkipWithError("the year was not kept again");
    other = !other;
  }
}
BENCHMARK(BM_RecordLoadedYearAgain)->Unit(benchmark::kMillisecond);

// The years of the history read again for the year control when no record brought them
// (MainWindow::readKeptYears: a history that could not be written, or years imported).
void BM_OfferKeptYears(benchmark::State& state) {
  KeptGame& game = keptGame();
  for (auto _ : state) benchmark::DoNotOptimize(history::History::openForReading(game.historyPath).years().size());
}
BENCHMARK(BM_OfferKeptYears)->Unit(benchmark::kMillisecond);

// Steps in the main window, as Page Up and Page Down step: the year's reports read from the
// history, loaded with its influence grid, and drawn with every layer on a 1400-pixel map;
// the window's events handled, so the new picture is painted. Between two steps the user
// looks at the map (a tenth of a second, outside the time), long enough for the year after
// to be loaded ahead. `turningBack`: every step goes back the way the last one came; the
// years before and after the one shown are both loaded ahead, so it should cost the same.
void stepThroughYears(benchmark::State& state, bool turningBack) {
  KeptGame& game = keptGame();
  const size_t last = bench::bigSeries().folders.size() - 1;
  load::recordYear(game.mapPath, KeptGame::recordOf(last, {}));

  toolkit::ScriptedPrompter prompter;  // the orbital radius takes its default, 100
  desktop::MainWindow window;
  window.setPrompter(&prompter);
  load::ProgramSettings settings;
  settings.configDir = (game.dir / "config").string();
  desktop::LoadDriver driver(window, settings);
  // A map of 1400 pixels: the window 1750 twips higher and 5250 wider than it.
  window.resize(1400 + 350, 1400 + 117);
  window.show();
  QCoreApplication::processEvents();
  window.showGame(load::loadGame(KeptGame::request(last, true)));
  window.historyChanged();
  window.universeMap().switches() = bench::everyLayer();
  window.redrawUniverse();
  QCoreApplication::processEvents();
  prompter.forget();
  const int first = 2401, final = 2401 + static_cast<int>(last);
  int step = -1;
  int shown = window.game()->gameYear;
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!turningBack && (shown + step < first || shown + step > final)) step = -step;
    state.ResumeTiming();
    window.stepYear(step);
    QCoreApplication::processEvents();
    state.PauseTiming();
    if (window.game()->gameYear != shown + step) state.SkipWithError("the step showed another year");
    shown = window.game()->gameYear;
    if (turningBack) step = -step;
    state.ResumeTiming();
  }
  state.counters["map_pixels"] = window.universeMap().canvas().pixelSize();
  if (!prompter.asked().empty()) state.SkipWithError("a step asked or told");
}

void BM_StepOneYear(benchmark::State& state) { stepThroughYears(state, false); }
BENCHMARK(BM_StepOneYear)->Unit(benchmark::kMillisecond);

void BM_StepOneYearTurningBack(benchmark::State& state) { stepThroughYears(state, true); }
BENCHMARK(BM_StepOneYearTurningBack)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return corvane::bench::qtBenchmarkMain<QApplication>(argc, argv); }

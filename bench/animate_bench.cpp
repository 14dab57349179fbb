// `corvane animate` over the large 16-player game's hundred years kept in its history:
// borders, planets and owned planets at 1400 pixels, the GIF and the PNG frames written, with
// the sizes of both.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "big_series.h"
#include "cli/animate.h"
#include "load/history_import.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

// The player's game folder: the map, and beside it the history of the hundred years.
fs::path gameFolder() {
  const fs::path folder = bench::bigSeries().dir / "game";
  fs::create_directories(folder);
  if (!fs::exists(folder / "huge.map")) {
    fs::copy_file(fs::path(bench::bigSeries().folders.front()) / "huge.map", folder / "huge.map");
    load::importPastTurns((folder / "huge.map").string(), bench::bigSeries().folders);
  }
  return folder;
}

void BM_AnimateHundredYears(benchmark::State& state) {
  const fs::path game = gameFolder();
  const fs::path gif = game / "film.gif", frames = game / "frames";
  const std::vector<std::string> args = {(game / "huge.map").string(),
                                         "--layers",
                                         "borders,planets,owned",
                                         "--size",
                                         "1400",
                                         "--frames",
                                         frames.string(),
                                         "--out",
                                         gif.string()};
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(frames);
    state.ResumeTiming();
    if (cli::runAnimate(args) != 0) state.SkipWithError("corvane animate failed");
  }
  double pngBytes = 0;
  for (const auto& f : fs::directory_iterator(frames)) pngBytes += static_cast<double>(fs::file_size(f.path()));
  state.counters["GIF_MB"] = static_cast<double>(fs::file_size(gif)) / 1e6;
  state.counters["PNG_MB"] = pngBytes / 1e6;
}
BENCHMARK(BM_AnimateHundredYears)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

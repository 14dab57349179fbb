// The large game's hundred years imported into its history from their folders, as
// `corvane history import` does (each year loaded as its files are, then all kept in one
// transaction), with the history's size per year; and `corvane dump --history-year` against
// the dump of the same year's files.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "big_series.h"
#include "cli/dump.h"
#include "load/history_import.h"
#include "load/history_year.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

// The player's game folder: the map, and beside it the history the years go into.
fs::path gameFolder() {
  const fs::path folder = bench::bigSeries().dir / "game";
  fs::create_directories(folder);
  if (!fs::exists(folder / "huge.map"))
    fs::copy_file(fs::path(bench::bigSeries().folders.front()) / "huge.map", folder / "huge.map");
  return folder;
}

void BM_ImportHundredYears(benchmark::State& state) {
  const std::vector<std::string>& folders = bench::bigSeries().folders;
  const fs::path game = gameFolder();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(game / "huge.CVH");
    state.ResumeTiming();
    benchmark::DoNotOptimize(load::importPastTurns((game / "huge.map").string(), folders).years.size());
  }
  state.counters["years"] = static_cast<double>(folders.size());
  state.counters["KB_per_year"] = static_cast<double>(fs::file_size(game / "huge.CVH")) / 1024 / folders.size();
}
BENCHMARK(BM_ImportHundredYears)->Unit(benchmark::kMillisecond)->Iterations(1);

// A dump with its borders and the JSON written, of one year: from its folder's files, and from
// the history the import kept (made by the benchmark above when run alone).
std::vector<std::string> dumpArgs(bool kept) {
  const fs::path game = gameFolder();
  if (kept && !fs::exists(game / "huge.CVH"))
    load::importPastTurns((game / "huge.map").string(), bench::bigSeries().folders);
  const std::string year = "2450";
  const std::string out = (bench::bigSeries().dir / "dump.json").string();
  if (kept) return {(game / "huge.map").string(), "--history-year", year, "--borders", "--out", out};
  return {bench::bigSeries().folders[49] + "/huge.map", "--year", year, "--borders", "--out", out};
}

void BM_DumpYearFromFiles(benchmark::State& state) {
  const std::vector<std::string> args = dumpArgs(false);
  for (auto _ : state) benchmark::DoNotOptimize(cli::runDump(args));
}
BENCHMARK(BM_DumpYearFromFiles)->Unit(benchmark::kMillisecond);

void BM_DumpYearFromHistory(benchmark::State& state) {
  const std::vector<std::string> args = dumpArgs(true);
  for (auto _ : state) benchmark::DoNotOptimize(cli::runDump(args));
}
BENCHMARK(BM_DumpYearFromHistory)->Unit(benchmark::kMillisecond);

// What the dump from the history does before its load: the history opened and the year's
// request made from it; and the history opened with SQLite's check of the whole file.
void BM_KeptYearRequest(benchmark::State& state) {
  const std::string map = dumpArgs(true).front();
  for (auto _ : state) {
    const history::History kept =
        history::History::openForReading(history::historyPath(map), history::History::Check::Read);
    benchmark::DoNotOptimize(load::keptYearLoad(map, kept, 2450, 100, true).request.reportBytes);
  }
}
BENCHMARK(BM_KeptYearRequest)->Unit(benchmark::kMillisecond);

void BM_OpenHistory(benchmark::State& state) {
  const std::string map = dumpArgs(true).front();
  for (auto _ : state)
    benchmark::DoNotOptimize(history::History::openForReading(history::historyPath(map)).writable());
}
BENCHMARK(BM_OpenHistory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

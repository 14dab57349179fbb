// Reading and merging the large game's 16 fleet reports (5,000 fleets), as the load does once
// the players are placed: the files read, cut, matched to the map and merged.
#include <benchmark/benchmark.h>

#include "big_game.h"
#include "model/fleet_file.h"
#include "model/text_file.h"

namespace {

// The game is loaded before the timing because the reports are matched to its planets; the file
// reads are inside the loop and count towards the result.
void BM_ReadAndMergeFleetReports(benchmark::State& state) {
  const corvane::bench::BigGame& big = corvane::bench::bigGame();
  const corvane::model::Game game = corvane::load::loadGame(big.request);
  size_t fleets = 0, lines = 0;  // merged, and read
  for (auto _ : state) {
    // Reports and warnings start empty in each pass; kept across passes, the reports would grow by
    // 16 each time and the merge with them.
    std::vector<corvane::model::FleetReport> reports;
    for (int s = 1; s <= 16; ++s) {
      const std::string path = corvane::model::fleetReportPath(big.request.fileSet[s].path, s);
      reports.push_back({path, s, false, corvane::model::readFileBytes(path)});
    }
    std::vector<corvane::model::LoadWarning> warnings;
    const corvane::model::FleetTable table = corvane::model::readFleetReports(game, reports, warnings);
    // Overwritten rather than summed, so the counter shows one pass's merged fleets however many
    // passes run.
    fleets = table.size();
    benchmark::DoNotOptimize(table.data());
  }
  // The lines are counted after the loop, so this second reading of the files is not timed. One
  // line is taken off for each report, 16 in all.
  for (int s = 1; s <= 16; ++s)
    lines += corvane::model::splitLines(
                 corvane::model::readFileBytes(corvane::model::fleetReportPath(big.request.fileSet[s].path, s)))
                 .size() -
             1;
  state.counters["fleets"] = static_cast<double>(fleets);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReadAndMergeFleetReports)->Unit(benchmark::kMillisecond);

// The merge alone, of the lines the 16 reports hold.
void BM_MergeFleets(benchmark::State& state) {
  const corvane::bench::BigGame& big = corvane::bench::bigGame();
  const corvane::model::Game game = corvane::load::loadGame(big.request);
  std::vector<corvane::model::Fleet> seen;
  // Gathers the fleets of all 16 reports into one list, player 1's first, still unmerged; the
  // reading and matching stay outside the timing.
  for (int s = 1; s <= 16; ++s) {
    const std::string path = corvane::model::fleetReportPath(big.request.fileSet[s].path, s);
    std::vector<corvane::model::LoadWarning> warnings;
    for (auto& f :
         corvane::model::readFleetReport(game, {path, s, false, corvane::model::readFileBytes(path)}, warnings))
      seen.push_back(std::move(f));
  }
  for (auto _ : state) {
    // mergeFleets is handed its list by move, so each pass gives it a fresh copy and keeps the
    // input the same. The copying is part of the measured time.
    std::vector<corvane::model::Fleet> copy = seen;
    const corvane::model::FleetTable table = corvane::model::mergeFleets(std::move(copy));
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_MergeFleets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

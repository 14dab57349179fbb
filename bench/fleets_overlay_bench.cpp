// The fleet overlays on the large 16-player game with 5,000 fleets, on a 1400 x 1400 pixel
// canvas at full view: the Fleets overlay over the planets (its share of the redraw in the
// counter "fleets"), the Threats overlay, and the threat rule alone.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <map>
#include <string>

#include "analysis/threats.h"
#include "big_fleets.h"
#include "big_game.h"
#include "map/fleet_marks.h"
#include "map/universe_map.h"
#include "qt_bench_main.h"
#include "raster/raster_canvas.h"
#include "toolkit/prompter.h"

namespace {

using namespace corvane;

constexpr int kFleets = 5000;

struct FleetSetup {
  model::Game game;
  map::UniverseMapOn<raster::RasterCanvas> shown{map::TerritoryCache::Use::Redraws, 1400};
  toolkit::ScriptedPrompter prompter;

  FleetSetup() {
    game = load::loadGame(bench::bigGame().request);
    game.fleets = bench::bigFleets(game, kFleets);
    shown.show(game);
    shown.showFullView();
  }
};

FleetSetup& setup() {
  static FleetSetup s;
  return s;
}

// Redraws with the planets and `layer` on; each layer's mean time a redraw as a counter.
void redrawWith(benchmark::State& state, map::Switch layer) {
  FleetSetup& s = setup();
  s.shown.switches() = {};
  s.shown.switches().on[map::kPlanets] = true;
  s.shown.switches().on[layer] = true;
  const map::RedrawRequest request{s.prompter};
  std::vector<base::StepTime> times;
  std::map<std::string, double> total;
  s.shown.redraw(request);  // the letters of the counts painted once, as after the first redraw
  for (auto _ : state) {
    times.clear();
    s.shown.redraw(request, &times);
    benchmark::DoNotOptimize(s.shown.canvas().image().constBits());
    for (const auto& t : times) total[t.step] += t.milliseconds;
  }
  for (const auto& [step, ms] : total)
    state.counters[step] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
}

void BM_FleetsOverlay(benchmark::State& state) { redrawWith(state, map::kFleets); }
BENCHMARK(BM_FleetsOverlay)->Unit(benchmark::kMillisecond);

void BM_ThreatsOverlay(benchmark::State& state) {
  redrawWith(state, map::kThreats);
  state.counters["threatening fleets"] = static_cast<double>(analysis::findThreats(setup().game).size());
}
BENCHMARK(BM_ThreatsOverlay)->Unit(benchmark::kMillisecond);

void BM_FindThreats(benchmark::State& state) {
  FleetSetup& s = setup();
  size_t found = 0;
  for (auto _ : state) found = analysis::findThreats(s.game).size();
  state.counters["threatening fleets"] = static_cast<double>(found);
}
BENCHMARK(BM_FindThreats)->Unit(benchmark::kMillisecond);

void BM_StackFleets(benchmark::State& state) {
  FleetSetup& s = setup();
  size_t n = 0;
  for (auto _ : state) n = map::stackFleets(s.game.fleets).stacks.size();
  state.counters["stacks"] = static_cast<double>(n);
}
BENCHMARK(BM_StackFleets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return corvane::bench::qtBenchmarkMain<QGuiApplication>(argc, argv); }

// The changes overlay switched on over the large 16-player game, two years apart by one
// turn, both loaded with borders on a 1400 x 1400 pixel canvas: the redraw with the
// overlay's changes kept (a toggle), and with them worked out first (another year chosen
// or shown, its game already loaded). The borders and planets are on and the territory
// picture kept, as on the player's screen.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "analysis/year_changes.h"
#include "big_series.h"
#include "map/universe_map.h"
#include "qt_bench_main.h"
#include "raster/raster_canvas.h"
#include "toolkit/prompter.h"

namespace {

using namespace corvane;

struct OverlaySetup {
  bench::BigSeries series{2};
  model::Game before, after;
  map::UniverseMapOn<raster::RasterCanvas> shown{map::TerritoryCache::Use::Redraws, 1400};
  toolkit::ScriptedPrompter prompter;

  OverlaySetup() {
    for (size_t k = 0; k < 2; ++k) {
      load::LoadRequest request = series.request(k);
      request.loadMode = {model::DataMode::Advanced, true};
      (k == 0 ? before : after) = load::loadGame(request);
    }
    shown.show(after);
    shown.showFullView();
    shown.switches().on[map::kBorders] = true;
    shown.switches().on[map::kPlanets] = true;
    shown.redraw(map::RedrawRequest{prompter});  // paints and keeps the territory picture
  }
};

OverlaySetup& setup() {
  static OverlaySetup s;
  return s;
}

void BM_ChangesOverlayToggled(benchmark::State& state) {
  OverlaySetup& s = setup();
  const std::vector<analysis::PlanetChange> changes = analysis::yearChanges(s.before, s.after);
  const map::ComparedYear compared{s.before, changes};
  map::RedrawRequest request{s.prompter};
  request.compared = &compared;
  for (auto _ : state) {
    s.shown.switches().on[map::kChanges] = true;
    s.shown.redraw(request);
    benchmark::DoNotOptimize(s.shown.canvas().image().constBits());
  }
  state.counters["rows"] = static_cast<double>(changes.size());
}
BENCHMARK(BM_ChangesOverlayToggled)->Unit(benchmark::kMillisecond);

void BM_ChangesOverlayWorkedOutAndDrawn(benchmark::State& state) {
  OverlaySetup& s = setup();
  for (auto _ : state) {
    const std::vector<analysis::PlanetChange> changes = analysis::yearChanges(s.before, s.after);
    const map::ComparedYear compared{s.before, changes};
    map::RedrawRequest request{s.prompter};
    request.compared = &compared;
    s.shown.switches().on[map::kChanges] = true;
    s.shown.redraw(request);
    benchmark::DoNotOptimize(s.shown.canvas().image().constBits());
  }
}
BENCHMARK(BM_ChangesOverlayWorkedOutAndDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return corvane::bench::qtBenchmarkMain<QGuiApplication>(argc, argv); }

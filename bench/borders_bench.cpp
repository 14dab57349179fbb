// The two layers that walk the whole influence grid of the large game, on a 1400 x 1400 pixel
// canvas: the territory painted afresh (full view and zoomed to a third) and the territory
// edges.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "big_game.h"
#include "map/layers.h"
#include "map/universe_map.h"
#include "qt_bench_main.h"
#include "raster/raster_canvas.h"
#include "toolkit/prompter.h"

namespace {

using namespace corvane;

// One game and one map shared by all the benchmarks below. The view, switches and territory
// picture keep whatever the previous benchmark left, so each benchmark first calls fullView() or
// zoomToAThird() and relies on no order of running.
struct GridSetup {
  model::Game game;
  map::UniverseMapOn<raster::RasterCanvas> shown{map::TerritoryCache::Use::Redraws, 1400};
  toolkit::ScriptedPrompter prompter;

  GridSetup() {
    load::LoadRequest request = bench::bigGame().request;
    // The request is a copy, so turning on the second flag, which loads the game with its borders,
    // leaves the shared bigGame() request as it was.
    request.loadMode = {model::DataMode::Advanced, true};
    game = load::loadGame(request);
    shown.show(game);
    shown.showFullView();
  }
  map::LayerContext context() { return shown.layerContext(prompter); }
  raster::RasterCanvas& canvas() { return shown.canvas(); }
  map::TerritoryCache& territory() { return shown.territory(); }
  void fullView() {
    shown.switches().on[map::kZoom] = false;
    shown.showFullView();
    // Without this, a territory picture kept from an earlier benchmark could spare the next draw
    // its work.
    territory().drop();
  }
  // The middle third of the universe.
  void zoomToAThird() {
    const int width = (game.geometry.maxCoord - 1000) / 3;
    const int x0 = width;
    shown.view().setWindow(model::ViewWindow{static_cast<int16_t>(x0), static_cast<int16_t>(x0 + width),
                                             static_cast<int16_t>(x0), static_cast<int16_t>(x0 + width)});
    shown.view().zoomActive = true;
    shown.switches().on[map::kZoom] = true;
  }
};

// Built on the first call, ahead of that benchmark's timed loop, so loading the game is in no
// measurement.
GridSetup& setup() {
  static GridSetup s;
  return s;
}

void BM_BordersFullView(benchmark::State& state) {
  GridSetup& s = setup();
  s.fullView();
  const map::LayerContext ctx = s.context();
  for (auto _ : state) {
    // Dropped in every pass: the drop in fullView() covers just the first, and later passes would
    // otherwise find the picture the pass before had kept.
    s.territory().drop();
    s.canvas().clear();
    map::drawBorders(ctx, s.territory());
  }
}
BENCHMARK(BM_BordersFullView)->Unit(benchmark::kMillisecond);

void BM_BordersZoomedToAThird(benchmark::State& state) {
  GridSetup& s = setup();
  s.zoomToAThird();
  const map::LayerContext ctx = s.context();
  for (auto _ : state) {
    s.canvas().clear();
    map::drawBorders(ctx, s.territory());
  }
}
BENCHMARK(BM_BordersZoomedToAThird)->Unit(benchmark::kMillisecond);

void BM_BordersFromCache(benchmark::State& state) {
  GridSetup& s = setup();
  s.fullView();
  const map::LayerContext ctx = s.context();
  // Fills the cache that fullView() has just emptied, outside the timing. The loop then clears the
  // canvas but never drops the territory, so it measures the reuse.
  map::drawBorders(ctx, s.territory());
  for (auto _ : state) {
    s.canvas().removeBackground();
    s.canvas().clear();
    map::drawBorders(ctx, s.territory());
  }
}
BENCHMARK(BM_BordersFromCache)->Unit(benchmark::kMillisecond);

// The canvas is not cleared between passes, so the time is that of the edges alone, drawn over
// those of the pass before.
void BM_TerritoryEdgesFullView(benchmark::State& state) {
  GridSetup& s = setup();
  s.fullView();
  const map::LayerContext ctx = s.context();
  for (auto _ : state) map::drawTerritoryEdges(ctx);
}
BENCHMARK(BM_TerritoryEdgesFullView)->Unit(benchmark::kMillisecond);

void BM_TerritoryEdgesZoomedToAThird(benchmark::State& state) {
  GridSetup& s = setup();
  s.zoomToAThird();
  const map::LayerContext ctx = s.context();
  for (auto _ : state) map::drawTerritoryEdges(ctx);
}
BENCHMARK(BM_TerritoryEdgesZoomedToAThird)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return corvane::bench::qtBenchmarkMain<QGuiApplication>(argc, argv); }

// Redrawing the map of the large game on a 1400 x 1400 pixel canvas: the first borders
// painting, a full-view redraw with every layer on and the territory picture cached, and the
// picture of every layer encoded as the PNG `corvane render` writes.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "big_game.h"
#include "map/universe_map.h"
#include "qt_bench_main.h"
#include "raster/image_bytes.h"
#include "raster/raster_canvas.h"
#include "toolkit/prompter.h"

namespace {

using namespace corvane;

struct RedrawSetup {
  model::Game game;
  map::UniverseMapOn<raster::RasterCanvas> shown{map::TerritoryCache::Use::Redraws, 1400};
  toolkit::ScriptedPrompter prompter;  // the orbital radius box takes its default, 100

  RedrawSetup() {
    load::LoadRequest request = bench::bigGame().request;
    request.loadMode = {model::DataMode::Advanced, true};
    game = load::loadGame(request);
    shown.show(game);
    shown.showFullView();
  }
  map::RedrawRequest request() { return map::RedrawRequest{prompter, game.races.name(1)}; }
};

RedrawSetup& setup() {
  static RedrawSetup s;
  return s;
}

void BM_FirstBordersPainting(benchmark::State& state) {
  RedrawSetup& s = setup();
  s.shown.switches() = {};
  s.shown.switches().on[map::kBorders] = true;
  const map::RedrawRequest request = s.request();
  for (auto _ : state) {
    s.shown.territory().drop();
    s.shown.redraw(request);
  }
}
BENCHMARK(BM_FirstBordersPainting)->Unit(benchmark::kMillisecond);

void BM_FullRedrawEveryLayer(benchmark::State& state) {
  RedrawSetup& s = setup();
  s.shown.switches() = bench::everyLayer();
  const map::RedrawRequest request = s.request();
  s.shown.redraw(request);  // paints and caches the territory picture
  std::vector<base::StepTime> times;
  for (auto _ : state) {
    s.shown.switches().on[map::kOrbitalRadius] = true;  // an answer below 3 would switch it off; 100 keeps it
    times.clear();
    s.shown.redraw(request, &times);
  }
  // Where the time goes, layer by layer (the last redraw).
  for (const auto& t : times) state.counters[t.step] = t.milliseconds;
}
BENCHMARK(BM_FullRedrawEveryLayer)->Unit(benchmark::kMillisecond);

void BM_EveryLayerAsPng(benchmark::State& state) {
  RedrawSetup& s = setup();
  s.shown.switches() = bench::everyLayer();
  s.shown.redraw(s.request());
  const QImage picture = s.shown.canvas().image();
  size_t bytes = 0;
  for (auto _ : state) bytes = raster::imageBytes(picture, "PNG").value_or(std::string()).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EveryLayerAsPng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return corvane::bench::qtBenchmarkMain<QGuiApplication>(argc, argv); }

// Zooming and panning the map of the large game in the main window, every layer on and a map
// of 1400 logical pixels: a wheel notch over the map, from the wheel event to the new picture
// painted, and a pan drag, its moves (the last picture shifted) and its end (the map drawn
// anew). Run with QT_SCALE_FACTOR=2 for a screen of a display scale of 2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "big_game.h"
#include "desktop/main_window.h"
#include "desktop/map_widget.h"
#include "qt_bench_main.h"
#include "toolkit/prompter.h"

namespace {

using namespace corvane;

struct ShownGame {
  toolkit::ScriptedPrompter prompter;  // the orbital radius takes its default, 100
  desktop::MainWindow window;

  ShownGame() {
    window.setPrompter(&prompter);
    // A map of 1400 pixels: the window 1750 twips higher and 5250 wider than it.
    window.resize(1400 + 350, 1400 + 117);
    window.show();
    QCoreApplication::processEvents();
    load::LoadRequest request = bench::bigGame().request;
    request.loadMode = {model::DataMode::Advanced, true};
    window.showGame(load::loadGame(request));
    window.universeMap().switches() = bench::everyLayer();
    window.redrawUniverse();
    QCoreApplication::processEvents();
    prompter.forget();
  }
  desktop::MapWidget* map() { return window.universe(); }
  void wheel(QPointF at, int eighths) {
    QWheelEvent e(at, map()->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(map(), &e);
  }
  void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent e(type, at, map()->mapToGlobal(at), Qt::MiddleButton, held, Qt::NoModifier);
    QApplication::sendEvent(map(), &e);
  }
  void counters(benchmark::State& state) {
    state.counters["map_pixels"] = window.universeMap().canvas().pixelSize();
    state.counters["device_pixels"] = window.universeMap().canvas().image().width();
    if (!prompter.asked().empty()) state.SkipWithError("a step asked or told");
  }
};

ShownGame& shownGame() {
  static ShownGame game;
  return game;
}

// In and out between one and four notches in, over a point left of and above the centre:
// every notch a zoomed view drawn afresh (the territory is painted for each window).
void BM_WheelNotch(benchmark::State& state) {
  ShownGame& g = shownGame();
  const QPointF at(g.map()->width() * 0.4, g.map()->width() * 0.45);
  g.wheel(at, 120);
  QCoreApplication::processEvents();
  int depth = 1, step = 1;
  const int redraws = g.window.redrawCount();
  for (auto _ : state) {
    if (depth + step > 4 || depth + step < 1) step = -step;
    depth += step;
    g.wheel(at, 120 * step);
    QCoreApplication::processEvents();  // the picture painted
  }
  if (!g.window.universeMap().view().zoomActive) state.SkipWithError("the view is not zoomed");
  if (g.window.redrawCount() - redraws != static_cast<int>(state.iterations()))
    state.SkipWithError("a notch drew no new picture");
  g.counters(state);
}
BENCHMARK(BM_WheelNotch)->Unit(benchmark::kMillisecond);

// A move of a pan drag: the picture drawn last, shifted, painted.
void BM_PanMove(benchmark::State& state) {
  ShownGame& g = shownGame();
  const QPointF from(700, 700);
  g.mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton);
  int i = 0;
  for (auto _ : state) {
    g.mouse(QEvent::MouseMove, from + QPointF(i % 40, i % 30), Qt::MiddleButton);
    QCoreApplication::processEvents();
    ++i;
  }
  g.mouse(QEvent::MouseButtonRelease, from, Qt::NoButton);
  QCoreApplication::processEvents();
  g.counters(state);
}
BENCHMARK(BM_PanMove)->Unit(benchmark::kMillisecond);

// The end of a pan drag of 60 pixels, to and fro: the map drawn anew at the window moved.
void BM_PanEnd(benchmark::State& state) {
  ShownGame& g = shownGame();
  int direction = 1;
  const int redraws = g.window.redrawCount();
  for (auto _ : state) {
    state.PauseTiming();
    const QPointF from(700, 700), to = from + QPointF(60 * direction, 40 * direction);
    g.mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton);
    g.mouse(QEvent::MouseMove, to, Qt::MiddleButton);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    g.mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCoreApplication::processEvents();
    direction = -direction;
  }
  if (g.window.redrawCount() - redraws != static_cast<int>(state.iterations()))
    state.SkipWithError("a drag drew no new picture");
  g.counters(state);
}
BENCHMARK(BM_PanEnd)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return corvane::bench::qtBenchmarkMain<QApplication>(argc, argv); }

// The main of a benchmark that draws: Qt's offscreen platform and the application object the
// drawing needs (QGuiApplication for pictures, QApplication for widgets), then the benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <QtGlobal>

namespace corvane::bench {

template <typename App>
int qtBenchmarkMain(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  App app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // A mistyped option is told, not run past.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace corvane::bench

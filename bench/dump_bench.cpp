// The JSON of `corvane dump --borders` for the large game: the text written straight from the
// model, against the JSON tree built, printed and freed that it replaced (the reference the
// tests hold it to). Both produce the same bytes.
#include <benchmark/benchmark.h>

#include "big_game.h"
#include "cli/dump.h"
#include "cli/dump_writer.h"

namespace {

using namespace corvane;

const model::Game& game() {
  static const model::Game g = [] {
    load::LoadRequest request = bench::bigGame().request;
    request.loadMode = {model::DataMode::Advanced, true};
    return load::loadGame(request);
  }();
  return g;
}

void BM_DumpStreamed(benchmark::State& state) {
  const model::Game& g = game();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text;
    cli::writeGameJson(g, text);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DumpStreamed)->Unit(benchmark::kMillisecond);

void BM_DumpTree(benchmark::State& state) {
  const model::Game& g = game();
  for (auto _ : state) {
    std::string text = cli::gameToJson(g).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_DumpTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

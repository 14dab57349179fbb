// The whole load of a large game: a real 955-planet universe, 16 players each with a report,
// most planets owned and populated. The game is written to a scratch folder at start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "gamegen/report_writer.h"
#include "load/load_game.h"

namespace {

struct BigGame {
  std::filesystem::path dir;
  corvane::LoadRequest request;

  BigGame() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("corvane-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    corvane::gamegen::GameSpec spec;
    spec.mapPath = std::string(CORVANE_SOURCE_DIR) + "/tests/data/maps/huge-packed-00001.map";
    spec.outBase = (dir / "huge").string();
    spec.players = 16;
    spec.ownedFraction = 0.85;
    spec.scanRange = 150;
    spec.seed = 2026;
    corvane::gamegen::writeGame(spec);
    request.mapPath = spec.outBase + ".map";
    for (int s = 1; s <= 16; ++s) {
      request.fileSet[s].path = spec.outBase + ".P" + std::to_string(s);
      request.fileSet[s].selected = "1";
    }
    request.myRace = 1;
    request.soiSetting = 100;
  }
  ~BigGame() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

BigGame& bigGame() {
  static BigGame game;
  return game;
}

void BM_LoadGameWithoutBorders(benchmark::State& state) {
  corvane::LoadRequest request = bigGame().request;
  request.loadMode = "AN";
  for (auto _ : state) {
    corvane::Game game = corvane::loadGame(request);
    benchmark::DoNotOptimize(game.planetCount);
  }
}
BENCHMARK(BM_LoadGameWithoutBorders)->Unit(benchmark::kMillisecond);

void BM_LoadGameWithBorders(benchmark::State& state) {
  corvane::LoadRequest request = bigGame().request;
  request.loadMode = "AY";
  request.soiSetting = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    corvane::Game game = corvane::loadGame(request);
    benchmark::DoNotOptimize(game.planetCount);
  }
}
BENCHMARK(BM_LoadGameWithBorders)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

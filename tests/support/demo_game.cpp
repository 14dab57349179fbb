#include "support/demo_game.h"

#include <stdexcept>

#include "load/file_set.h"
#include "load/load_game.h"
#include "support/fixtures.h"

namespace corvane::testing {

const model::Game& demoGame() {
  static const model::Game game = [] {
    const std::string map = repoPath("examples/demo/demo.map");
    auto choice = initialChoice(discoverGameFiles(map), false);
    LoadRequest request;
    if (!choice || confirmFileSet(*choice, map, "100", "2410", request)) throw std::runtime_error("demo game");
    request.loadMode.borders = true;
    return loadGame(request);
  }();
  return game;
}

}  // namespace corvane::testing

/*
 * Loads the demo game on the first call and hands out the same constant object afterwards, so
 * tests share it without reloading.
 */
#include "support/demo_game.h"

#include <stdexcept>

#include "load/file_set.h"
#include "load/load_game.h"
#include "support/fixtures.h"

namespace corvane::testing {

const model::Game& demoGame() {
  static const model::Game game = [] {
    const std::string map = repoPath("examples/demo/demo.map");
    auto choice = load::initialChoice(load::discoverGameFiles(map), false);
    load::LoadRequest request;
    // A true result from confirmFileSet counts as failure; `request` is used only after a false
    // one.
    if (!choice || load::confirmFileSet(*choice, map, "100", "2410", request))
      throw std::runtime_error("demo game");
    request.loadMode.borders = true;
    return load::loadGame(request);
  }();
  return game;
}

}  // namespace corvane::testing

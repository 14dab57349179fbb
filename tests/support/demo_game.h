// The bundled demo game (examples/demo, borders computed, game year 2410), loaded once per
// test program.
#pragma once

#include "model/game.h"

namespace corvane::testing {

const model::Game& demoGame();

}  // namespace corvane::testing

// `corvane dump`: loads a game headless and writes the whole model as JSON.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/game.h"

namespace corvane {

// The model of a loaded game as the dump writes it.
nlohmann::ordered_json gameToJson(const Game& game);

int runDump(const std::vector<std::string>& args);

}  // namespace corvane

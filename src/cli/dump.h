// `corvane dump`: loads a game headless and writes the whole model as JSON.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/game.h"

namespace corvane::cli {

// The model of a loaded game as a JSON tree: the reference the dump's streamed writer
// (writeGameJson) is held to, for tests and for callers that want to walk the model.
nlohmann::ordered_json gameToJson(const model::Game& game);

int runDump(const std::vector<std::string>& args);

}  // namespace corvane::cli

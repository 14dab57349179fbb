// `corvane table`: loads a game headless and writes the planet grid as a CSV table, with the
// grid window's own code.
#pragma once

#include <string>
#include <vector>

namespace corvane::cli {

int runTable(const std::vector<std::string>& args);

}  // namespace corvane::cli

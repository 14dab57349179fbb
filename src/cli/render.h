// `corvane render`: draws the universe map headless with the named layers switched on, with
// the redraw's own code, and saves it as PNG or BMP.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"

namespace corvane::cli {

int runRender(const std::vector<std::string>& args);

}  // namespace corvane::cli

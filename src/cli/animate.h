// `corvane animate`: the years the game's history keeps, drawn one after another with the
// render's own drawing, written as an animated GIF (and, if asked, one PNG per year).
#pragma once

#include <string>
#include <vector>

namespace corvane::cli {

int runAnimate(const std::vector<std::string>& args);

}  // namespace corvane::cli

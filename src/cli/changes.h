// `corvane changes`: the changes between two years the game's history keeps, planet by
// planet, written as a CSV table or as JSON.
#pragma once

#include <string>
#include <vector>

#include "analysis/year_changes.h"

namespace corvane::cli {

int runChanges(const std::vector<std::string>& args);

// The changes as JSON: the two years and one object per row, keyed by the table's headings,
// with the planet's and the owner's numbers ("PlanetNo", "OwnerNo"). UTF-8, one line.
std::string changesJson(int from, int to, const std::vector<analysis::PlanetChange>& changes);

}  // namespace corvane::cli

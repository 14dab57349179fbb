// The changes between two years as a table: its headings and the text of every cell, as the
// changes window shows them and `corvane changes` writes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/year_changes.h"
#include "tables/grid_table.h"

namespace corvane::tables {

// "Planet", "X", "Y", "Change", "Before", "After", "Owner in B".
constexpr int kChangesColumns = 7;
std::string_view changesHeading(int column);

// The cells of one change, Latin-1 as the tables keep them, each with its value when its
// text is wholly one number (the coordinates, a population).
std::vector<GridCell> changesCells(const analysis::PlanetChange& change);

// The rows as a CSV table written as the planet grid's: one heading row, then a record per
// change in the order given.
std::string changesCsv(const std::vector<analysis::PlanetChange>& changes);

}  // namespace corvane::tables

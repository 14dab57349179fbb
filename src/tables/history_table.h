// The measures of the years as a table: one row per year and race, as the history charts
// save them and `corvane history table` writes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/year_measures.h"
#include "tables/grid_table.h"

namespace corvane::tables {

// "Year", "Player", "Race", "Planets", "Population", "Resources", "Starbases",
// "Territory Cells", "Score".
constexpr int kHistoryColumns = 9;
std::string_view historyHeading(int column);

// The cells of one race's row; the territory is empty where the year has no borders.
std::vector<GridCell> historyCells(int gameYear, const analysis::RaceMeasures& race);

// The rows as a CSV table written as the planet grid's: one heading row, then a record per
// year and race in the order given.
std::string historyCsv(const std::vector<analysis::YearMeasures>& years);

}  // namespace corvane::tables

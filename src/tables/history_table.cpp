/*
 * Turns yearly measures into text cells, one row per race, and joins the rows into CSV through the
 * planet grid's own field writer, so both tables quote and escape alike.
 */
#include "tables/history_table.h"

#include "model/numbers.h"

namespace corvane::tables {

namespace {

constexpr std::string_view kHeadings[kHistoryColumns] = {
    "Year", "Player", "Race", "Planets", "Population", "Resources", "Starbases", "Territory Cells", "Score"};

GridCell figure(double v) { return {model::numberText(v), v}; }

}  // namespace

std::string_view historyHeading(int column) { return kHeadings[static_cast<size_t>(column)]; }

// The order here must match kHeadings, since the CSV pairs headings and cells by position alone.
std::vector<GridCell> historyCells(int gameYear, const analysis::RaceMeasures& r) {
  return {figure(gameYear),       figure(r.player),
          {r.race, std::nullopt}, figure(r.planets),
          figure(r.population),   figure(r.resources),
          figure(r.starbases),    r.territory ? figure(*r.territory) : GridCell{"", std::nullopt},
          figure(r.score)};
}

std::string historyCsv(const std::vector<analysis::YearMeasures>& years) {
  std::string out;
  for (int k = 0; k < kHistoryColumns; ++k) {
    if (k > 0) out += ',';
    appendCsv(out, historyHeading(k), false);
  }
  out += "\r\n";
  for (const analysis::YearMeasures& y : years)
    for (const analysis::RaceMeasures& r : y.races) {
      const std::vector<GridCell> cells = historyCells(y.gameYear, r);
      for (size_t k = 0; k < cells.size(); ++k) {
        if (k > 0) out += ',';
        // Having a value marks the cell as a figure, so -15 is written bare, while a race name
        // beginning with - gets the ' in front.
        appendCsv(out, cells[k].text, cells[k].number.has_value());
      }
      out += "\r\n";
    }
  return out;
}

}  // namespace corvane::tables

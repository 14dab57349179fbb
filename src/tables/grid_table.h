// The planet grid as plain data, without Qt: the rules behind every heading, cell text, sort
// key and row colour, the sort of the rows, and the grid written out as a CSV table. The
// grid window shows it; `corvane table` writes it headless with the same code.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"

namespace corvane::tables {

// Planet columns before the race columns; the first race column follows them.
constexpr int kGridPlanetColumns = 25;
// Key columns that compare as text ignoring letter case: Name, Owner, Starbase, Age.
constexpr int kFirstCaselessColumn = 3;
constexpr int kLastCaselessColumn = 6;
// The "#" column, fixed at the left edge of the grid.
constexpr int kGridFixedColumn = 0;

// Heading of planet column 0..24 ("#" .. "Empire Exp. Value").
std::string_view gridHeading(int column);
// Width of a grid column in twips as the table lays it out: planet columns their own,
// every race column 1250.
int gridColumnTwips(int column);

// The races that get a column, in player order: 1..16 with a name.
std::vector<int> gridRaces(const model::RaceTable& races);
// A race column's heading: the name, a line break (CR LF), "Est Hab %".
std::string raceHeading(const model::RaceTable& races, int race);

// Row colours: the owner's colour with every channel divided by 3 (halves to even); black
// when the planet has no owner 1..16. The text is always white.
model::Rgb gridRowColour(const model::Game& game, int row);

// The stargate cell: mass " Kt / " range " l.y." ("Inf" for the unlimited range 10000);
// "" without a gate.
std::string gateText(const model::PlanetTable& planets, int row);
// The empire expansion value: the concentrations weighted 1.5, 1, 2 over 4.5, times the
// hab value in percent, to 2 decimals (halves to even).
double expansionValue(const model::PlanetTable& planets, int row);
// A race column's cell: the race's habitability of the planet by the game's hab rule in
// force, "N/A" when the environment is unknown.
std::string habText(const model::Game& game, int race, int row);
// The text of planet column 0..24 for table row `row` (Latin-1 bytes as the tables keep
// them): "Unknown" shows as "0", the coordinates as map coordinates.
std::string gridCellText(const model::Game& game, int row, int column);

// One cell: its text and, for sorting, its value.
struct GridCell {
  std::string text;              // Latin-1, as the tables keep it
  std::optional<double> number;  // the value when the text is wholly one number
};
// True when key `a` sorts before key `b` in `column`: columns 3..6 as text ignoring letter
// case, the others as numbers when both are numbers, otherwise as text.
bool gridKeyBefore(const GridCell& a, const GridCell& b, int column);

// Every heading, cell, and row colour of one build, and the order the rows are shown in.
struct GridTable {
  int columns = kGridPlanetColumns;
  std::vector<int> races;              // the race of each race column
  std::vector<std::string> headings;   // Latin-1; race headings with CR LF
  std::vector<GridCell> cells;         // row-major over table rows 1..n (index row - 1)
  std::vector<model::Rgb> background;  // per table row (index row - 1)
  std::vector<int> order;              // shown row -> table row

  int rows() const { return static_cast<int>(order.size()); }
  const GridCell& cell(int tableRow, int column) const {
    return cells[static_cast<size_t>(tableRow - 1) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
  }
  // The cell shown in row `row` (0 = the first planet row).
  const GridCell& shown(int row, int column) const { return cell(order[static_cast<size_t>(row)], column); }
};

// The grid of `game`, rows in table order.
GridTable buildGridTable(const model::Game& game);
// The race columns recomputed from `game`'s races as they are now; the order stays. The game
// must be the one built.
void refreshGridHabColumns(GridTable& table, const model::Game& game);
// Reorders the shown rows by `column`; equal keys keep their order.
void sortGridRows(GridTable& table, int column, bool ascending);

// A heading as one line of text: a race heading's line break becomes a blank ("Hulk Est
// Hab %"), as in the list of the show/hide dialog.
std::string oneLineHeading(std::string_view heading);
// The column whose heading, on one line and without blanks at its ends, is `name` ignoring
// letter case (Latin-1 names), or whose race is named `name`; nothing when none is.
std::optional<int> gridColumnNamed(const GridTable& table, std::string_view name);

// The shown rows as a CSV table: one heading row, then every row in the order shown, the
// given columns in the given order, each field the text the grid shows. UTF-8, fields
// separated by commas, a field holding a comma, a quote or a line break in double quotes
// with its quotes doubled, every record ending CR LF. A text beginning with =, +, -, @, a
// tab or a carriage return, which a spreadsheet would run as a formula, is written after a
// ' ("'=1+2"); numbers ("-15") are written as they are.
std::string gridCsv(const GridTable& table, const std::vector<int>& columns);
// Appends one field of such a table: `latin1` as UTF-8, in quotes where it needs them, a
// text a spreadsheet would run as a formula after a '; `number` for a figure.
void appendCsv(std::string& out, std::string_view latin1, bool number);
// Every column in its own order, as a fresh grid shows them.
std::vector<int> allGridColumns(const GridTable& table);

}  // namespace corvane::tables

// The fleet grid as plain data, without Qt: one row per merged fleet, a column for what the
// fleet reports tell of it, the sort of the rows and the grid written out as a CSV table as
// the planet grid writes its own. The fleet grid window shows it; `corvane table --fleets`
// writes it headless with the same code.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"
#include "tables/grid_table.h"

namespace corvane::tables {

// "#", "Fleet Name", "Owner", "Player", "X", "Y", "Planet", "Destination", "Dest X", "Dest Y",
// "ETA", "Warp", "Battle Plan", "Task", "Ship Cnt", "Mass", "Iron", "Bora", "Germ", "Col",
// "Fuel", "Cloak", "Scan", "Pen", the nine ship kinds, "Seen By".
constexpr int kFleetColumns = 34;
std::string_view fleetHeading(int column);

// The cells of one fleet, Latin-1 as the reports keep the texts, each figure with its value;
// what the reports left unknown is an empty cell.
std::vector<GridCell> fleetCells(const model::Fleet& fleet);

// True when key `a` sorts before key `b` in `column`: the texts (names, owner, planets, plans,
// task) ignoring letter case, the others as numbers when both are numbers and otherwise as
// text, so an unknown figure sorts before every known one.
bool fleetKeyBefore(const GridCell& a, const GridCell& b, int column);

// Every cell and row colour of one build, and the order the rows are shown in.
struct FleetTable {
  std::vector<GridCell> cells;         // row-major over the game's fleets (kFleetColumns a row)
  std::vector<model::Rgb> background;  // per fleet: its owner's colour a third as bright, as the planet grid's
  std::vector<int> order;              // shown row -> index in Game::fleets

  int rows() const { return static_cast<int>(order.size()); }
  const GridCell& cell(int fleet, int column) const {
    return cells[static_cast<size_t>(fleet) * kFleetColumns + static_cast<size_t>(column)];
  }
  // The cell shown in row `row` (0 = the first fleet row).
  const GridCell& shown(int row, int column) const { return cell(order[static_cast<size_t>(row)], column); }
};

// The fleets of `game`, in the table's own order (owner, then number).
FleetTable buildFleetTable(const model::Game& game);
// Reorders the shown rows by `column`; equal keys keep their order.
void sortFleetRows(FleetTable& table, int column, bool ascending);
// The column whose heading, without blanks at its ends, is `name` ignoring letter case.
std::optional<int> fleetColumnNamed(std::string_view name);

// The shown rows as a CSV table written as the planet grid's (UTF-8, CR LF, quotes where a
// field needs them, a text a spreadsheet would run as a formula after a '): one heading row,
// then every row in the order shown, every column.
std::string fleetCsv(const FleetTable& table);

}  // namespace corvane::tables

#include "tables/fleet_table.h"

#include <algorithm>
#include <array>

#include "model/numbers.h"

namespace corvane::tables {

using model::Fleet;

namespace {

// The headings as the fleet reports name their fields where they have one ("Ship Cnt",
// "Col"), so a player finds the columns of the file.
constexpr std::array<std::string_view, kFleetColumns> kHeadings = {
    "#",      "Fleet Name", "Owner", "Player",      "X",       "Y",        "Planet",  "Destination", "Dest X",
    "Dest Y", "ETA",        "Warp",  "Battle Plan", "Task",    "Ship Cnt", "Mass",    "Iron",        "Bora",
    "Germ",   "Col",        "Fuel",  "Cloak",       "Scan",    "Pen",      "Mining",  "Sweep",       "Laying",
    "Terra",  "Unarmed",    "Scout", "Warship",     "Utility", "Bomber",   "Seen By",
};

// The columns of texts, which compare ignoring letter case.
constexpr std::array<int, 6> kTextColumns = {1, 2, 6, 7, 12, 13};

bool textColumn(int column) {
  return std::find(kTextColumns.begin(), kTextColumns.end(), column) != kTextColumns.end();
}

GridCell figure(std::optional<int32_t> v) {
  if (!v) return {};
  return {std::to_string(*v), static_cast<double>(*v)};
}
GridCell figure(int32_t v) { return figure(std::optional<int32_t>(v)); }
// A player number of 0 is no player: the owner could not be told, or no report is named.
GridCell player(int16_t v) { return v >= 1 ? figure(int32_t{v}) : GridCell{}; }
// A text the fleet report gave: never a figure, even a fleet named "1".
GridCell text(const std::string& t) { return {t, std::nullopt}; }

int channelThird(int v) { return static_cast<int>(model::roundHalfEven(v / 3.0)); }

}  // namespace

std::string_view fleetHeading(int column) { return kHeadings[static_cast<size_t>(column)]; }

std::vector<GridCell> fleetCells(const Fleet& f) {
  return {figure(f.number),  text(f.name),      text(f.owner),       player(f.ownerNo),     figure(f.x),
          figure(f.y),       text(f.planet),    text(f.destination), figure(f.destX),       figure(f.destY),
          figure(f.eta),     figure(f.warp),    text(f.battlePlan),  text(f.task),          figure(f.ships),
          figure(f.mass),    figure(f.iron),    figure(f.bora),      figure(f.germ),        figure(f.colonists),
          figure(f.fuel),    figure(f.cloak),   figure(f.scan),      figure(f.pen),         figure(f.mining),
          figure(f.sweep),   figure(f.laying),  figure(f.terra),     figure(f.unarmed),     figure(f.scout),
          figure(f.warship), figure(f.utility), figure(f.bomber),    player(f.sourcePlayer)};
}

bool fleetKeyBefore(const GridCell& a, const GridCell& b, int column) {
  // The planet grid's rule for its caseless columns (the Name column among them) is the one
  // for these texts too.
  if (textColumn(column)) return gridKeyBefore(a, b, kFirstCaselessColumn);
  if (a.number && b.number) return *a.number < *b.number;
  return a.text < b.text;
}

FleetTable buildFleetTable(const model::Game& game) {
  FleetTable t;
  const size_t n = game.fleets.size();
  t.cells.reserve(n * kFleetColumns);
  t.background.reserve(n);
  t.order.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const Fleet& f = game.fleets[i];
    for (GridCell& c : fleetCells(f)) t.cells.push_back(std::move(c));
    model::Rgb back{};
    if (f.ownerNo >= 1 && f.ownerNo <= model::kMaxPlayers) {
      const model::Rgb c = game.colours.of(f.ownerNo);
      back = {channelThird(c.red), channelThird(c.green), channelThird(c.blue)};
    }
    t.background.push_back(back);
    t.order.push_back(static_cast<int>(i));
  }
  return t;
}

void sortFleetRows(FleetTable& t, int column, bool ascending) {
  if (column < 0 || column >= kFleetColumns) return;
  auto before = [&](int a, int b) { return fleetKeyBefore(t.cell(a, column), t.cell(b, column), column); };
  // As the planet grid's: a stable sort, descending as b before a, so equal keys keep their
  // order either way.
  if (ascending)
    std::stable_sort(t.order.begin(), t.order.end(), before);
  else
    std::stable_sort(t.order.begin(), t.order.end(), [&](int a, int b) { return before(b, a); });
}

std::optional<int> fleetColumnNamed(std::string_view name) {
  const std::string_view wanted = model::trimBlanks(name);
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
  };
  for (int c = 0; c < kFleetColumns; ++c)
    if (lower(fleetHeading(c)) == lower(wanted)) return c;
  return std::nullopt;
}

std::string fleetCsv(const FleetTable& t) {
  std::string out;
  for (int c = 0; c < kFleetColumns; ++c) {
    if (c > 0) out += ',';
    appendCsv(out, fleetHeading(c), false);
  }
  out += "\r\n";
  for (int r = 0; r < t.rows(); ++r) {
    for (int c = 0; c < kFleetColumns; ++c) {
      if (c > 0) out += ',';
      const GridCell& cell = t.shown(r, c);
      appendCsv(out, cell.text, cell.number.has_value());
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace corvane::tables

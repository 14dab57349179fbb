#include "tables/grid_table.h"

#include <algorithm>
#include <array>

#include "analysis/habitability.h"
#include "analysis/scores.h"
#include "model/numbers.h"
#include "model/text_encoding.h"

namespace corvane::tables {

using model::Col;
using model::Game;
using model::trimBlanks;

namespace {

struct PlanetColumn {
  std::string_view heading;
  int twips;
};

// Columns 0..22 show planet columns 1..23 in order; then the gate and expansion columns.
constexpr std::array<PlanetColumn, kGridPlanetColumns> kColumns = {{
    {"#", 500},
    {"X Co-ord", 800},
    {"Y Co-ord", 800},
    {"Name", 1250},
    {"Owner", 1000},
    {"Starbase", 1500},
    {"Age", 1000},
    {"Population", 1000},
    {"SOI ", 800},
    {"Hab", 800},
    {"Mines", 800},
    {"Factories", 800},
    {"Resources", 850},
    {"Defenses", 800},
    {"Stored Iron", 1000},
    {"Stored Bora", 1000},
    {"Stored Germ", 1000},
    {"Iron MR", 800},
    {"Bora MR", 800},
    {"Germ MR", 800},
    {"Iron MC", 800},
    {"Bora MC", 800},
    {"Germ MC", 800},
    {"Stargate", 1300},
    {"Empire Exp. Value", 850},
}};
constexpr int kLastTableColumn = 22;
constexpr int kGateColumn = 23;
constexpr int kRaceColumnTwips = 1250;
// A stargate range or mass of 10000 is how the reports' unlimited gate is kept.
constexpr double kUnlimited = 10000;

int channelThird(int v) { return static_cast<int>(model::roundHalfEven(v / 3.0)); }

std::string trimmedText(const model::Cell& c) { return std::string(trimBlanks(c.textValue())); }

// A Latin-1 character folded for a comparison that ignores letter case, as Unicode folds it:
// A..Z and the accented capitals to their small letters, the micro sign to the Greek mu.
int foldLatin1(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0xB5) return 0x3BC;
  return c;
}

int compareCaseless(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int x = foldLatin1(static_cast<unsigned char>(a[i]));
    const int y = foldLatin1(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

GridCell gridCell(std::string text) {
  std::optional<double> number = model::wholeNumber(text);
  return {std::move(text), number};
}

// A spreadsheet opening the table takes a field that begins with one of these for a formula
// and runs it (a planet named "=HYPERLINK(...)", a race "@SUM(...)"; a tab or carriage return
// can hide one): such a text is written after a ' that marks it as text, which the
// spreadsheet shows without. A number stays a number, so "-15" is still minus fifteen.
bool readAsFormula(std::string_view text, bool number) {
  return !number && !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

// RFC 4180: a field with a comma, a quote or a line break goes in quotes, its quotes doubled.
void appendCsvField(std::string& out, std::string_view latin1, bool number) {
  std::string text = model::latin1ToUtf8(latin1);
  if (readAsFormula(text, number)) text.insert(0, 1, '\'');
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void appendCsv(std::string& out, std::string_view latin1, bool number) { appendCsvField(out, latin1, number); }

std::string_view gridHeading(int column) { return kColumns[static_cast<size_t>(column)].heading; }

int gridColumnTwips(int column) {
  return column < kGridPlanetColumns ? kColumns[static_cast<size_t>(column)].twips : kRaceColumnTwips;
}

std::vector<int> gridRaces(const model::RaceTable& races) {
  std::vector<int> named;
  for (int j = 1; j <= model::kMaxPlayers; ++j)
    if (races.exists(j)) named.push_back(j);
  return named;
}

std::string raceHeading(const model::RaceTable& races, int race) { return races.name(race) + "\r\nEst Hab %"; }

model::Rgb gridRowColour(const Game& game, int row) {
  const model::Cell& owner = game.planets.at(row, Col::OwnerNo);
  if (owner.isEmpty()) return {};
  const double player = model::roundHalfEven(owner.numericValue());
  if (player < 1 || player > model::kMaxPlayers) return {};
  const model::Rgb c = game.colours.of(static_cast<int>(player));
  return {channelThird(c.red), channelThird(c.green), channelThird(c.blue)};
}

std::string gateText(const model::PlanetTable& planets, int row) {
  const double range = planets.num(row, Col::GateRange);
  if (!(range > 0)) return {};
  // An unlimited mass or range shows as "Inf", as on the details page.
  auto figure = [&](Col c) {
    return planets.num(row, c) == kUnlimited ? std::string("Inf") : trimmedText(planets.at(row, c));
  };
  return figure(Col::GateMass) + " Kt / " + figure(Col::GateRange) + " l.y.";
}

double expansionValue(const model::PlanetTable& planets, int row) {
  return model::roundDecimals(analysis::expansionWorth(planets, row), 2);
}

std::string habText(const Game& game, int race, int row) {
  const int v = analysis::calcHabValue(game.races, game.planets, race, row, game.habRule);
  return v == -100 ? "N/A" : std::to_string(v);
}

std::string gridCellText(const Game& game, int row, int column) {
  if (column <= kLastTableColumn) {
    const model::Cell& c = game.planets.at(row, model::colAt(column + 1));
    // Reports say "Unknown" where they have no figure; the grid counts that as nothing.
    if (c.textEquals("Unknown")) return "0";
    if (column == 1) return model::numberText(c.numericValue() + 1000);
    if (column == 2) return model::numberText(game.geometry.maxCoord - c.numericValue());
    return c.textValue();
  }
  if (column == kGateColumn) return gateText(game.planets, row);
  return model::numberText(expansionValue(game.planets, row));
}

bool gridKeyBefore(const GridCell& a, const GridCell& b, int column) {
  if (column >= kFirstCaselessColumn && column <= kLastCaselessColumn) return compareCaseless(a.text, b.text) < 0;
  if (a.number && b.number) return *a.number < *b.number;
  // Latin-1 bytes compared unsigned: the order of their characters' code points.
  return a.text < b.text;
}

GridTable buildGridTable(const Game& game) {
  GridTable t;
  t.races = gridRaces(game.races);
  const int rows = game.planetRows();
  t.columns = kGridPlanetColumns + static_cast<int>(t.races.size());
  for (int c = 0; c < kGridPlanetColumns; ++c) t.headings.emplace_back(gridHeading(c));
  for (int race : t.races) t.headings.push_back(raceHeading(game.races, race));

  t.cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(t.columns));
  t.background.reserve(static_cast<size_t>(rows));
  t.order.reserve(static_cast<size_t>(rows));
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < kGridPlanetColumns; ++c) t.cells.push_back(gridCell(gridCellText(game, r, c)));
    for (int race : t.races) t.cells.push_back(gridCell(habText(game, race, r)));
    t.background.push_back(gridRowColour(game, r));
    t.order.push_back(r);
  }
  return t;
}

void refreshGridHabColumns(GridTable& t, const Game& game) {
  const int rows = t.rows();
  if (t.races.empty() || rows == 0 || rows > game.planets.rowCount()) return;
  for (int r = 1; r <= rows; ++r)
    for (size_t k = 0; k < t.races.size(); ++k)
      t.cells[static_cast<size_t>(r - 1) * static_cast<size_t>(t.columns) + kGridPlanetColumns + k] =
          gridCell(habText(game, t.races[k], r));
}

void sortGridRows(GridTable& t, int column, bool ascending) {
  if (column < 0 || column >= t.columns) return;
  auto before = [&](int a, int b) { return gridKeyBefore(t.cell(a, column), t.cell(b, column), column); };
  // Numbers against texts do not make a strict weak ordering, so only a sort that stays in
  // its range whatever the comparator says will do; stable keeps equal keys in order.
  if (ascending)
    std::stable_sort(t.order.begin(), t.order.end(), before);
  else
    std::stable_sort(t.order.begin(), t.order.end(), [&](int a, int b) { return before(b, a); });
}

std::string oneLineHeading(std::string_view heading) {
  std::string line(heading);
  for (size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at + 1))
    line.replace(at, 2, " ");
  return line;
}

std::optional<int> gridColumnNamed(const GridTable& t, std::string_view name) {
  const std::string_view wanted = trimBlanks(name);
  for (int c = 0; c < t.columns; ++c)
    if (compareCaseless(trimBlanks(oneLineHeading(t.headings[static_cast<size_t>(c)])), wanted) == 0) return c;
  // A race's hab column also answers to the race's name alone.
  for (size_t k = 0; k < t.races.size(); ++k) {
    const std::string& heading = t.headings[kGridPlanetColumns + k];
    const std::string_view race = std::string_view(heading).substr(0, heading.find("\r\n"));
    if (compareCaseless(trimBlanks(race), wanted) == 0) return kGridPlanetColumns + static_cast<int>(k);
  }
  return std::nullopt;
}

std::vector<int> allGridColumns(const GridTable& t) {
  std::vector<int> all(static_cast<size_t>(t.columns));
  for (int c = 0; c < t.columns; ++c) all[static_cast<size_t>(c)] = c;
  return all;
}

std::string gridCsv(const GridTable& t, const std::vector<int>& columns) {
  std::string out;
  auto record = [&](auto field) {
    for (size_t k = 0; k < columns.size(); ++k) {
      if (k > 0) out += ',';
      const GridCell& cell = field(columns[k]);
      appendCsvField(out, cell.text, cell.number.has_value());
    }
    out += "\r\n";
  };
  record([&](int c) { return GridCell{oneLineHeading(t.headings[static_cast<size_t>(c)]), std::nullopt}; });
  for (int r = 0; r < t.rows(); ++r) record([&](int c) -> const GridCell& { return t.shown(r, c); });
  return out;
}

}  // namespace corvane::tables

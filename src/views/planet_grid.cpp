#include "views/planet_grid.h"

#include <QBrush>
#include <algorithm>
#include <array>

#include "analysis/habitability.h"
#include "analysis/scores.h"
#include "model/numbers.h"
#include "toolkit/qt_text.h"

namespace corvane::views {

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
constexpr int kExpansionColumn = 24;
constexpr int kRaceColumnTwips = 1250;
// A stargate range or mass of 10000 is how the reports' unlimited gate is kept.
constexpr double kUnlimited = 10000;

int channelThird(int v) { return static_cast<int>(roundHalfEven(v / 3.0)); }

std::string trimmedText(const Cell& c) { return std::string(trimBlanks(c.textValue())); }

}  // namespace

std::string_view gridHeading(int column) { return kColumns[static_cast<size_t>(column)].heading; }

int gridColumnTwips(int column) {
  return column < kGridPlanetColumns ? kColumns[static_cast<size_t>(column)].twips : kRaceColumnTwips;
}

std::vector<int> gridRaces(const RaceTable& races) {
  std::vector<int> named;
  for (int j = 1; j <= kMaxPlayers; ++j)
    if (races.exists(j)) named.push_back(j);
  return named;
}

std::string raceHeading(const RaceTable& races, int race) { return races.name(race) + "\r\nEst Hab %"; }

Rgb gridRowColour(const Game& game, int row) {
  const Cell& owner = game.planets.at(row, Col::OwnerNo);
  if (owner.isEmpty()) return {};
  const double player = roundHalfEven(owner.numericValue());
  if (player < 1 || player > kMaxPlayers) return {};
  const Rgb c = game.colours.of(static_cast<int>(player));
  return {channelThird(c.red), channelThird(c.green), channelThird(c.blue)};
}

std::string gateText(const PlanetTable& planets, int row) {
  const double range = planets.num(row, Col::GateRange);
  if (!(range > 0)) return {};
  // An unlimited mass or range shows as "Inf", as on the details page.
  auto figure = [&](Col c) {
    return planets.num(row, c) == kUnlimited ? std::string("Inf") : trimmedText(planets.at(row, c));
  };
  return figure(Col::GateMass) + " Kt / " + figure(Col::GateRange) + " l.y.";
}

double expansionValue(const PlanetTable& planets, int row) {
  return roundDecimals(expansionWorth(planets, row), 2);
}

std::string habText(const Game& game, int race, int row) {
  const int v = calcHabValue(game.races, game.planets, race, row);
  return v == -100 ? "N/A" : std::to_string(v);
}

std::string gridCellText(const Game& game, int row, int column) {
  if (column <= kLastTableColumn) {
    const Cell& c = game.planets.at(row, colAt(column + 1));
    // Reports say "Unknown" where they have no figure; the grid counts that as nothing.
    if (c.textEquals("Unknown")) return "0";
    if (column == 1) return numberText(c.numericValue() + 1000);
    if (column == 2) return numberText(game.geometry.maxCoord - c.numericValue());
    return c.textValue();
  }
  if (column == kGateColumn) return gateText(game.planets, row);
  return numberText(expansionValue(game.planets, row));
}

// ---- the model --------------------------------------------------------------------------

PlanetGridModel::PlanetGridModel(QObject* parent) : QAbstractTableModel(parent) {
  for (int c = 0; c < kGridPlanetColumns; ++c) headings_.push_back(toolkit::fromLatin1(gridHeading(c)));
}

void PlanetGridModel::build(const Game& game) {
  beginResetModel();
  races_ = gridRaces(game.races);
  const std::vector<int>& races = races_;
  const int rows = game.planetRows();
  columns_ = kGridPlanetColumns + static_cast<int>(races.size());

  headings_.resize(kGridPlanetColumns);
  for (int race : races) headings_.push_back(toolkit::fromLatin1(raceHeading(game.races, race)));

  cells_.clear();
  cells_.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns_));
  background_.clear();
  background_.reserve(static_cast<size_t>(rows));
  order_.clear();
  order_.reserve(static_cast<size_t>(rows));
  auto add = [this](const std::string& text) { cells_.push_back({toolkit::fromLatin1(text), wholeNumber(text)}); };
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < kGridPlanetColumns; ++c) add(gridCellText(game, r, c));
    for (int race : races) add(habText(game, race, r));
    const Rgb bg = gridRowColour(game, r);
    background_.emplace_back(bg.red, bg.green, bg.blue);
    order_.push_back(r);
  }
  endResetModel();
}

void PlanetGridModel::refreshHabColumns(const Game& game) {
  const int rows = static_cast<int>(order_.size());
  if (races_.empty() || rows == 0 || rows > game.planets.rowCount()) return;
  for (int r = 1; r <= rows; ++r)
    for (size_t k = 0; k < races_.size(); ++k) {
      const std::string text = habText(game, races_[k], r);
      cells_[static_cast<size_t>(r - 1) * static_cast<size_t>(columns_) + kGridPlanetColumns + k] = {
          toolkit::fromLatin1(text), wholeNumber(text)};
    }
  Q_EMIT dataChanged(index(0, kGridPlanetColumns), index(rows - 1, columns_ - 1));
}

void PlanetGridModel::sortByColumn(int column, bool ascending) {
  if (column < 0 || column >= columns_) return;
  const bool caseless = column >= kFirstCaselessColumn && column <= kLastCaselessColumn;
  auto before = [&](int a, int b) {
    const GridCell& x = cell(a - 1, column);
    const GridCell& y = cell(b - 1, column);
    if (caseless) return QString::compare(x.text, y.text, Qt::CaseInsensitive) < 0;
    if (x.number && y.number) return *x.number < *y.number;
    return QString::compare(x.text, y.text, Qt::CaseSensitive) < 0;
  };

  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList persistent = persistentIndexList();
  std::vector<int> persistentRows;
  persistentRows.reserve(static_cast<size_t>(persistent.size()));
  for (const QModelIndex& i : persistent) persistentRows.push_back(order_[static_cast<size_t>(i.row())]);

  // Numbers against texts do not make a strict weak ordering, so only a sort that stays in
  // its range whatever the comparator says will do; stable keeps equal keys in order.
  if (ascending)
    std::stable_sort(order_.begin(), order_.end(), before);
  else
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return before(b, a); });

  std::vector<int> position(order_.size() + 1);
  for (size_t i = 0; i < order_.size(); ++i) position[static_cast<size_t>(order_[i])] = static_cast<int>(i);
  QModelIndexList moved;
  moved.reserve(persistent.size());
  for (qsizetype k = 0; k < persistent.size(); ++k)
    moved.push_back(
        index(position[static_cast<size_t>(persistentRows[static_cast<size_t>(k)])], persistent[k].column()));
  changePersistentIndexList(persistent, moved);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString PlanetGridModel::headingText(int column) const { return headings_[static_cast<size_t>(column)]; }

QString PlanetGridModel::text(int row, int column) const { return cell(planetRow(row) - 1, column).text; }

QColor PlanetGridModel::rowBackground(int row) const {
  return background_[static_cast<size_t>(planetRow(row) - 1)];
}

QColor PlanetGridModel::rowForeground(int) const { return QColor(255, 255, 255); }

int PlanetGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int PlanetGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant PlanetGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::BackgroundRole: return QBrush(rowBackground(index.row()));
    case Qt::ForegroundRole: return QBrush(rowForeground(index.row()));
    case Qt::TextAlignmentRole: {
      // Figures line up on the right, names on the left.
      const bool number = cell(planetRow(index.row()) - 1, index.column()).number.has_value();
      return static_cast<int>(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default: return {};
  }
}

QVariant PlanetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_) return {};
  // The heading row breaks lines at the line break of a race heading.
  QString heading = headingText(section);
  heading.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return heading;
}

Qt::ItemFlags PlanetGridModel::flags(const QModelIndex& index) const {
  // Cells can be selected but not edited.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace corvane::views

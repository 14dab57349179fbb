// The planet grid: one row per planet, 25 planet columns and one estimated-habitability
// column per named race. The rules behind every cell are plain functions; the model holds
// the texts, sort keys and row colours computed once when the grid is built.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"

namespace corvane::views {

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
std::vector<int> gridRaces(const RaceTable& races);
// A race column's heading: the name, a line break (CR LF), "Est Hab %".
std::string raceHeading(const RaceTable& races, int race);

// Row colours: the owner's colour with every channel divided by 3 (halves to even); black
// when the planet has no owner 1..16. The text is always white.
Rgb gridRowColour(const Game& game, int row);

// The stargate cell: mass " Kt / " range " l.y." ("Inf" for the unlimited range 10000);
// "" without a gate.
std::string gateText(const PlanetTable& planets, int row);
// The empire expansion value: the concentrations weighted 1.5, 1, 2 over 4.5, times the
// hab value in percent, to 2 decimals (halves to even).
double expansionValue(const PlanetTable& planets, int row);
// A race column's cell: the race's habitability of the planet, "N/A" when the environment
// is unknown.
std::string habText(const Game& game, int race, int row);
// The text of planet column 0..24 for table row `row` (Latin-1 bytes as the tables keep
// them): "Unknown" shows as "0", the coordinates as map coordinates.
std::string gridCellText(const Game& game, int row, int column);

// The grid's rows over a snapshot of the tables. Row i of the model is table row
// planetRow(i); sorting permutes the rows, each keeping its cells and colours.
class PlanetGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit PlanetGridModel(QObject* parent = nullptr);

  // Computes every heading, cell text, sort key and row colour afresh from `game`, in
  // table order.
  void build(const Game& game);
  // Recomputes the race columns from `game`'s races as they are now (after an edit of a
  // race's ranges or immunities), keeping the rows' order; the game must be the one built.
  void refreshHabColumns(const Game& game);

  // Reorders the planet rows by `column`. Columns 3..6 compare as text ignoring case; the
  // others as numbers when both texts are numbers, otherwise as text. Equal keys keep
  // their order.
  void sortByColumn(int column, bool ascending);

  // The heading of a column as the tables give it (race headings with CR LF).
  QString headingText(int column) const;
  // The text shown in grid row `row` (0 = the first planet row) and `column`.
  QString text(int row, int column) const;
  // The table row shown in grid row `row`.
  int planetRow(int row) const { return order_[static_cast<size_t>(row)]; }
  QColor rowBackground(int row) const;
  QColor rowForeground(int row) const;
  // The twips width the table gives a column.
  int columnTwips(int column) const { return gridColumnTwips(column); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct GridCell {
    QString text;
    std::optional<double> number;  // the value when the text is wholly one number
  };
  const GridCell& cell(int tableIndex, int column) const {
    return cells_[static_cast<size_t>(tableIndex) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
  }

  int columns_ = kGridPlanetColumns;
  std::vector<int> races_;  // the race of each race column
  std::vector<QString> headings_;
  std::vector<GridCell> cells_;     // row-major over table rows 1..n (index row - 1)
  std::vector<QColor> background_;  // per table row (index row - 1)
  std::vector<int> order_;          // grid row -> table row
};

}  // namespace corvane::views

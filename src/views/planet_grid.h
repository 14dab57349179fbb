// The planet grid: one row per planet, 25 planet columns and one estimated-habitability
// column per named race. The rules behind every cell are the plain functions of grid_table.h;
// the model holds their texts, sort keys and row colours computed once when the grid is
// built, and the texts as the widgets show them.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"
#include "tables/grid_table.h"

namespace corvane::views {

// The grid's rows over a snapshot of the tables. Row i of the model is table row
// planetRow(i); sorting permutes the rows, each keeping its cells and colours.
class PlanetGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit PlanetGridModel(QObject* parent = nullptr);

  // Computes every heading, cell text, sort key and row colour afresh from `game`, in
  // table order.
  void build(const model::Game& game);
  // Recomputes the race columns from `game`'s races as they are now (after an edit of a
  // race's ranges or immunities), keeping the rows' order; the game must be the one built.
  void refreshHabColumns(const model::Game& game);

  // Reorders the planet rows by `column`. Columns 3..6 compare as text ignoring case; the
  // others as numbers when both texts are numbers, otherwise as text. Equal keys keep
  // their order.
  void sortByColumn(int column, bool ascending);

  // The heading of a column as the tables give it (race headings with CR LF).
  QString headingText(int column) const;
  // The text shown in grid row `row` (0 = the first planet row) and `column`.
  QString text(int row, int column) const;
  // The table row shown in grid row `row`.
  int planetRow(int row) const { return table_.order[static_cast<size_t>(row)]; }
  // The grid as plain data, in the order shown.
  const tables::GridTable& table() const { return table_; }
  QColor rowBackground(int row) const;
  QColor rowForeground(int row) const;
  // The twips width the table gives a column.
  int columnTwips(int column) const { return tables::gridColumnTwips(column); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  tables::GridTable table_;
  std::vector<QString> texts_;  // the cells' texts for the widgets, laid out as table_.cells
};

}  // namespace corvane::views

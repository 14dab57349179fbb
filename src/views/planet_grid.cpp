/*
 * Feeds the planet table to Qt's views. A build takes the table for a game and converts its cell
 * texts once, so painting only looks them up. The texts stay in planet order; a sort leaves them
 * alone, and a shown row is turned by planetRow into a planet number counted from 1, which finds
 * its text and colour. After edits to a race, the race columns alone are refreshed in place,
 * without a reset.
 */
#include "views/planet_grid.h"

#include <QBrush>

#include "raster/qt_text.h"

namespace corvane::views {

using tables::kGridPlanetColumns;

// ---- the model --------------------------------------------------------------------------

PlanetGridModel::PlanetGridModel(QObject* parent) : QAbstractTableModel(parent) {
  // Lets headingText answer for the planet columns before the first build, which replaces the
  // whole table.
  for (int c = 0; c < kGridPlanetColumns; ++c) table_.headings.emplace_back(tables::gridHeading(c));
}

void PlanetGridModel::build(const model::Game& game) {
  beginResetModel();
  table_ = tables::buildGridTable(game);
  texts_.clear();
  texts_.reserve(table_.cells.size());
  // Same index as table_.cells, which text and refreshHabColumns rely on.
  for (const tables::GridCell& c : table_.cells) texts_.push_back(raster::fromLatin1(c.text));
  endResetModel();
}

void PlanetGridModel::refreshHabColumns(const model::Game& game) {
  const int rows = table_.rows();
  // Without races there are no columns to announce below, and a table with more rows than the game
  // has planets can't be refreshed from it.
  if (table_.races.empty() || rows == 0 || rows > game.planets.rowCount()) return;
  tables::refreshGridHabColumns(table_, game);
  const auto columns = static_cast<size_t>(table_.columns);
  // r counts planets, not shown rows, so the current sort doesn't matter here.
  for (size_t r = 0; r < static_cast<size_t>(rows); ++r)
    for (size_t c = kGridPlanetColumns; c < columns; ++c)
      texts_[r * columns + c] = raster::fromLatin1(table_.cells[r * columns + c].text);
  Q_EMIT dataChanged(index(0, kGridPlanetColumns), index(rows - 1, table_.columns - 1));
}

void PlanetGridModel::sortByColumn(int column, bool ascending) {
  if (column < 0 || column >= table_.columns) return;
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList persistent = persistentIndexList();
  std::vector<int> persistentRows;
  persistentRows.reserve(static_cast<size_t>(persistent.size()));
  // Noted before the sort, while the old row order still tells which planet each index stands on.
  for (const QModelIndex& i : persistent) persistentRows.push_back(planetRow(i.row()));

  tables::sortGridRows(table_, column, ascending);

  const std::vector<int>& order = table_.order;
  // The order turned round: planet number to shown row, with slot 0 unused. If the order goes from
  // {1, 2, 3} to {3, 1, 2}, position[3] is 0, so a selected cell of planet 3 moves from row 2 to
  // row 0.
  std::vector<int> position(order.size() + 1);
  for (size_t i = 0; i < order.size(); ++i) position[static_cast<size_t>(order[i])] = static_cast<int>(i);
  QModelIndexList moved;
  moved.reserve(persistent.size());
  for (qsizetype k = 0; k < persistent.size(); ++k)
    moved.push_back(
        index(position[static_cast<size_t>(persistentRows[static_cast<size_t>(k)])], persistent[k].column()));
  // Keeps the selection and current cell on their planets rather than on their old row numbers.
  changePersistentIndexList(persistent, moved);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString PlanetGridModel::headingText(int column) const {
  return raster::fromLatin1(table_.headings[static_cast<size_t>(column)]);
}

// With 10 columns, column 2 of planet 3 is at (3 - 1) * 10 + 2 = 22. Neither row nor column is
// checked.
QString PlanetGridModel::text(int row, int column) const {
  return texts_[static_cast<size_t>(planetRow(row) - 1) * static_cast<size_t>(table_.columns) +
                static_cast<size_t>(column)];
}

QColor PlanetGridModel::rowBackground(int row) const {
  const model::Rgb& c = table_.background[static_cast<size_t>(planetRow(row) - 1)];
  return QColor(c.red, c.green, c.blue);
}

QColor PlanetGridModel::rowForeground(int) const { return QColor(255, 255, 255); }

// Cells have no children, so a valid parent has no rows.
int PlanetGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.rows(); }

int PlanetGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.columns; }

QVariant PlanetGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::BackgroundRole: return QBrush(rowBackground(index.row()));
    case Qt::ForegroundRole: return QBrush(rowForeground(index.row()));
    case Qt::TextAlignmentRole: {
      // Figures line up on the right, names on the left.
      const bool number = table_.shown(index.row(), index.column()).number.has_value();
      return static_cast<int>(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default: return {};
  }
}

QVariant PlanetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= table_.columns)
    return {};
  // The heading row breaks lines at the line break of a race heading.
  QString heading = headingText(section);
  // On a copy only: headingText keeps the CR LF.
  heading.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return heading;
}

Qt::ItemFlags PlanetGridModel::flags(const QModelIndex& index) const {
  // Cells can be selected but not edited.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace corvane::views

/*
 * Shows a game's fleets as a sortable, coloured table and offers the same table as CSV text. The
 * model keeps its texts in the order they were built and sorts by rearranging table_.order, so a
 * displayed row is first translated to a fleet and then looked up. The window's fill builds the
 * model before it sorts, words the heading and fits the columns. Both rebuild and follow go
 * through fill, but only rebuild also brings the window to the front.
 */
#include "views/fleet_grid_form.h"

#include <QBrush>
#include <QColor>
#include <QTableView>

#include "raster/qt_text.h"

namespace corvane::views {

using tables::kFleetColumns;

// ---- the model ------------------------------------------------------------------------------

FleetGridModel::FleetGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Converts every text once here, so data() need not do it on each repaint. The reset tells
// attached views to drop their indexes, which would otherwise refer to the previous game's rows.
void FleetGridModel::build(const model::Game& game) {
  beginResetModel();
  table_ = tables::buildFleetTable(game);
  texts_.clear();
  texts_.reserve(table_.cells.size());
  for (const tables::GridCell& c : table_.cells) texts_.push_back(raster::fromLatin1(c.text));
  endResetModel();
}

void FleetGridModel::sortByColumn(int column, bool ascending) {
  if (column < 0 || column >= kFleetColumns || table_.rows() == 0) return;
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The selection and the current cell stay on their fleets.
  const QModelIndexList persistent = persistentIndexList();
  // Notes the fleet behind each persistent index while the old order still stands; after the sort
  // the old row numbers would lead to other fleets.
  std::vector<int> fleets;
  fleets.reserve(static_cast<size_t>(persistent.size()));
  for (const QModelIndex& i : persistent) fleets.push_back(table_.order[static_cast<size_t>(i.row())]);
  tables::sortFleetRows(table_, column, ascending);
  // The inverse of order, from fleet to new row. If order is {2, 0, 1}, position becomes {1, 2,
  // 0}, so an index that was on fleet 2 moves to row 0.
  std::vector<int> position(table_.order.size());
  for (size_t r = 0; r < table_.order.size(); ++r)
    position[static_cast<size_t>(table_.order[r])] = static_cast<int>(r);
  QModelIndexList moved;
  moved.reserve(persistent.size());
  for (qsizetype k = 0; k < persistent.size(); ++k)
    moved.push_back(index(position[static_cast<size_t>(fleets[static_cast<size_t>(k)])], persistent[k].column()));
  // Has to come after the sort and before layoutChanged, when views pick up their indexes again.
  changePersistentIndexList(persistent, moved);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString FleetGridModel::text(int row, int column) const {
  // texts_ is one flat list, fleet after fleet: column 2 of fleet 3 sits at 3 * kFleetColumns + 2.
  const auto fleet = static_cast<size_t>(table_.order[static_cast<size_t>(row)]);
  return texts_[fleet * kFleetColumns + static_cast<size_t>(column)];
}

// A flat table: a valid parent is a cell, and cells have no children.
int FleetGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.rows(); }

int FleetGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kFleetColumns; }

QVariant FleetGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::BackgroundRole: {
      const model::Rgb c = table_.background[static_cast<size_t>(table_.order[static_cast<size_t>(index.row())])];
      return QBrush(QColor(c.red, c.green, c.blue));
    }
    // White on the owner's dimmed colour, as the planet grid's rows.
    case Qt::ForegroundRole: return QBrush(Qt::white);
    // shown() takes the displayed row, whereas background above is indexed by fleet and needs the
    // step through order.
    case Qt::TextAlignmentRole:
      // Figures line up on the right.
      if (table_.shown(index.row(), index.column()).number)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      return {};
    default: return {};
  }
}

QVariant FleetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kFleetColumns)
    return {};
  return raster::fromLatin1(tables::fleetHeading(section));
}

// ---- the window -----------------------------------------------------------------------------

FleetGridForm::FleetGridForm(QWidget* parent) : TableWindow("FleetGrid", "Fleet Grid", "lblFleets", parent) {
  // Parented to the window, which deletes the model along with itself.
  model_ = new FleetGridModel(this);
  showModel(model_);
}

FleetGridForm::~FleetGridForm() = default;

void FleetGridForm::fill(const model::Game& game) {
  mapPath_ = game.mapPath;
  model_->build(game);
  // build has just replaced the table and its order, so the sort must be applied again.
  sortAsBefore();
  const int rows = model_->rowCount();
  setHeading(rows == 0 ? QString("No fleet report of this game tells of a fleet")
                       : QString("%1 %2").arg(rows).arg(rows == 1 ? "fleet" : "fleets"));
  view()->resizeColumnsToContents();
}

void FleetGridForm::rebuild(const model::Game& game) {
  fill(game);
  show();
  raise();
  activateWindow();
}

void FleetGridForm::follow(const model::Game& game) { fill(game); }

void FleetGridForm::sortBy(int column, bool ascending) { model_->sortByColumn(column, ascending); }

// The game's own name, beside its map ("game1 Fleet Grid.csv").
std::string FleetGridForm::suggestedCsvPath() const {
  // Cuts the last four characters, whatever they are, as the extension. A path of four characters
  // or fewer, such as the empty one before the first fill, gives no suggestion.
  return mapPath_.size() > 4 ? mapPath_.substr(0, mapPath_.size() - 4) + " Fleet Grid.csv" : std::string();
}

std::string FleetGridForm::csvText() const { return tables::fleetCsv(model_->table()); }

}  // namespace corvane::views

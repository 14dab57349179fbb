/*
 * Shows the planet changes between two game years as a sortable table. The form has the two games
 * compared, hands the resulting rows to its model and writes the heading and title from the years
 * and the row count. The model keeps the changes beside a flat list of their display texts; both
 * are rebuilt together by setChanges, which sorting also goes through, so a row number means the
 * same change in the table, in a double click and in the CSV text.
 */
#include "views/changes_form.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <numeric>

#include "raster/qt_text.h"
#include "tables/changes_table.h"

namespace corvane::views {

using tables::kChangesColumns;

namespace {

// This column sorts by the kind's own value, not by the wording shown in its cells.
constexpr int kChangeColumn = 3;

}  // namespace

// ---- the model ------------------------------------------------------------------------------

ChangesModel::ChangesModel(QObject* parent) : QAbstractTableModel(parent) {}

// Replaces rows and texts between the reset calls, so an attached view drops its old indexes and
// reads everything again.
void ChangesModel::setChanges(std::vector<analysis::PlanetChange> changes) {
  beginResetModel();
  changes_ = std::move(changes);
  texts_.clear();
  texts_.reserve(changes_.size() * kChangesColumns);
  // Each change must yield exactly kChangesColumns cells, as text() finds a cell by row *
  // kChangesColumns + column; one cell more or less would shift all the texts after it.
  for (const analysis::PlanetChange& c : changes_)
    for (const tables::GridCell& cell : tables::changesCells(c)) texts_.push_back(raster::fromLatin1(cell.text));
  endResetModel();
}

void ChangesModel::sortByColumn(int column, bool ascending) {
  if (column < 0 || column >= kChangesColumns || changes_.empty()) return;
  // The cells are made again here because texts_ holds only strings, while the comparison needs
  // the numbers behind them.
  std::vector<std::vector<tables::GridCell>> cells;
  cells.reserve(changes_.size());
  for (const analysis::PlanetChange& c : changes_) cells.push_back(tables::changesCells(c));
  const auto k = static_cast<size_t>(column);
  const auto before = [&](size_t a, size_t b) {
    if (column == kChangeColumn) return changes_[a].kind < changes_[b].kind;
    const tables::GridCell& x = cells[a][k];
    const tables::GridCell& y = cells[b][k];
    if (x.number && y.number) return *x.number < *y.number;
    return texts_[a * kChangesColumns + k].compare(texts_[b * kChangesColumns + k], Qt::CaseInsensitive) < 0;
  };
  // Row numbers are sorted, not the changes, so that cells and texts_ can still be looked up by
  // the old positions during the sort.
  std::vector<size_t> order(changes_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Descending keeps equal keys in their order too: b before a, never "not a before b".
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return ascending ? before(a, b) : before(b, a); });
  std::vector<analysis::PlanetChange> sorted;
  sorted.reserve(order.size());
  for (size_t i : order) sorted.push_back(changes_[i]);
  // Going through setChanges rebuilds the texts in the new order and resets the view.
  setChanges(std::move(sorted));
}

// Does no range check: row and column must lie inside the table.
QString ChangesModel::text(int row, int column) const {
  return texts_[static_cast<size_t>(row) * kChangesColumns + static_cast<size_t>(column)];
}

// A valid parent is a cell, and cells of a flat table have no children, hence 0.
int ChangesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(changes_.size());
}

int ChangesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kChangesColumns; }

QVariant ChangesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return text(index.row(), index.column());
  // The coordinates and the figures line up on the right, as in the planet grid.
  if (role == Qt::TextAlignmentRole && (index.column() == 1 || index.column() == 2))
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  return {};
}

QVariant ChangesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kChangesColumns)
    return {};
  return raster::fromLatin1(tables::changesHeading(section));
}

// ---- the window -----------------------------------------------------------------------------

ChangesForm::ChangesForm(QWidget* parent) : TableWindow("Changes", "Changes", "lblYears", parent) {
  model_ = new ChangesModel(this);
  showModel(model_);
  view()->horizontalHeader()->setStretchLastSection(true);
  // The signal carries the planet's row number stored in the change, not the position clicked,
  // which depends on the sorting.
  connect(view(), &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) Q_EMIT planetChosen(model_->changes()[static_cast<size_t>(index.row())].row);
  });
}

ChangesForm::~ChangesForm() = default;

// Here `a` is the earlier year and `b` the later one, whose map path also serves for the CSV name.
void ChangesForm::showChanges(const model::Game& a, const model::Game& b) {
  mapPath_ = b.mapPath;
  yearA_ = a.gameYear;
  yearB_ = b.gameYear;
  model_->setChanges(analysis::yearChanges(a, b));
  // The fresh rows arrive in planet order, so the sorting has to be applied again after each
  // setChanges.
  sortAsBefore();
  const int rows = model_->rowCount();
  setHeading(QString("Changes from %1 to %2: %3").arg(yearA_).arg(yearB_).arg(rows) +
             (rows == 1 ? " row" : " rows"));
  setWindowTitle(QString("Changes %1 - %2").arg(yearA_).arg(yearB_));
  view()->resizeColumnsToContents();
}

// Empties the table but keeps the map path and the later year; yearA_ becomes 0 as there is no
// earlier year.
void ChangesForm::showNothing(const std::string& mapPath, int yearB, const std::string& why) {
  mapPath_ = mapPath;
  yearA_ = 0;
  yearB_ = yearB;
  model_->setChanges({});
  setHeading(raster::fromLatin1(why));
  setWindowTitle("Changes");
}

void ChangesForm::sortBy(int column, bool ascending) { model_->sortByColumn(column, ascending); }

std::string ChangesForm::suggestedCsvPath() const {
  // The last four characters are cut as the extension: "duel.map" with 2410 and 2411 gives "duel
  // Changes 2410-2411.csv". A path of four characters or fewer has no name left and gives an empty
  // suggestion.
  if (mapPath_.size() <= 4) return {};
  return mapPath_.substr(0, mapPath_.size() - 4) + " Changes " + std::to_string(yearA_) + "-" +
         std::to_string(yearB_) + ".csv";
}

// Sorting reorders changes() itself, so the rows are written in the order shown.
std::string ChangesForm::csvText() const { return tables::changesCsv(model_->changes()); }

}  // namespace corvane::views

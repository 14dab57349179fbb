#include "views/changes_form.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "base/file_writer.h"
#include "model/text_encoding.h"
#include "raster/qt_text.h"
#include "tables/changes_table.h"
#include "widgets/qt_prompter.h"

namespace corvane::views {

using tables::kChangesColumns;

namespace {

constexpr int kChangeColumn = 3;

}  // namespace

// ---- the model ------------------------------------------------------------------------------

ChangesModel::ChangesModel(QObject* parent) : QAbstractTableModel(parent) {}

void ChangesModel::setChanges(std::vector<analysis::PlanetChange> changes) {
  beginResetModel();
  changes_ = std::move(changes);
  texts_.clear();
  texts_.reserve(changes_.size() * kChangesColumns);
  for (const analysis::PlanetChange& c : changes_)
    for (const tables::GridCell& cell : tables::changesCells(c)) texts_.push_back(raster::fromLatin1(cell.text));
  endResetModel();
}

void ChangesModel::sortByColumn(int column, bool ascending) {
  if (column < 0 || column >= kChangesColumns || changes_.empty()) return;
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
  std::vector<size_t> order(changes_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Descending keeps equal keys in their order too: b before a, never "not a before b".
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return ascending ? before(a, b) : before(b, a); });
  std::vector<analysis::PlanetChange> sorted;
  sorted.reserve(order.size());
  for (size_t i : order) sorted.push_back(changes_[i]);
  setChanges(std::move(sorted));
}

QString ChangesModel::text(int row, int column) const {
  return texts_[static_cast<size_t>(row) * kChangesColumns + static_cast<size_t>(column)];
}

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

ChangesForm::ChangesForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Changes");
  // A window of its own beside the map, not a part of the main window.
  setWindowFlag(Qt::Window);
  setWindowTitle("Changes");
  if (const QScreen* screen = QGuiApplication::primaryScreen()) resize(screen->availableGeometry().size() * 3 / 5);

  qtPrompter_ = std::make_unique<widgets::QtPrompter>(this);
  prompter_ = qtPrompter_.get();

  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  QAction* save = file->addAction("Save as CSV...");
  save->setObjectName("mnuSaveCSV");
  connect(save, &QAction::triggered, this, &ChangesForm::saveAsCsv);
  QAction* close = file->addAction("Close");
  close->setObjectName("mnuClose");
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  close->setShortcutContext(Qt::WindowShortcut);
  connect(close, &QAction::triggered, this, &QWidget::close);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  years_ = new QLabel(central);
  years_->setObjectName("lblYears");
  layout->addWidget(years_);
  model_ = new ChangesModel(this);
  table_ = new QTableView(central);
  table_->setObjectName("DG");
  table_->setModel(model_);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  QHeaderView* heading = table_->horizontalHeader();
  // A press on a heading sorts; it does not select the column.
  heading->setSectionsClickable(false);
  heading->setStretchLastSection(true);
  heading->viewport()->installEventFilter(this);
  layout->addWidget(table_);
  setCentralWidget(central);

  connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) Q_EMIT planetChosen(model_->changes()[static_cast<size_t>(index.row())].row);
  });
}

ChangesForm::~ChangesForm() = default;

void ChangesForm::showChanges(const model::Game& a, const model::Game& b) {
  mapPath_ = b.mapPath;
  yearA_ = a.gameYear;
  yearB_ = b.gameYear;
  model_->setChanges(analysis::yearChanges(a, b));
  const int rows = model_->rowCount();
  years_->setText(QString("Changes from %1 to %2: %3").arg(yearA_).arg(yearB_).arg(rows) +
                  (rows == 1 ? " row" : " rows"));
  setWindowTitle(QString("Changes %1 - %2").arg(yearA_).arg(yearB_));
  table_->resizeColumnsToContents();
}

void ChangesForm::showNothing(const std::string& mapPath, int yearB, const std::string& why) {
  mapPath_ = mapPath;
  yearA_ = 0;
  yearB_ = yearB;
  model_->setChanges({});
  years_->setText(raster::fromLatin1(why));
  setWindowTitle("Changes");
}

QString ChangesForm::heading() const { return years_->text(); }

void ChangesForm::setPrompter(toolkit::Prompter* prompter) { prompter_ = prompter ? prompter : qtPrompter_.get(); }

bool ChangesForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched == table_->horizontalHeader()->viewport()) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const int column = table_->horizontalHeader()->logicalIndexAt(press->position().toPoint());
    if (column >= 0 && (press->button() == Qt::LeftButton || press->button() == Qt::RightButton)) {
      model_->sortByColumn(column, press->button() == Qt::LeftButton);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void ChangesForm::saveAsCsv() {
  // The name offered: the game's own with the years compared, beside its map.
  std::string suggested;
  if (mapPath_.size() > 4)
    suggested = mapPath_.substr(0, mapPath_.size() - 4) + " Changes " + std::to_string(yearA_) + "-" +
                std::to_string(yearB_) + ".csv";
  const auto answer = askFileName_(this, {"Save as CSV", suggested, {"CSV table (*.csv)"}});
  if (!answer) return;
  std::string path = answer->path;
  // A name typed without an extension gets the table's.
  const size_t slash = path.find_last_of('/');
  if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) path += ".csv";
  try {
    base::replaceFile(path, tables::changesCsv(model_->changes()));
  } catch (const std::exception& e) {
    // Paths are the system's UTF-8; the message boxes show the program's Latin-1 texts.
    const std::string message = "The table could not be written to " + path + ": " + e.what();
    prompter_->message(model::utf8ToLatin1(message).value_or(message), "Save as CSV",
                       toolkit::MessageIcon::Warning);
  }
}

}  // namespace corvane::views

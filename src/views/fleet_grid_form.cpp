#include "views/fleet_grid_form.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "base/file_writer.h"
#include "model/text_encoding.h"
#include "raster/qt_text.h"
#include "widgets/qt_prompter.h"

namespace corvane::views {

using tables::kFleetColumns;

// ---- the model ------------------------------------------------------------------------------

FleetGridModel::FleetGridModel(QObject* parent) : QAbstractTableModel(parent) {}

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
  std::vector<int> fleets;
  fleets.reserve(static_cast<size_t>(persistent.size()));
  for (const QModelIndex& i : persistent) fleets.push_back(table_.order[static_cast<size_t>(i.row())]);
  tables::sortFleetRows(table_, column, ascending);
  std::vector<int> position(table_.order.size());
  for (size_t r = 0; r < table_.order.size(); ++r)
    position[static_cast<size_t>(table_.order[r])] = static_cast<int>(r);
  QModelIndexList moved;
  moved.reserve(persistent.size());
  for (qsizetype k = 0; k < persistent.size(); ++k)
    moved.push_back(index(position[static_cast<size_t>(fleets[static_cast<size_t>(k)])], persistent[k].column()));
  changePersistentIndexList(persistent, moved);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString FleetGridModel::text(int row, int column) const {
  const auto fleet = static_cast<size_t>(table_.order[static_cast<size_t>(row)]);
  return texts_[fleet * kFleetColumns + static_cast<size_t>(column)];
}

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

FleetGridForm::FleetGridForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("FleetGrid");
  // A window of its own beside the map, as the planet grid.
  setWindowFlag(Qt::Window);
  setWindowTitle("Fleet Grid");
  if (const QScreen* screen = QGuiApplication::primaryScreen()) resize(screen->availableGeometry().size() * 3 / 5);

  qtPrompter_ = std::make_unique<widgets::QtPrompter>(this);
  prompter_ = qtPrompter_.get();

  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  QAction* save = file->addAction("Save as CSV...");
  save->setObjectName("mnuSaveCSV");
  connect(save, &QAction::triggered, this, &FleetGridForm::saveAsCsv);
  QAction* close = file->addAction("Close");
  close->setObjectName("mnuClose");
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  close->setShortcutContext(Qt::WindowShortcut);
  connect(close, &QAction::triggered, this, &QWidget::close);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  count_ = new QLabel(central);
  count_->setObjectName("lblFleets");
  layout->addWidget(count_);
  model_ = new FleetGridModel(this);
  table_ = new QTableView(central);
  table_->setObjectName("DG");
  table_->setModel(model_);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  QHeaderView* heading = table_->horizontalHeader();
  // A press on a heading sorts; it does not select the column.
  heading->setSectionsClickable(false);
  heading->viewport()->installEventFilter(this);
  layout->addWidget(table_);
  setCentralWidget(central);
}

FleetGridForm::~FleetGridForm() = default;

void FleetGridForm::fill(const model::Game& game) {
  mapPath_ = game.mapPath;
  model_->build(game);
  const int rows = model_->rowCount();
  count_->setText(rows == 0 ? QString("No fleet report of this game tells of a fleet")
                            : QString("%1 %2").arg(rows).arg(rows == 1 ? "fleet" : "fleets"));
  table_->resizeColumnsToContents();
}

void FleetGridForm::rebuild(const model::Game& game) {
  fill(game);
  show();
  raise();
  activateWindow();
}

void FleetGridForm::follow(const model::Game& game) { fill(game); }

QString FleetGridForm::heading() const { return count_->text(); }

void FleetGridForm::setPrompter(toolkit::Prompter* prompter) {
  prompter_ = prompter ? prompter : qtPrompter_.get();
}

bool FleetGridForm::eventFilter(QObject* watched, QEvent* event) {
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

void FleetGridForm::saveAsCsv() {
  // The name offered: the game's own, beside its map ("game1 Fleet Grid.csv").
  std::string suggested;
  if (mapPath_.size() > 4) suggested = mapPath_.substr(0, mapPath_.size() - 4) + " Fleet Grid.csv";
  const auto answer = askFileName_(this, {"Save as CSV", suggested, {"CSV table (*.csv)"}});
  if (!answer) return;
  std::string path = answer->path;
  // A name typed without an extension gets the table's.
  const size_t slash = path.find_last_of('/');
  if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) path += ".csv";
  try {
    base::replaceFile(path, tables::fleetCsv(model_->table()));
  } catch (const std::exception& e) {
    // Paths are the system's UTF-8; the message boxes show the program's Latin-1 texts.
    const std::string message = "The table could not be written to " + path + ": " + e.what();
    prompter_->message(model::utf8ToLatin1(message).value_or(message), "Save as CSV",
                       toolkit::MessageIcon::Warning);
  }
}

}  // namespace corvane::views

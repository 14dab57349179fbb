/*
 * Builds the frame shared by windows that list rows, while the derived class supplies the model,
 * the sorting and the CSV text. Mouse presses on the column headings arrive through an event
 * filter, are kept as column and direction, and go to sortBy; sortAsBefore replays them once the
 * rows are rebuilt. Saving runs from the file question through csvText to the file writer, and a
 * failure ends at the prompter.
 */
#include "views/table_window.h"

#include <QAction>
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
#include "widgets/qt_prompter.h"

namespace corvane::views {

TableWindow::TableWindow(const char* name, const QString& title, const char* headingName, QWidget* parent)
    : QMainWindow(parent) {
  setObjectName(name);
  // A window of its own beside the map, not a part of the main window.
  setWindowFlag(Qt::Window);
  setWindowTitle(title);
  // Three fifths of the free area each way: 1920 x 1080 gives 1152 x 648. Without a screen the
  // default size stays.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) resize(screen->availableGeometry().size() * 3 / 5);

  qtPrompter_ = std::make_unique<widgets::QtPrompter>(this);
  prompter_ = qtPrompter_.get();

  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  QAction* save = file->addAction("Save as CSV...");
  save->setObjectName("mnuSaveCSV");
  connect(save, &QAction::triggered, this, &TableWindow::saveAsCsv);
  QAction* close = file->addAction("Close");
  close->setObjectName("mnuClose");
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  close->setShortcutContext(Qt::WindowShortcut);
  connect(close, &QAction::triggered, this, &QWidget::close);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  heading_ = new QLabel(central);
  heading_->setObjectName(headingName);
  layout->addWidget(heading_);
  table_ = new QTableView(central);
  table_->setObjectName("DG");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  QHeaderView* headings = table_->horizontalHeader();
  // A press on a heading sorts; it does not select the column.
  headings->setSectionsClickable(false);
  // A scroll area's mouse events go to its viewport, so a filter on the header itself would miss
  // the presses.
  headings->viewport()->installEventFilter(this);
  layout->addWidget(table_);
  setCentralWidget(central);
}

TableWindow::~TableWindow() = default;

// The view does not take ownership, so the model must be kept alive by the caller.
void TableWindow::showModel(QAbstractItemModel* model) { table_->setModel(model); }

void TableWindow::setHeading(const QString& text) { heading_->setText(text); }

QString TableWindow::heading() const { return heading_->text(); }

// Null brings back the window's own prompter. A prompter given here is not owned and must outlive
// its use.
void TableWindow::setPrompter(toolkit::Prompter* prompter) { prompter_ = prompter ? prompter : qtPrompter_.get(); }

bool TableWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched == table_->horizontalHeader()->viewport()) {
    const auto* press = static_cast<QMouseEvent*>(event);
    // The logical index names the model's column even if headings were moved; it is -1 past the
    // last one.
    const int column = table_->horizontalHeader()->logicalIndexAt(press->position().toPoint());
    if (column >= 0 && (press->button() == Qt::LeftButton || press->button() == Qt::RightButton)) {
      sortColumn_ = column;
      sortAscending_ = press->button() == Qt::LeftButton;
      sortBy(sortColumn_, sortAscending_);
      // Ends the press here, so the header does not handle it as well.
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TableWindow::sortAsBefore() {
  if (sortColumn_ >= 0) sortBy(sortColumn_, sortAscending_);
}

void TableWindow::saveAsCsv() {
  const auto answer = askFileName_(this, {"Save as CSV", suggestedCsvPath(), {"CSV table (*.csv)"}});
  if (!answer) return;
  std::string path = answer->path;
  // A name typed without an extension gets the table's.
  const size_t slash = path.find_last_of('/');
  // The search starts after the last slash, so a dot in a folder's name does not count:
  // "/data.d/report" becomes "/data.d/report.csv", while "report.txt" stays.
  if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) path += ".csv";
  try {
    // csvText runs inside the try, so its exceptions are told like a failed write.
    base::replaceFile(path, csvText());
  } catch (const std::exception& e) {
    // Paths are the system's UTF-8; the message boxes show the program's Latin-1 texts.
    const std::string message = "The table could not be written to " + path + ": " + e.what();
    prompter_->message(model::utf8ToLatin1(message).value_or(message), "Save as CSV",
                       toolkit::MessageIcon::Warning);
  }
}

}  // namespace corvane::views

#include "views/grid_form.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "base/file_writer.h"
#include "model/numbers.h"
#include "model/text_encoding.h"
#include "toolkit/twips.h"
#include "views/planet_grid.h"
#include "widgets/qt_prompter.h"

namespace corvane::views {

using tables::kGridFixedColumn;

namespace {

// The heading row has room for two lines.
constexpr int kHeadingRowTwips = 500;
// The window never gets smaller than 2000 x 2000 twips.
constexpr int kMinimumSide = 134;

using toolkit::toPixels;

// Room the header takes from a section beside its text: the style's margin on both sides and
// a pixel for the section's border line.
int headingPadding(const QHeaderView* header) {
  return 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
}

// True when `text` fits in `width` pixels on at most two lines, every line broken at a blank
// or at the heading's own line break, never inside a word ("Co-ord" stays whole).
bool headingFits(const QFont& font, const QString& text, int width) {
  int lines = 0;
  for (const QString& part : text.split(QLatin1Char('\n'))) {
    QTextLayout layout(part, font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      ++lines;
      const int end = line.textStart() + line.textLength();
      const bool wordCut = end < part.size() && !part.at(end - 1).isSpace();
      if (line.naturalTextWidth() > width || wordCut || lines > 2) {
        layout.endLayout();
        return false;
      }
    }
    layout.endLayout();
  }
  return true;
}

// The narrowest text width, `width` or more, in which the heading fits.
// Advances of the Latin-1 characters in the grid's font, so the widest text of a column is
// found by adding table entries rather than laying out every cell of a large game.
class CharAdvances {
 public:
  explicit CharAdvances(const QFontMetrics& fm) : fm_(fm) {
    for (int c = 0; c < 256; ++c) advance_[static_cast<size_t>(c)] = fm.horizontalAdvance(QChar(c));
  }
  // The text's width without kerning, which only ever narrows a text of these fonts a little.
  int width(const QString& text) const {
    int w = 0;
    for (const QChar ch : text) w += ch.unicode() < 256 ? advance_[ch.unicode()] : fm_.horizontalAdvance(ch);
    return w;
  }

 private:
  const QFontMetrics& fm_;
  std::array<int, 256> advance_{};
};

// The width the widest cell text of `column` needs, margins included; 0 for an empty column.
int widestCellWidth(const PlanetGridModel& model, int column, const CharAdvances& advances, int margin) {
  int widest = 0;
  for (int r = 0; r < model.rowCount(); ++r) widest = std::max(widest, advances.width(model.text(r, column)));
  return widest > 0 ? widest + margin : 0;
}

int fittingWidth(const QFont& font, const QString& text, int width) {
  if (headingFits(font, text, width)) return width;
  int low = width;  // does not fit
  int high = 2 * width + 1;
  // A heading of more than two lines would fit no width; stop at a width no screen has.
  while (!headingFits(font, text, high)) {
    if (high > 8192) return width;
    low = high;
    high *= 2;
  }
  while (high - low > 1) {
    const int mid = low + (high - low) / 2;
    (headingFits(font, text, mid) ? high : low) = mid;
  }
  return high;
}

}  // namespace

// A grid whose first column stays at the left edge when the others scroll sideways: a second
// view over the same model shows only that column, lies over the grid's left edge, shares the
// grid's selection and scrolls up and down with it.
class FixedColumnTable : public QTableView {
 public:
  explicit FixedColumnTable(QWidget* parent) : QTableView(parent), fixed_(new QTableView(this)) {
    fixed_->setObjectName("DGFixed");
    fixed_->setFocusPolicy(Qt::NoFocus);
    fixed_->verticalHeader()->hide();
    fixed_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setFrameShape(QFrame::NoFrame);
    fixed_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fixed_->setHorizontalScrollMode(ScrollPerPixel);
    fixed_->setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    viewport()->stackUnder(fixed_);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, fixed_->verticalScrollBar(), &QScrollBar::setValue);
    connect(fixed_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
      if (column != kGridFixedColumn) return;
      fixed_->setColumnWidth(kGridFixedColumn, size);
      placeFixed();
    });
  }

  QTableView* fixed() const { return fixed_; }

  void setGridModel(QAbstractItemModel* model) {
    setModel(model);
    fixed_->setModel(model);
    fixed_->setSelectionModel(selectionModel());
  }

  // After a build: the fixed view shows column 0 only, at the grid's width and heights.
  void matchFixed() {
    for (int c = 0; c < model()->columnCount(); ++c) fixed_->setColumnHidden(c, c != kGridFixedColumn);
    fixed_->setColumnWidth(kGridFixedColumn, columnWidth(kGridFixedColumn));
    fixed_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    fixed_->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
    fixed_->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
    fixed_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    placeFixed();
  }

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
    // The "#" column never scrolls sideways; a cell of another column is brought out from
    // under it.
    const int x = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() == kGridFixedColumn) {
      horizontalScrollBar()->setValue(x);
      return;
    }
    const int hidden = columnWidth(kGridFixedColumn) - visualRect(index).left();
    if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QTableView::resizeEvent(event);
    placeFixed();
  }
  void updateGeometries() override {
    QTableView::updateGeometries();
    placeFixed();
  }

 private:
  void placeFixed() {
    fixed_->setGeometry(viewport()->x(), horizontalHeader()->y(), columnWidth(kGridFixedColumn),
                        horizontalHeader()->height() + viewport()->height());
  }

  QTableView* fixed_;
};

// ---- the window ---------------------------------------------------------------------------

GridForm::GridForm(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName("Grid");
  setWindowTitle("Planet Grid");
  setMinimumSize(kMinimumSide, kMinimumSide);
  // The grid opens maximised; restored, it keeps most of the screen rather than a
  // window's default size, which would show a handful of cells.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) resize(screen->availableGeometry().size() * 4 / 5);

  qtPrompter_ = std::make_unique<widgets::QtPrompter>(this);
  prompter_ = qtPrompter_.get();

  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  saveCsvItem_ = file->addAction("Save as CSV...");
  saveCsvItem_->setObjectName("mnuSaveCSV");
  connect(saveCsvItem_, &QAction::triggered, this, &GridForm::saveAsCsv);
  file->addSeparator();
  // Closed as other windows beside a main one close, by Ctrl+W or Escape.
  QAction* closeItem = file->addAction("Close");
  closeItem->setObjectName("mnuGridClose");
  closeItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)});
  closeItem->setShortcutContext(Qt::WindowShortcut);
  connect(closeItem, &QAction::triggered, this, &QWidget::close);

  QMenu* view = menuBar()->addMenu("&View");
  view->setObjectName("mnuView");
  showHideItem_ = view->addAction("Show / Hide Columns");
  showHideItem_->setObjectName("mnuSH");
  connect(showHideItem_, &QAction::triggered, this, &GridForm::showHideColumns);

  model_ = new PlanetGridModel(this);
  grid_ = new FixedColumnTable(this);
  grid_->setObjectName("DG");
  grid_->setGridModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();  // the "#" column is the grid's fixed left column
  for (QTableView* v : {static_cast<QTableView*>(grid_), grid_->fixed()}) {
    QHeaderView* heading = v->horizontalHeader();
    // Headings wrap onto the row's two lines rather than being cut short.
    heading->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    heading->setTextElideMode(Qt::ElideNone);
    // A press on a heading sorts; it does not select the column.
    heading->setSectionsClickable(false);
    heading->viewport()->installEventFilter(this);
  }
  setCentralWidget(grid_);
  // Headings are dragged to put the columns in another order; "#" stays at the left edge,
  // where the fixed view lies over it, and the header drops nothing before it.
  QHeaderView* heading = grid_->horizontalHeader();
  heading->setSectionsMovable(true);
  heading->setFirstSectionMovable(false);

  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (current.isValid()) currentColumn_ = current.column();
  });
}

GridForm::~GridForm() = default;

QTableView* GridForm::view() const { return grid_; }
QTableView* GridForm::fixedView() const { return grid_->fixed(); }
int GridForm::columnWidth(int column) const { return grid_->columnWidth(column); }
int GridForm::headingRowHeight() const { return grid_->horizontalHeader()->height(); }

void GridForm::rebuild(const model::Game& game, const GridLayout* layout, const QByteArray& geometry) {
  follow(game);
  if (layout) applyColumnLayout(*layout);
  // restoreGeometry brings a window left on a screen that is gone back onto one there is.
  if (!geometry.isEmpty() && restoreGeometry(geometry))
    show();
  else
    showMaximized();
  raise();
  activateWindow();
}

void GridForm::follow(const model::Game& game) {
  mapPath_ = game.mapPath;
  model_->build(game);
  setColumnWidths();
  grid_->matchFixed();
  currentColumn_ = 1;
  sortColumn_ = -1;
  sortAscending_ = true;
  // Every build puts the columns back in the table's order.
  QHeaderView* heading = grid_->horizontalHeader();
  for (int c = 0; c < model_->columnCount(); ++c)
    if (heading->visualIndex(c) != c) heading->moveSection(heading->visualIndex(c), c);
  if (model_->rowCount() > 0) makeCurrent(1);
  grid_->scrollToTop();
  grid_->horizontalScrollBar()->setValue(0);
}

void GridForm::refreshHabValues(const model::Game& game) { model_->refreshHabColumns(game); }

void GridForm::setColumnWidths() {
  QHeaderView* heading = grid_->horizontalHeader();
  const QFont font = heading->font();
  const QFontMetrics fm(font);
  const int padding = headingPadding(heading);
  const QFontMetrics cellMetrics(grid_->font());
  const CharAdvances advances(cellMetrics);
  // The item's own margins, the grid line and a little air, so a text that just fits is not
  // elided by a rounding of the painter.
  const int cellMargin = 2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1) + 4;
  for (int c = 0; c < model_->columnCount(); ++c) {
    grid_->setColumnHidden(c, false);
    const QString text = model_->headerData(c, Qt::Horizontal).toString();
    const int width = toPixels(model_->columnTwips(c));
    // The table's widths were laid out for a smaller font than most desktops use today; a
    // column widens just enough that neither its heading nor any of its texts is cut short.
    grid_->setColumnWidth(c, std::max(fittingWidth(font, text, width - padding) + padding,
                                      widestCellWidth(*model_, c, advances, cellMargin)));
  }
  const int rowHeight = std::max(toPixels(kHeadingRowTwips), 2 * fm.lineSpacing() + padding);
  heading->setFixedHeight(rowHeight);
  // Planet rows a little taller than their text, as in a spreadsheet.
  const int cellHeight = grid_->fontMetrics().height() + 6;
  grid_->verticalHeader()->setMinimumSectionSize(cellHeight);
  grid_->verticalHeader()->setDefaultSectionSize(cellHeight);
}

void GridForm::makeCurrent(int column) {
  currentColumn_ = column;
  if (model_->rowCount() == 0) return;
  const QModelIndex current = grid_->currentIndex();
  const int row = current.isValid() ? current.row() : 0;
  grid_->selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::ClearAndSelect);
}

void GridForm::headingPressed(Qt::MouseButton button, int column) {
  if (button == Qt::LeftButton) {
    if (column < 0) return;
    makeCurrent(column);
    model_->sortByColumn(column, true);
    sortColumn_ = column;
    sortAscending_ = true;
  } else {
    model_->sortByColumn(currentColumn_, false);
    sortColumn_ = currentColumn_;
    sortAscending_ = false;
  }
}

GridLayout GridForm::columnLayout() const {
  GridLayout layout;
  const QHeaderView* heading = grid_->horizontalHeader();
  for (int v = 0; v < heading->count(); ++v) {
    const int column = heading->logicalIndex(v);
    const int width = heading->isSectionHidden(column) ? 0 : heading->sectionSize(column);
    layout.columns.push_back({model_->headingText(column), width});
  }
  if (sortColumn_ >= 0 && sortColumn_ < model_->columnCount()) {
    layout.sortHeading = model_->headingText(sortColumn_);
    layout.sortAscending = sortAscending_;
  }
  return layout;
}

void GridForm::applyColumnLayout(const GridLayout& layout) {
  const auto columnOf = [this](const QString& text) {
    for (int c = 0; c < model_->columnCount(); ++c)
      if (model_->headingText(c) == text) return c;
    return -1;
  };
  QHeaderView* heading = grid_->horizontalHeader();
  int place = 1;  // after "#", which never moves
  for (const GridLayout::Column& kept : layout.columns) {
    const int column = columnOf(kept.heading);
    if (column < 0) continue;
    if (column != kGridFixedColumn) {
      // A heading named twice keeps its first place.
      if (heading->visualIndex(column) < place) continue;
      heading->moveSection(heading->visualIndex(column), place++);
    }
    if (kept.width <= 0 && column != kGridFixedColumn) {
      grid_->setColumnHidden(column, true);
    } else if (kept.width > 0) {
      grid_->setColumnHidden(column, false);
      grid_->setColumnWidth(column, kept.width);
    }
  }
  if (const int column = columnOf(layout.sortHeading); column >= 0 && model_->rowCount() > 0) {
    makeCurrent(column);
    model_->sortByColumn(column, layout.sortAscending);
    sortColumn_ = column;
    sortAscending_ = layout.sortAscending;
  }
}

bool GridForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (QTableView* v : {static_cast<QTableView*>(grid_), grid_->fixed()}) {
      QHeaderView* heading = v->horizontalHeader();
      if (watched != heading->viewport()) continue;
      const auto* press = static_cast<QMouseEvent*>(event);
      const int x = press->position().toPoint().x();
      const int column = heading->logicalIndexAt(x);
      // A left press on the edge between two headings starts resizing the column, not a sort.
      if (press->button() == Qt::LeftButton && column >= 0 &&
          heading->sectionResizeMode(column) == QHeaderView::Interactive) {
        const int grip = heading->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, heading);
        const int left = heading->sectionViewportPosition(column);
        const int right = left + heading->sectionSize(column);
        if (right - x <= grip || (x - left < grip && heading->visualIndex(column) > 0)) break;
      }
      headingPressed(press->button(), column);
      break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void GridForm::toggleColumn(int column) {
  if (columnWidth(column) <= 0) {
    grid_->setColumnHidden(column, false);
    grid_->setColumnWidth(column, grid_->horizontalHeader()->defaultSectionSize());
  } else {
    grid_->setColumnHidden(column, true);
  }
}

void GridForm::showHideColumns() {
  ShowHideDialog dialog(*this);
  dialog.exec();
}

void GridForm::setPrompter(toolkit::Prompter* prompter) { prompter_ = prompter ? prompter : qtPrompter_.get(); }

std::vector<int> GridForm::visibleColumns() const {
  const QHeaderView* header = grid_->horizontalHeader();
  std::vector<int> shown;
  for (int v = 0; v < header->count(); ++v) {
    const int column = header->logicalIndex(v);
    if (!header->isSectionHidden(column) && header->sectionSize(column) > 0) shown.push_back(column);
  }
  return shown;
}

void GridForm::saveAsCsv() {
  // The name offered: the game's own, beside its map ("game1 Planet Grid.csv").
  std::string suggested;
  if (mapPath_.size() > 4) suggested = mapPath_.substr(0, mapPath_.size() - 4) + " Planet Grid.csv";
  const auto answer = askFileName_(this, {"Save as CSV", suggested, {"CSV table (*.csv)"}});
  if (!answer) return;
  std::string path = answer->path;
  // A name typed without an extension gets the table's.
  const size_t slash = path.find_last_of('/');
  if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) path += ".csv";
  try {
    base::replaceFile(path, tables::gridCsv(model_->table(), visibleColumns()));
  } catch (const std::exception& e) {
    // Paths are the system's UTF-8; the message boxes show the program's Latin-1 texts.
    const std::string message = "The table could not be written to " + path + ": " + e.what();
    prompter_->message(model::utf8ToLatin1(message).value_or(message), "Save as CSV",
                       toolkit::MessageIcon::Warning);
  }
}

// ---- Show/Hide Columns ----------------------------------------------------------------------

ShowHideDialog::ShowHideDialog(GridForm& grid) : QDialog(&grid), grid_(grid) {
  setObjectName("ShowHide");
  setWindowTitle("Show/Hide Columns");
  setModal(true);
  // Fixed border, no minimise or maximise box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  explanation_ = new QLabel("De-select Column names to hide, select to show again", this);
  explanation_->setObjectName("Label1");
  list_ = new QListWidget(this);
  list_->setObjectName("ShowHideList");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(explanation_);
  layout->addWidget(list_);

  // Load: every column but "#", checked while it is shown; the checks made here are not
  // the user's.
  loading_ = true;
  const PlanetGridModel& model = *grid_.model();
  for (int c = 1; c < model.columnCount(); ++c) {
    QString heading = model.headingText(c);
    heading.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    auto* item = new QListWidgetItem(heading, list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(grid_.columnWidth(c) > 0 ? Qt::Checked : Qt::Unchecked);
  }
  if (list_->count() > 0) list_->setCurrentRow(0);
  loading_ = false;
  connect(list_, &QListWidget::itemChanged, this, &ShowHideDialog::itemChecked);

  const QFontMetrics fm(list_->font());
  list_->setMinimumSize(std::max(explanation_->sizeHint().width(), 20 * fm.averageCharWidth()), 18 * fm.height());
  setFixedSize(sizeHint());
}

void ShowHideDialog::itemChecked(QListWidgetItem* item) {
  if (loading_) return;
  // The column's width decides, not the check mark: a shown column is hidden, a hidden one
  // shown again.
  grid_.toggleColumn(list_->row(item) + 1);
}

}  // namespace corvane::views

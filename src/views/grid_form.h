// The planet grid window: the grid of every planet beside the map, sorted by a press on a
// heading, the dialog that hides and shows its columns, and the grid saved as a CSV table.
#pragma once

#include <QDialog>
#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

#include "model/game.h"
#include "toolkit/prompter.h"
#include "views/grid_layout.h"
#include "widgets/save_file_name.h"

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTableView;

namespace corvane::views {

class PlanetGridModel;
class FixedColumnTable;

class GridForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit GridForm(QWidget* parent = nullptr);
  ~GridForm() override;

  // Builds the grid afresh from `game` (rows in table order, every column at its own width,
  // the first column after "#" current) and shows the window maximised beside the map.
  // With a layout and a geometry kept from the last run, the columns stand as they were left
  // and the window takes its size, place and state back instead (onto a screen).
  void rebuild(const model::Game& game, const GridLayout* layout = nullptr, const QByteArray& geometry = {});
  // The columns as they stand now, and the last sort since the grid was built.
  GridLayout columnLayout() const;
  // Columns named in `layout` move to its order and take its widths (0 hides one); columns it
  // does not name keep their places after them. The rows are sorted by its sort column,
  // when the grid has it.
  void applyColumnLayout(const GridLayout& layout);
  // The grid left open while another game was loaded: built afresh from that game, the window
  // left where and as it is, behind or in front.
  void follow(const model::Game& game);
  // The race columns recomputed after a race's ranges or immunities were edited; the order,
  // widths and the current cell stay.
  void refreshHabValues(const model::Game& game);

  QTableView* view() const;       // the grid, "DG"
  QTableView* fixedView() const;  // the "#" column laid over the grid's left edge
  PlanetGridModel* model() const { return model_; }
  int columnWidth(int column) const;
  int currentColumn() const { return currentColumn_; }
  int headingRowHeight() const;

  // A shown column is hidden (width 0); a hidden one comes back at the grid's default width.
  void toggleColumn(int column);
  // "Show / Hide Columns": the ShowHide dialog, modal.
  void showHideColumns();

  // The columns shown, in the order they stand from left to right.
  std::vector<int> visibleColumns() const;
  // "Save as CSV...": asks for a file name and writes the grid as shown (the visible columns
  // in their order, the rows in their sort) as a CSV table. A failed write is told.
  void saveAsCsv();
  // The file name question and the messages; tests put their own in.
  void setFileNameAsker(widgets::SaveFileAsker asker) { askFileName_ = std::move(asker); }
  void setPrompter(toolkit::Prompter* prompter);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void headingPressed(Qt::MouseButton button, int column);
  void makeCurrent(int column);
  void setColumnWidths();

  PlanetGridModel* model_ = nullptr;
  FixedColumnTable* grid_ = nullptr;
  QAction* showHideItem_ = nullptr;
  QAction* saveCsvItem_ = nullptr;
  int currentColumn_ = 1;
  int sortColumn_ = -1;  // the last sort since the grid was built; -1 for none
  bool sortAscending_ = true;
  std::string mapPath_;  // the game the grid was built for, for the name offered
  widgets::SaveFileAsker askFileName_ = widgets::askSaveFileName;
  std::unique_ptr<toolkit::Prompter> qtPrompter_;
  toolkit::Prompter* prompter_ = nullptr;
};

// The check list of the grid's columns ("#" aside): unchecking hides a column, checking
// shows it again. Built afresh from the grid's widths each time it opens.
class ShowHideDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ShowHideDialog(GridForm& grid);

  QListWidget* list() const { return list_; }

 private:
  void itemChecked(QListWidgetItem* item);

  GridForm& grid_;
  QLabel* explanation_ = nullptr;
  QListWidget* list_ = nullptr;
  bool loading_ = false;
};

}  // namespace corvane::views

// A window of rows beside the map, as the changes and the fleet grid show them: a line above
// the rows, the rows sorted by a press on a heading (left ascending, right descending, as the
// planet grid), File > Save as CSV... and Close (Escape, Ctrl+W).
#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>
#include <string>

#include "toolkit/prompter.h"
#include "widgets/save_file_name.h"

class QAbstractItemModel;
class QLabel;
class QTableView;

namespace corvane::views {

class TableWindow : public QMainWindow {
  Q_OBJECT

 public:
  ~TableWindow() override;

  QTableView* view() const { return table_; }
  // The line above the rows.
  QString heading() const;

  // "Save as CSV...": asks for a file name (".csv" added to a name without an extension) and
  // writes the rows as shown, in their sort. A failed write is told.
  void saveAsCsv();
  void setFileNameAsker(widgets::SaveFileAsker asker) { askFileName_ = std::move(asker); }
  void setPrompter(toolkit::Prompter* prompter);

 protected:
  // `name` and `headingName` are the window's and its heading line's object names.
  TableWindow(const char* name, const QString& title, const char* headingName, QWidget* parent);

  // The rows' model, given once by the window that shows them.
  void showModel(QAbstractItemModel* model);
  void setHeading(const QString& text);
  toolkit::Prompter& prompter() const { return *prompter_; }

  // The rows reordered by `column`.
  virtual void sortBy(int column, bool ascending) = 0;
  // Rows built afresh (another year, another game) are sorted as the user last sorted them.
  void sortAsBefore();
  // The file name offered beside the game's map ("" for none) and the rows as CSV.
  virtual std::string suggestedCsvPath() const = 0;
  virtual std::string csvText() const = 0;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* heading_ = nullptr;
  QTableView* table_ = nullptr;
  widgets::SaveFileAsker askFileName_ = widgets::askSaveFileName;
  std::unique_ptr<toolkit::Prompter> qtPrompter_;
  toolkit::Prompter* prompter_ = nullptr;
  int sortColumn_ = -1;  // the user's last sort; -1 for none
  bool sortAscending_ = true;
};

}  // namespace corvane::views

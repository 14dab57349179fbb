// The changes window: what changed on the planets between two years of the game's history,
// one row per planet and kind of change, sorted by a press on a heading, a row's planet shown
// on the map by a double click, and the rows saved as a CSV table.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <string>
#include <vector>

#include "analysis/year_changes.h"
#include "model/game.h"
#include "views/table_window.h"

namespace corvane::views {

// The rows of the changes and the texts the widgets show, in the order shown.
class ChangesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ChangesModel(QObject* parent = nullptr);

  // The rows afresh, in the order given.
  void setChanges(std::vector<analysis::PlanetChange> changes);
  // Reorders the rows by `column`: the kinds in their fixed order, the others as numbers when
  // both texts are numbers and otherwise as text ignoring letter case. Equal keys keep their
  // order.
  void sortByColumn(int column, bool ascending);
  // The rows in the order shown.
  const std::vector<analysis::PlanetChange>& changes() const { return changes_; }
  QString text(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<analysis::PlanetChange> changes_;
  std::vector<QString> texts_;  // row by row, kChangesColumns a row
};

class ChangesForm : public TableWindow {
  Q_OBJECT

 public:
  explicit ChangesForm(QWidget* parent = nullptr);
  ~ChangesForm() override;

  // The changes from year `a` to the year `b` shown, in planet order.
  void showChanges(const model::Game& a, const model::Game& b);
  // No year to compare with: no rows, and `why` in the window's line above them.
  void showNothing(const std::string& mapPath, int yearB, const std::string& why);

  ChangesModel* model() const { return model_; }
  int yearA() const { return yearA_; }
  int yearB() const { return yearB_; }

 Q_SIGNALS:
  // A row was double-clicked: the planet in table row `row` of the later year.
  void planetChosen(int row);

 protected:
  void sortBy(int column, bool ascending) override;
  // The game's own name with the years compared, beside its map; saved as `corvane changes`
  // writes the rows.
  std::string suggestedCsvPath() const override;
  std::string csvText() const override;

 private:
  ChangesModel* model_ = nullptr;
  std::string mapPath_;
  int yearA_ = 0, yearB_ = 0;
};

}  // namespace corvane::views

// The fleet grid window: every fleet the fleet reports tell of, one row each tinted with its
// owner's colour, sorted by a press on a heading (left ascending, right descending, as the
// planet grid), and saved as a CSV table as `corvane table --fleets` writes it.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <string>
#include <vector>

#include "model/game.h"
#include "tables/fleet_table.h"
#include "views/table_window.h"

namespace corvane::views {

// The grid's rows over a snapshot of the fleet table: texts, sort keys and colours computed
// once when it is built.
class FleetGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit FleetGridModel(QObject* parent = nullptr);

  void build(const model::Game& game);
  void sortByColumn(int column, bool ascending);
  const tables::FleetTable& table() const { return table_; }
  QString text(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  tables::FleetTable table_;
  std::vector<QString> texts_;  // laid out as table_.cells
};

class FleetGridForm : public TableWindow {
  Q_OBJECT

 public:
  explicit FleetGridForm(QWidget* parent = nullptr);
  ~FleetGridForm() override;

  // Builds the grid afresh from `game` (rows in the table's order) and shows the window.
  void rebuild(const model::Game& game);
  // Another game shown while the grid is open: built afresh from it, the window left as it is.
  void follow(const model::Game& game);

  FleetGridModel* model() const { return model_; }

 protected:
  void sortBy(int column, bool ascending) override;
  std::string suggestedCsvPath() const override;
  std::string csvText() const override;

 private:
  void fill(const model::Game& game);

  FleetGridModel* model_ = nullptr;
  std::string mapPath_;
};

}  // namespace corvane::views

// The details panel's page "Fleets": the fleets at the point last clicked on the map, one
// line each with its name, owner, ships, destination, ETA and cargo.
#pragma once

#include <QWidget>
#include <vector>

#include "model/game.h"

class QLabel;
class QTreeWidget;

namespace corvane::desktop {

class FleetsPage : public QWidget {
  Q_OBJECT
 public:
  explicit FleetsPage(QWidget* parent = nullptr);

  // The fleets `fleets` (indices into game.fleets) listed afresh; none says so.
  void showFleets(const model::Game& game, const std::vector<size_t>& fleets);
  // As at start-up: nothing clicked yet.
  void clear();

  QTreeWidget* list() const { return list_; }
  QString caption() const;

 private:
  QLabel* caption_ = nullptr;
  QTreeWidget* list_ = nullptr;
};

}  // namespace corvane::desktop

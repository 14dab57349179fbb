// The details panel's page "Fleets": the fleets at the point last clicked on the map, one
// line each with its name, owner, ships, destination, ETA and cargo. Another year of the game
// shown lists the fleets at that point in that year.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <utility>

#include "model/game.h"

class QLabel;
class QTreeWidget;

namespace corvane::desktop {

class FleetsPage : public QWidget {
  Q_OBJECT
 public:
  explicit FleetsPage(QWidget* parent = nullptr);

  // The fleets at the map position (x, y) listed afresh; none says so.
  void showFleetsAt(const model::Game& game, int32_t x, int32_t y);
  // The fleets at the point shown, from `game` as it is now; nothing when no point is shown.
  void refresh(const model::Game& game);
  // As at start-up: nothing clicked yet.
  void clear();

  QTreeWidget* list() const { return list_; }
  QString caption() const;

 private:
  QLabel* caption_ = nullptr;
  QTreeWidget* list_ = nullptr;
  std::optional<std::pair<int32_t, int32_t>> shownAt_;  // the map position listed
};

}  // namespace corvane::desktop

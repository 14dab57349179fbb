// The details panel `Detail` beside the map: seven tabs "Planet", "Minerals", "Pop.", "Hab",
// "CVL", "Stargate" and "Fleets". It shows the selected planet as the tables have it, the
// races of the game with that planet's hab value for each, the fleets at the point clicked,
// and carries the drawing tools.
#pragma once

#include <QTabWidget>
#include <array>
#include <cstdint>

#include "model/game.h"

class QLabel;

namespace corvane::desktop {

class DrawingToolsPage;
class FleetsPage;
class PlanetPanel;

class DetailsPanel : public QTabWidget {
  Q_OBJECT
 public:
  explicit DetailsPanel(QWidget* parent = nullptr);

  DrawingToolsPage* drawingTools() const { return drawingTools_; }
  FleetsPage* fleetsPage() const { return fleets_; }

  // ShowPlanetDetails for row `row` of the planet table; every selection enables ChartType.
  void showPlanet(const model::Game& game, int row);
  // The planet on show worked out again from the tables as they are now (after an edit of
  // a race's ranges or immunities), and the fleets at the point shown; nothing when no
  // planet is shown.
  void refresh(const model::Game& game);
  // Every page as at start-up, the race names included, and no planet on show; the chart
  // mode stays, ChartType waits for the next selection.
  void clear();
  // RName(i): the name of each named race on the Hab page.
  void showRaceNames(const model::Game& game);
  // The fleets at the map position (x, y) clicked on the "Fleets" page, which is brought to
  // the front when `toFront`.
  void showFleetsAt(const model::Game& game, int32_t x, int32_t y, bool toFront);

 Q_SIGNALS:
  // After a click of ChartType: the focus goes back to the map.
  void chartTypeToggled();

 private:
  PlanetPanel* planetPanel_ = nullptr;
  DrawingToolsPage* drawingTools_ = nullptr;
  FleetsPage* fleets_ = nullptr;
  std::array<QLabel*, 16> raceNames_{};
  std::array<QLabel*, 16> raceHabs_{};
  int shownRow_ = 0;  // the planet the pages show, 0 for none
};

}  // namespace corvane::desktop

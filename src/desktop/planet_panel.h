// The value pages of the details tabs: "Planet", "Minerals" (with the two mineral charts and
// the chart-type button), "Pop.", the race values of "Hab" and "Stargate". The texts and
// chart values come worked out from the planet table; the pages only show them.
#pragma once

#include <QWidget>
#include <array>

#include "interaction/planet_details.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace corvane::desktop {

// One mineral chart (Pie1 or Pie2, with its three bars in the same place): a pie in pie mode,
// three bars standing on the page's baseline in bar mode. Both forms come from the last
// planet shown; switching the mode does not recompute them.
class MineralChartView : public QWidget {
  Q_OBJECT
 public:
  explicit MineralChartView(QWidget* parent = nullptr);
  void setChart(const interaction::MineralChart& chart);
  const interaction::MineralChart& chart() const { return chart_; }
  void setBarMode(bool bars);
  bool barMode() const { return bars_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  interaction::MineralChart chart_;
  bool bars_ = false;
};

class PlanetPanel : public QObject {
  Q_OBJECT
 public:
  // Builds the controls on the pages of the details tabs. The Hab labels already exist on
  // their page and are only filled here.
  PlanetPanel(QWidget* planetPage, QWidget* mineralsPage, QWidget* popPage, QWidget* stargatePage,
              const std::array<QLabel*, 16>& raceHabs, QObject* parent = nullptr);

  // Every label from one planet's details. The race values and the stargate page are left as
  // they are when the details carry none (basic data).
  void show(const interaction::PlanetDetails& d);
  // Every page as at start-up: empty labels, empty charts, no stargate. The chart mode and
  // the chart-type button are left alone.
  void clear();
  // ChartType: enabled by every selection, disabled again by a game load.
  void setChartTypeEnabled(bool enabled);
  QPushButton* chartType() const { return chartTypeButton_; }

 Q_SIGNALS:
  // After a click of the chart-type button: the focus goes back to the map.
  void chartTypeToggled();

 private:
  QLabel* value(QWidget* page, const char* name);
  // One builder per page, each laying out its labels in the page's order.
  void buildPlanetPage(QWidget* page);
  void buildMineralsPage(QWidget* page);
  void buildMineralCharts(QWidget* page);
  void buildMineralTable(QWidget* page);
  void buildPopPage(QWidget* page);
  void buildStargatePage(QWidget* page);
  void toggleChartType();

  QWidget* planetPage_;
  MineralChartView* concentrationChart_ = nullptr;
  MineralChartView* storedChart_ = nullptr;
  QPushButton* chartTypeButton_ = nullptr;
  std::array<QLabel*, 16> raceHabs_;
  QLabel* gateType_ = nullptr;
  QListWidget* safeGates_ = nullptr;
  QListWidget* dangerGates_ = nullptr;
};

}  // namespace corvane::desktop

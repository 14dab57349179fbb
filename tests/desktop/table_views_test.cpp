// The two table views opened from the Data menu: the planet grid beside the map and the
// empire statistics beside it, whose range edits the map and the details follow.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

#include "analysis/habitability.h"
#include "interaction/planet_details.h"
#include "raster/qt_text.h"
#include "views/grid_form.h"
#include "views/planet_grid.h"
#include "window_fixture.h"

namespace corvane {
using model::Col;
namespace {

using testing::demoGame;
using testing::WindowTest;

// Opens the empire statistics from the menu, runs `step` on them and closes them with their
// Close button.
void onEmpireStatistics(desktop::MainWindow& window, const std::function<void(QWidget&)>& step) {
  window.findChild<QAction*>("mnuGrid2")->trigger();
  QWidget* dialog = window.empireStatistics();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  step(*dialog);
  QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(WindowTest, PlanetGridOpensBesideTheMapAndIsRebuiltOnEveryClick) {
  action("mnuGrid")->trigger();
  views::GridForm* grid = window.gridForm();
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_TRUE(grid->isMaximized());
  EXPECT_FALSE(grid->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(grid->model()->rowCount(), demoGame().planetCount);
  EXPECT_EQ(grid->model()->columnCount(), tables::kGridPlanetColumns + demoGame().raceCount);

  // A hidden column and a sorted order last only until the next click.
  grid->toggleColumn(3);
  grid->model()->sortByColumn(7, false);
  ASSERT_EQ(grid->columnWidth(3), 0);
  action("mnuGrid")->trigger();
  EXPECT_EQ(window.gridForm(), grid);
  EXPECT_GT(grid->columnWidth(3), 0);
  for (int r = 0; r < grid->model()->rowCount(); ++r) ASSERT_EQ(grid->model()->planetRow(r), r + 1);
}

// The statistics stand beside the map: the map goes on taking clicks while they are open.
TEST_F(WindowTest, EmpireStatisticsShowTheOwnRaceBesideTheMap) {
  QString shown;
  bool modal = true;
  onEmpireStatistics(window, [&](QWidget& dialog) {
    modal = dialog.isModal();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    shown = dialog.findChild<QComboBox*>("Combo1")->currentText();
    const int redraws = window.redrawCount();
    QTest::mouseClick(button(map::kPlanets), Qt::LeftButton);
    EXPECT_EQ(window.redrawCount(), redraws + 1);
    // A second command brings the same dialog to the front.
    action("mnuGrid2")->trigger();
    EXPECT_EQ(window.empireStatistics(), &dialog);
  });
  EXPECT_FALSE(modal);
  EXPECT_EQ(shown, raster::fromLatin1(demoGame().races.name(demoGame().myRace)));
}

TEST_F(WindowTest, AnImmunityTickedInTheStatisticsReachesTheDetailsAndTheEstimatedHabMap) {
  const model::Game& game = *window.game();
  const int race = game.myRace;
  // A planet whose hab for the race changes once the race is immune to gravity.
  model::Game immune = game;
  immune.races.at(model::Attr::GravImmune, race) = model::Cell::fromInt16(1);
  int row = 0;
  for (int r = 1; r <= game.planetCount && row == 0; ++r)
    if (analysis::calcHabValue(game.races, game.planets, race, r) !=
        analysis::calcHabValue(immune.races, immune.planets, race, r))
      row = r;
  ASSERT_GT(row, 0);
  const map::ViewState& v = window.universeMap().view();
  window.universeMouseDown((game.planets.num(row, Col::PosX) - v.window.x0) * v.drawScale,
                           (game.planets.num(row, Col::PosY) - v.window.y0) * v.drawScale);
  const QString name = child<QLabel>("PlanetName")->text();
  int shownRow = 0;
  for (int r = 1; r <= game.planetCount && shownRow == 0; ++r)
    if (raster::fromLatin1(game.planets.at(r, Col::PlanetName).textValue()) == name) shownRow = r;
  ASSERT_GT(shownRow, 0);
  button(map::kEstimatedHab)->click();
  action("mnuGrid")->trigger();
  views::GridForm* grid = window.gridForm();
  grid->model()->sortByColumn(3, true);
  std::vector<int> order;
  for (int r = 0; r < grid->model()->rowCount(); ++r) order.push_back(grid->model()->planetRow(r));
  const std::vector<int> named = tables::gridRaces(game.races);
  const int raceColumn =
      tables::kGridPlanetColumns + static_cast<int>(std::find(named.begin(), named.end(), race) - named.begin());
  const int redraws = window.redrawCount();
  QLabel* hab = child<QLabel>(QString("RHab(%1)").arg(race - 1));
  const QString habBefore = hab->text();

  onEmpireStatistics(window, [](QWidget& dialog) { dialog.findChild<QCheckBox*>("ImmuneMark(0)")->click(); });

  EXPECT_EQ(game.races.num(model::Attr::GravImmune, race), 1);
  EXPECT_EQ(window.redrawCount(), redraws + 1);
  const auto details = interaction::showPlanetDetails(game, shownRow);
  ASSERT_TRUE(details.RHab.has_value());
  EXPECT_EQ(hab->text(), raster::fromLatin1((*details.RHab)[static_cast<size_t>(race - 1)]));
  EXPECT_NE(hab->text(), habBefore);
  // The grid keeps its order and shows the new hab of every planet for the race.
  for (int r = 0; r < grid->model()->rowCount(); ++r) {
    ASSERT_EQ(grid->model()->planetRow(r), order[static_cast<size_t>(r)]);
    ASSERT_EQ(grid->model()->text(r, raceColumn).toStdString(),
              tables::habText(game, race, order[static_cast<size_t>(r)]));
  }
}

// The details of the last game's planet go with the load: an edit of the ranges afterwards
// brings none of them back.
TEST_F(WindowTest, AfterALoadRangeEditsShowNoPlanetOfTheGameBefore) {
  const map::ViewState& v = window.universeMap().view();
  const model::Game& before = *window.game();
  window.universeMouseDown((before.planets.num(1, Col::PosX) - v.window.x0) * v.drawScale,
                           (before.planets.num(1, Col::PosY) - v.window.y0) * v.drawScale);
  ASSERT_FALSE(child<QLabel>("PlanetName")->text().isEmpty());
  window.showGame(demoGame());
  ASSERT_TRUE(child<QLabel>("PlanetName")->text().isEmpty());

  onEmpireStatistics(window, [](QWidget& dialog) { dialog.findChild<QCheckBox*>("ImmuneMark(0)")->click(); });

  EXPECT_TRUE(child<QLabel>("PlanetName")->text().isEmpty());
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(child<QLabel>(QString("RHab(%1)").arg(i))->text().isEmpty()) << i;
}

TEST_F(WindowTest, ClosingTheStatisticsUntouchedDrawsNothing) {
  button(map::kEstimatedHab)->click();
  const int redraws = window.redrawCount();
  onEmpireStatistics(window, [](QWidget&) {});
  EXPECT_EQ(window.redrawCount(), redraws);
}

}  // namespace
}  // namespace corvane

// The fleets in the desktop program, driven through real events: the fleet grid from the
// Data menu and its key, the pointer over fleets on the map, a click on them and the page
// that lists them.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>

#include "desktop/fleets_page.h"
#include "desktop/main_window.h"
#include "desktop/map_widget.h"
#include "interaction/hit_test.h"
#include "map/layer_table.h"
#include "support/fixtures.h"
#include "views/empire_stat_dialog.h"
#include "views/fleet_grid_form.h"
#include "window_fixture.h"

namespace corvane {
using model::Col;
using model::Fleet;
using model::Game;
namespace {

using testing::demoGame;
using testing::WindowTest;

std::string str(const QString& s) { return s.toStdString(); }

Fleet fleet(int16_t owner, int32_t number, std::string owners, std::string name, int32_t x, int32_t y) {
  Fleet f;
  f.ownerNo = owner;
  f.number = number;
  f.owner = std::move(owners);
  f.name = std::move(name);
  f.x = x;
  f.y = y;
  f.sourcePlayer = 1;
  return f;
}

class FleetsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Game g = demoGame();
    // Two fleets stacked in deep space, one at a planet, one far from the others.
    space = deepSpacePixel();
    ASSERT_GE(space.x(), 0);
    const QPointF u = map()->toUnits(QPointF(space));
    const map::ViewState& v = window.universeMap().view();
    const int32_t x = static_cast<int32_t>(std::lround(u.x() / v.drawScale + v.window.x0 + 1000));
    const int32_t y = static_cast<int32_t>(std::lround(g.geometry.maxCoord - (u.y() / v.drawScale + v.window.y0)));
    Fleet raider = fleet(2, 3, "Hulk", "Raider #3", x, y);
    raider.ships = 5;
    raider.destination = g.planets.at(1, Col::PlanetName).textValue();
    raider.eta = 2;
    raider.iron = 10;
    raider.colonists = 200;
    Fleet scout = fleet(3, 1, "", "Scout #1", x, y);  // the owner's name not told
    scout.ships = 1;
    planetRow = 1;
    const int32_t px = static_cast<int32_t>(g.planets.num(planetRow, Col::PosX) + 1000);
    const int32_t py = static_cast<int32_t>(g.geometry.maxCoord - g.planets.num(planetRow, Col::PosY));
    Fleet home = fleet(1, 7, "Humanoid", "Home Guard #7", px, py);
    home.ships = 12;
    g.fleets = {home, raider, scout};
    window.showGame(std::move(g));
    // The pixel of the stacked pair, as the map draws their position.
    const interaction::MapPoint at = interaction::canvasPointOf(*window.game(), window.universeMap().view(), x, y);
    space = QPoint(static_cast<int>(std::floor(at.x * map()->pixelsPerUnit())),
                   static_cast<int>(std::floor(at.y * map()->pixelsPerUnit())));
  }

  desktop::MapWidget* map() { return window.universe(); }
  // A pixel whose whole neighbourhood hits no planet, so the fleets there stand alone.
  QPoint deepSpacePixel() {
    for (int y = 20; y < map()->height() - 20; y += 7)
      for (int x = 20; x < map()->width() - 20; x += 7) {
        bool clear = true;
        for (int dy = -8; dy <= 8 && clear; dy += 4)
          for (int dx = -8; dx <= 8 && clear; dx += 4) {
            const QPointF u = map()->toUnits(QPointF(x + dx, y + dy));
            clear = interaction::planetsAt(*window.game(), window.universeMap().view(), u.x(), u.y()).empty();
          }
        if (clear) return QPoint(x, y);
      }
    return QPoint(-1, -1);
  }
  QPoint planetPixel(int row) {
    const Game& g = *window.game();
    const map::ViewState& v = window.universeMap().view();
    const double ux = (g.planets.num(row, Col::PosX) - v.window.x0) * v.drawScale;
    const double uy = (g.planets.num(row, Col::PosY) - v.window.y0) * v.drawScale;
    const double k = map()->pixelsPerUnit();
    return QPoint(static_cast<int>(std::floor(ux * k)), static_cast<int>(std::floor(uy * k)));
  }
  void hover(QPoint p) {
    // A move to the point from beside it, so the widget sees a move whatever came before.
    QTest::mouseMove(map(), p + QPoint(1, 0));
    QTest::mouseMove(map(), p);
  }
  std::string statusText() { return str(child<QLabel>("theplanet")->text()); }
  QTreeWidget* fleetList() { return child<QTreeWidget>("FleetList"); }
  std::vector<std::string> listed(int column) {
    std::vector<std::string> out;
    for (int i = 0; i < fleetList()->topLevelItemCount(); ++i)
      out.push_back(str(fleetList()->topLevelItem(i)->text(column)));
    return out;
  }

  QPoint space;
  int planetRow = 0;
};

TEST_F(FleetsTest, CtrlShiftLOpensTheFleetGridAndItFollowsTheNextGame) {
  QAction* item = action("mnuFleetGrid");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(str(item->text()), "&Fleet Grid");
  // Ctrl+L stays Load Data's.
  EXPECT_EQ(str(item->shortcut().toString()), "Ctrl+Shift+L");
  EXPECT_EQ(str(action("mnuMap")->shortcut().toString()), "Ctrl+L");
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  views::FleetGridForm* grid = window.fleetGridForm();
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->isVisible());
  ASSERT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(str(grid->model()->text(0, 1)), "Home Guard #7");

  // The grid left open shows the next game's fleets.
  Game next = demoGame();
  ASSERT_NE(next.fleets.size(), 3u);
  const int nextFleets = static_cast<int>(next.fleets.size());
  window.showGame(std::move(next));
  EXPECT_EQ(grid->model()->rowCount(), nextFleets);
}

TEST_F(FleetsTest, ThePointerOverFleetsNamesTheFirstAndCountsTheOthers) {
  hover(space);
  EXPECT_EQ(statusText(), " Raider #3 (Hulk, 5 ships) +1 more");
  EXPECT_EQ(str(map()->toolTip()), "Click for more details on Raider #3");
  // Over a planet, the planet first and its fleets after it.
  hover(planetPixel(planetRow));
  EXPECT_EQ(statusText(), " " + window.game()->planets.at(planetRow, Col::PlanetName).textValue() +
                              "   Fleets: Home Guard #7 (Humanoid, 12 ships)");
}

TEST_F(FleetsTest, AClickOnTwoStackedFleetsListsBothOnTheFleetsPage) {
  auto* detail = child<QTabWidget>("Detail");
  detail->setCurrentIndex(0);
  QTest::mouseClick(map(), Qt::LeftButton, {}, space);
  EXPECT_EQ(str(detail->tabText(detail->currentIndex())), "Fleets");
  EXPECT_EQ(listed(0), (std::vector<std::string>{"Raider #3", "Scout #1"}));
  EXPECT_EQ(listed(1), (std::vector<std::string>{"Hulk", "Player 3"}));
  EXPECT_EQ(listed(2), (std::vector<std::string>{"5", "1"}));
  EXPECT_EQ(listed(3), (std::vector<std::string>{window.game()->planets.at(1, Col::PlanetName).textValue(), "-"}));
  EXPECT_EQ(listed(4), (std::vector<std::string>{"2 y", ""}));
  EXPECT_EQ(listed(5), (std::vector<std::string>{"Iron 10, Col 200", ""}));
  EXPECT_EQ(str(detail->findChild<QLabel*>("lblFleetsAt")->text()).rfind("2 fleets at X:", 0), 0u);
  // The marker stands on them.
  const Fleet& f = window.game()->fleets[1];
  EXPECT_EQ(window.universeMap().view().selectedX, f.x - 1000);

  // Another year shown: the fleets at that point as that year has them.
  Game later = *window.game();
  later.fleets.pop_back();  // the scout has gone on
  window.showYear(std::move(later));
  EXPECT_EQ(listed(0), std::vector<std::string>{"Raider #3"});
  EXPECT_EQ(str(detail->findChild<QLabel*>("lblFleetsAt")->text()).rfind("1 fleet at X:", 0), 0u);

  // A click on the planet shows the planet and lists its own fleet, its page where it was.
  detail->setCurrentIndex(0);
  QTest::mouseClick(map(), Qt::LeftButton, {}, planetPixel(planetRow));
  EXPECT_EQ(detail->currentIndex(), 0);
  EXPECT_EQ(listed(0), std::vector<std::string>{"Home Guard #7"});

  // The next game clears the page.
  window.showGame(demoGame());
  EXPECT_EQ(fleetList()->topLevelItemCount(), 0);
}

TEST_F(FleetsTest, TheThreatDistanceIsSetIntoEveryGameShown) {
  EXPECT_EQ(window.game()->threatDistance, 100);
  window.setThreatDistance(250);
  EXPECT_EQ(window.game()->threatDistance, 250);
  window.showGame(demoGame());
  EXPECT_EQ(window.game()->threatDistance, 250);
  window.showYear(demoGame());
  EXPECT_EQ(window.game()->threatDistance, 250);
}

// The threats drawn follow the distance and the allies at once. The threats layer is the
// one `corvane render` calls "threats"; a build without it has nothing to redraw.
TEST_F(FleetsTest, AChangedThreatDistanceOrAllyRedrawsTheThreatsShown) {
  const map::LayerEntry* threats = map::layerNamed("threats");
  if (!threats || !threats->menu.name) GTEST_SKIP() << "this build draws no threats";
  // The allies are written beside the map: a scratch copy of it, never the demo's own folder.
  testing::TempDir dir;
  Game g = *window.game();
  g.setMapPath(dir.file("demo.map"));
  window.showGame(std::move(g));
  int redraws = window.redrawCount();
  window.setThreatDistance(150);
  EXPECT_EQ(window.redrawCount(), redraws);  // not shown: nothing to draw again

  action(threats->menu.name)->trigger();
  ASSERT_TRUE(window.universeMap().switches().on[threats->id]);
  redraws = window.redrawCount();
  window.setThreatDistance(60);
  EXPECT_EQ(window.redrawCount(), redraws + 1);
  window.setThreatDistance(60);
  EXPECT_EQ(window.redrawCount(), redraws + 1);  // the same distance draws nothing new

  const std::string foreign = window.game()->races.name(window.game()->myRace == 2 ? 3 : 2);
  // The statistics stay open beside the map: the mark redraws the threats while it is open.
  action("mnuGrid2")->trigger();
  const QPointer<views::EmpireStatDialog> stats = window.empireStatistics();
  ASSERT_TRUE(stats && stats->isVisible());
  auto* list = stats->findChild<QComboBox*>("Combo1");
  list->setCurrentIndex(list->findText(QString::fromStdString(foreign)));
  QTest::mouseClick(stats->findChild<QCheckBox*>("AlliedMark"), Qt::LeftButton);
  stats->findChild<QPushButton*>("OK")->click();
  EXPECT_TRUE(window.game()->allied[static_cast<size_t>(window.game()->races.findFirst(foreign))]);
  EXPECT_EQ(window.redrawCount(), redraws + 2);
  EXPECT_TRUE(std::filesystem::exists(dir.file("demo.CVA")));
}

}  // namespace
}  // namespace corvane

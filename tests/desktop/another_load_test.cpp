// Loading another game while one is shown: every window follows the new game or closes, the
// status row forgets the last game's pointer, and what the user clicks or types while the load
// runs reaches no window.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/find_planet.h"
#include "desktop/load_driver.h"
#include "desktop/map_widget.h"
#include "desktop/race_colour_dialog.h"
#include "dialogs/open_file_dialog.h"
#include "dialogs/setup_dialog.h"
#include "interaction/hit_test.h"
#include "support/csv_reader.h"
#include "support/fixtures.h"
#include "support/widgets/file_set_dialog.h"
#include "support/widgets/modal_step.h"
#include "toolkit/prompter.h"
#include "views/grid_form.h"
#include "views/planet_grid.h"
#include "window_fixture.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ModalStep;

std::string str(const QString& s) { return s.toStdString(); }

class AnotherLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    games = dir.path() / "games";
    testing::writeDemoAndOtherGame(games);

    settings.configDir = (dir.path() / "config").string();
    settings.examplesDir = (games / "demo").string();
    ASSERT_TRUE(dialogs::saveHabRule(model::HabRule::Classic));
    window.setPrompter(&prompter);
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    desktop = std::make_unique<desktop::LoadDriver>(window, settings);
  }

  // "Load Data" from its menu item, the file-set dialog worked through its controls.
  void load(const char* folder, const char* map, const char* year, bool borders) {
    prompter.answerYesNo(borders);
    desktop->setStarsDir((games / folder).string());
    const ModalStep fileSet("OpenFile", [map, year](QWidget& d) { testing::chooseGame(d, map, year); });
    action("mnuMap")->trigger();
  }
  void loadDemo() { load("demo", "demo.map", "2410", false); }
  void loadOther(bool borders = false) { load("other", "OTHER.MAP", "", borders); }

  QToolButton* button(int i) { return window.findChild<QToolButton*>(QString("OvButt(%1)").arg(i)); }
  QAction* action(const char* name) {
    auto* a = window.findChild<QAction*>(name);
    if (!a) ADD_FAILURE() << "no item " << name;
    return a;
  }
  QString label(const char* name) { return window.findChild<QLabel*>(name)->text(); }
  views::GridForm* grid() { return window.gridForm(); }

  // Where planet `row` of the game shown is on the map widget, in pixels.
  QPoint pixelOf(int row) {
    const model::Game& g = *window.game();
    const map::ViewState& v = window.universeMap().view();
    const double k = window.universe()->pixelsPerUnit();
    return QPoint(
        static_cast<int>(std::floor((g.planets.num(row, model::Col::PosX) - v.window.x0) * v.drawScale * k)),
        static_cast<int>(std::floor((g.planets.num(row, model::Col::PosY) - v.window.y0) * v.drawScale * k)));
  }
  // A demo planet with no other planet near enough to share the pointer.
  int isolatedPlanet() {
    const model::Game& g = *window.game();
    for (int row = 1; row <= g.planetCount; ++row) {
      const QPointF u = window.universe()->toUnits(QPointF(pixelOf(row)));
      if (interaction::planetsAt(g, window.universeMap().view(), u.x(), u.y()) == std::vector<int>{row})
        return row;
    }
    return 0;
  }
  // The test tool sends no move to where the pointer already is, so it steps beside first.
  void pointerTo(QPoint p) {
    QTest::mouseMove(window.universe(), p + QPoint(p.x() > 0 ? -1 : 1, 0));
    QTest::mouseMove(window.universe(), p);
  }
  // A left click in the middle of the grid heading of `column`.
  void pressHeading(int column) {
    QHeaderView* h = grid()->view()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
  }
  std::vector<int> gridOrder() {
    std::vector<int> rows;
    for (int r = 0; r < grid()->model()->rowCount(); ++r) rows.push_back(grid()->model()->planetRow(r));
    return rows;
  }
  static std::vector<int> tableOrder(int rows) {
    std::vector<int> order;
    for (int r = 1; r <= rows; ++r) order.push_back(r);
    return order;
  }

  testing::TempDir dir;
  fs::path games;
  load::ProgramSettings settings;
  toolkit::ScriptedPrompter prompter;
  desktop::MainWindow window;
  std::unique_ptr<desktop::LoadDriver> desktop;
};

// The grid left open beside the map shows the next game: its rows in table order, its races'
// columns, and Save as CSV offers and writes that game's table.
TEST_F(AnotherLoadTest, TheOpenGridFollowsTheNextGame) {
  loadDemo();
  ASSERT_NE(window.game(), nullptr);
  action("mnuGrid")->trigger();
  ASSERT_NE(grid(), nullptr);
  pressHeading(3);  // sorted by name
  ASSERT_NE(gridOrder(), tableOrder(128));
  // The user made the window smaller; the load leaves it as it is.
  grid()->showNormal();

  loadOther();
  ASSERT_EQ(window.game()->planetCount, 3);
  ASSERT_TRUE(grid()->isVisible());
  EXPECT_FALSE(grid()->isMaximized());
  EXPECT_EQ(gridOrder(), tableOrder(3));
  ASSERT_EQ(grid()->model()->columnCount(), tables::kGridPlanetColumns + 1);
  EXPECT_EQ(str(grid()->model()->text(0, 3)), "Gamma");
  EXPECT_EQ(str(grid()->model()->headingText(tables::kGridPlanetColumns)), "Zorg\r\nEst Hab %");
  // The heading sorts the new rows.
  pressHeading(3);
  EXPECT_EQ(gridOrder(), (std::vector<int>{2, 3, 1}));

  std::string offered;
  const std::string written = (dir.path() / "other grid.csv").string();
  grid()->setFileNameAsker([&](QWidget*, const widgets::SaveFileQuestion& q) {
    offered = q.suggested;
    return std::optional<widgets::SaveFileAnswer>(widgets::SaveFileAnswer{written, 0});
  });
  grid()->findChild<QAction*>("mnuSaveCSV")->trigger();
  EXPECT_EQ(fs::path(offered), games / "other" / "OTHER Planet Grid.csv");
  std::string fault;
  const auto records = testing::readCsv(testing::readAll(written), &fault);
  ASSERT_TRUE(records) << fault;
  ASSERT_EQ(records->size(), 4u);
  EXPECT_EQ((*records)[1][3], "Alpha");  // as sorted
  EXPECT_EQ((*records)[3][3], "Gamma");
}

// A grid the user closed stays closed through the load and opens on the new game.
TEST_F(AnotherLoadTest, AClosedGridStaysClosedAndOpensOnTheNextGame) {
  loadDemo();
  action("mnuGrid")->trigger();
  ASSERT_NE(grid(), nullptr);
  grid()->close();
  loadOther();
  EXPECT_FALSE(grid()->isVisible());
  action("mnuGrid")->trigger();
  EXPECT_TRUE(grid()->isVisible());
  EXPECT_EQ(gridOrder(), tableOrder(3));
}

// The windows opened from the menus and the legend after the load show the new game only.
TEST_F(AnotherLoadTest, TheDialogsOpenOnTheNextGame) {
  loadDemo();
  {  // the Find Planet list is built once for the demo
    const ModalStep find("FindPlanet", [](QWidget& d) { d.findChild<QPushButton*>("Command2")->click(); });
    action("mnuSearchPlanet")->trigger();
  }
  loadOther();

  std::vector<std::string> found, empires;
  {
    const ModalStep find("FindPlanet", [&](QWidget& d) {
      auto* list = d.findChild<QComboBox*>("PlanetList");
      for (int i = 0; i < list->count(); ++i) found.push_back(str(list->itemText(i)));
      QTest::mouseClick(d.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    });
    action("mnuSearchPlanet")->trigger();
  }
  EXPECT_EQ(found, (std::vector<std::string>{"Gamma", "Alpha (Zorg)", "Beta"}));
  {
    action("mnuGrid2")->trigger();
    QWidget* d = window.empireStatistics();
    ASSERT_NE(d, nullptr);
    auto* list = d->findChild<QComboBox*>("Combo1");
    for (int i = 0; i < list->count(); ++i) empires.push_back(str(list->itemText(i)));
    QTest::mouseClick(d->findChild<QPushButton*>("OK"), Qt::LeftButton);
  }
  EXPECT_EQ(empires, std::vector<std::string>{"Zorg"});
  QString caption;
  {
    const ModalStep editor("RaceColour", [&](QWidget& d) {
      caption = d.windowTitle();
      static_cast<QDialog&>(d).reject();
    });
    QTest::mouseClick(window.findChild<QWidget*>("RaceC(0)"), Qt::LeftButton);
  }
  EXPECT_EQ(str(caption), "Edit Race Colour for: Zorg");
  EXPECT_FALSE(window.findChild<QWidget*>("RaceC(1)")->isVisible());
}

// A dialog of the old game still open when the next game is shown (a load started past it)
// is closed: none works on a game that is gone.
TEST_F(AnotherLoadTest, ADialogOpenWhenALoadStartsIsClosed) {
  struct Case {
    const char* dialog;
    std::function<void()> open;
    bool modal = true;  // the statistics stand beside the map
  };
  const Case cases[] = {
      {"EmpireStat", [this] { action("mnuGrid2")->trigger(); }, false},
      {"FindPlanet", [this] { action("mnuSearchPlanet")->trigger(); }},
      {"RaceColour", [this] { QTest::mouseClick(window.findChild<QWidget*>("RaceC(0)"), Qt::LeftButton); }},
      {"ShowHide", [this] { grid()->findChild<QAction*>("mnuSH")->trigger(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    loadDemo();
    action("mnuGrid")->trigger();
    bool openAfterTheLoad = true;
    if (c.modal) {
      const ModalStep step(c.dialog, [&](QWidget& d) {
        loadOther();
        openAfterTheLoad = d.isVisible();
      });
      c.open();
    } else {
      c.open();
      const QPointer<QWidget> d = window.findChild<QWidget*>(c.dialog);
      ASSERT_TRUE(d && d->isVisible());
      loadOther();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      openAfterTheLoad = d && d->isVisible();
    }
    EXPECT_FALSE(openAfterTheLoad);
    ASSERT_NE(window.game(), nullptr);
    EXPECT_EQ(window.game()->planetCount, 3);
    EXPECT_EQ(gridOrder(), tableOrder(3));
  }
}

// The status row names nothing of the last game: its coordinates and planet name are empty,
// and so is the map's tooltip, until the pointer moves over the new one.
TEST_F(AnotherLoadTest, TheStatusRowForgetsTheLastGamesPointer) {
  loadDemo();
  const int row = isolatedPlanet();
  ASSERT_GT(row, 0);
  pointerTo(pixelOf(row));
  ASSERT_EQ(str(label("theplanet")), " " + window.game()->planets.at(row, model::Col::PlanetName).textValue());
  ASSERT_FALSE(label("XYCoord").isEmpty());
  ASSERT_FALSE(window.universe()->toolTip().isEmpty());

  loadOther();
  EXPECT_EQ(str(label("XYCoord")), "");
  EXPECT_EQ(str(label("theplanet")), "");
  EXPECT_EQ(str(window.universe()->toolTip()), "");
  pointerTo(pixelOf(1));
  EXPECT_EQ(str(label("theplanet")), " Gamma");
}

// While a load runs, a click on the toolbar or the map, a heading of the grid, or Ctrl+L
// reaches nothing: the old game is not redrawn, selected or sorted, and no second load
// starts; the load's own question (Player Setup) still takes the user's answer.
TEST_F(AnotherLoadTest, InputWhileALoadRunsReachesNoWindow) {
  struct Case {
    const char* during;
    bool playerSetup;  // the second game's race is asked for (no settings file)
    bool borders;      // the second game's influence grid reports its progress
  };
  for (const Case& c : {Case{"Player Setup", true, false}, Case{"the influence grid", false, true}}) {
    SCOPED_TRACE(c.during);
    prompter.forget();
    loadDemo();
    ASSERT_NE(window.game(), nullptr);
    const int row = isolatedPlanet();
    ASSERT_GT(row, 0);
    const QPoint planet = pixelOf(row);
    action("mnuGrid")->trigger();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    if (c.playerSetup) fs::remove(games / "other" / "OTHER.CVI");

    std::optional<ModalStep> noSecondLoad;
    bool poked = false;
    int redraws = 0;
    bool planetsOn = true;
    int selectedX = -1;
    std::vector<int> order;
    auto poke = [&] {
      if (poked) return;
      poked = true;
      noSecondLoad.emplace("OpenFile", nullptr, ModalStep::Expect::NotShown);
      // The shortcut works in the main window once it is the active one (behind Player Setup
      // the window system keeps the dialog active).
      window.activateWindow();
      QCoreApplication::processEvents();
      const int before = window.redrawCount();
      QTest::mouseClick(button(map::kPlanets), Qt::LeftButton);
      QTest::mouseClick(window.universe(), Qt::LeftButton, {}, planet);
      pressHeading(3);
      QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
      // Nor does the item itself, should anything reach it.
      action("mnuMap")->trigger();
      redraws = window.redrawCount() - before;
      planetsOn = button(map::kPlanets)->isChecked();
      selectedX = window.universeMap().view().selectedX;
      order = gridOrder();
    };
    std::optional<ModalStep> playerSetup;
    if (c.playerSetup) {
      playerSetup.emplace("PlayerSetup", [&](QWidget& setup) {
        poke();
        auto* list = setup.findChild<QListWidget*>("PlayerList");
        ASSERT_EQ(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(setup.findChild<QPushButton*>("Assign(0)"), Qt::LeftButton);
        QTest::mouseClick(setup.findChild<QPushButton*>("OK"), Qt::LeftButton);
      });
    }
    auto* bar = window.findChild<QProgressBar*>("ProgressBar1");
    const auto progressed = QObject::connect(bar, &QProgressBar::valueChanged, [&] {
      if (c.borders) poke();
    });
    loadOther(c.borders);
    QObject::disconnect(progressed);
    playerSetup.reset();
    noSecondLoad.reset();

    EXPECT_TRUE(poked);
    EXPECT_EQ(redraws, 0);
    EXPECT_FALSE(planetsOn);
    EXPECT_EQ(selectedX, 0);
    EXPECT_EQ(order, tableOrder(128));
    ASSERT_NE(window.game(), nullptr);
    EXPECT_EQ(window.game()->planetCount, 3);
    EXPECT_EQ(window.game()->races.name(1), "Zorg");
    ASSERT_FALSE(prompter.asked().empty());
    EXPECT_EQ(prompter.asked().back().text, "Data Sucessfully loaded");
    // Afterwards the window takes clicks again.
    QTest::mouseClick(button(map::kPlanets), Qt::LeftButton);
    EXPECT_TRUE(button(map::kPlanets)->isChecked());
  }
}

}  // namespace
}  // namespace corvane

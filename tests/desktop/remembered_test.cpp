// What the desktop program keeps from one run for the next, in the user's configuration (a
// scratch folder here, see main.cpp): the recent games, the windows' places, the grid's
// columns and the layers on. A "restart" is the window closed as the user closes it and a
// new one made with the same configuration.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/load_driver.h"
#include "desktop/main_window.h"
#include "desktop/recent_games.h"
#include "dialogs/setup_dialog.h"
#include "support/demo_game.h"
#include "support/fixtures.h"
#include "support/widgets/file_set_dialog.h"
#include "support/widgets/modal_step.h"
#include "toolkit/prompter.h"
#include "views/grid_form.h"
#include "views/planet_grid.h"
#include "widgets/user_settings.h"
#include "window_fixture.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ModalStep;

QString qpath(const fs::path& p) { return QFile::decodeName(QByteArray::fromStdString(p.string())); }

// The tests keep their configuration in a scratch folder, never in the user's own.
TEST(UserConfiguration, IsNotTheUsersOwnWhileTesting) {
  const QString real = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString used = widgets::UserSettings().fileName();
  EXPECT_FALSE(used.startsWith(real + "/")) << used.toStdString();
  EXPECT_TRUE(used.endsWith("/Corvane/Corvane.conf")) << used.toStdString();
}

// ---- the list ------------------------------------------------------------------------------

TEST(RecentGamesList, TheLatestFirstEachFileOnceAtMostEight) {
  testing::TempDir dir;
  fs::create_directories(dir.path() / "games" / "sub");
  std::vector<QString> maps;
  for (int i = 0; i < 10; ++i)
    maps.push_back(qpath(dir.write("g" + std::to_string(i) + ".map", "#\tX\tY\tName\r\n")));
  const QString a = maps[0];
  const QString b = maps[1];
  fs::create_symlink(a.toStdString(), dir.path() / "games" / "link.map");
  struct Case {
    const char* what;
    QStringList before;
    QString added;
    QStringList after;
  };
  QStringList eight;
  for (int i = 2; i < 10; ++i) eight.append(maps[static_cast<size_t>(i)]);
  QStringList eightAfter = eight;
  eightAfter.prepend(a);
  eightAfter.removeLast();
  QStringList movedUp = eight;
  movedUp.move(5, 0);
  const Case cases[] = {
      {"into an empty list", {}, a, {a}},
      {"a new one goes first", {a}, b, {b, a}},
      {"one listed moves up", {a, b}, b, {b, a}},
      {"the same file through another folder",
       {a},
       qpath(dir.path() / "games" / "sub" / ".." / ".." / "g0.map"),
       {a}},
      {"the same file through a link", {b, a}, qpath(dir.path() / "games" / "link.map"), {a, b}},
      {"the ninth drops the oldest", eight, a, eightAfter},
      {"one listed among eight", eight, eight[5], movedUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(desktop::withRecentGame(c.before, c.added), c.after);
  }
}

// ---- runs of the program ----------------------------------------------------------------------

class RememberedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    games = dir.path() / "games";
    testing::writeDemoAndOtherGame(games);
    settings.configDir = (dir.path() / "config").string();
    settings.examplesDir = (games / "demo").string();
    ASSERT_TRUE(dialogs::saveHabRule(model::HabRule::Classic));
    start();
  }
  void TearDown() override {
    desktop.reset();
    window.reset();
  }

  // The program's start as desktop_module.cpp makes it, without its first "Load Data".
  void start() {
    window = std::make_unique<desktop::MainWindow>();
    window->setPrompter(&prompter);
    window->showAtStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    desktop = std::make_unique<desktop::LoadDriver>(*window, settings);
  }
  void restart() {
    ASSERT_TRUE(window->close());
    desktop.reset();
    window.reset();
    start();
  }

  void load(const char* folder, const char* map, const char* year) {
    prompter.answerYesNo(false);
    desktop->setStarsDir((games / folder).string());
    const ModalStep fileSet("OpenFile", [map, year](QWidget& d) { testing::chooseGame(d, map, year); });
    window->findChild<QAction*>("mnuMap")->trigger();
  }
  void loadDemo() { load("demo", "demo.map", "2410"); }
  void loadOther() { load("other", "OTHER.MAP", ""); }
  std::string demoMap() const { return fs::canonical(games / "demo" / "demo.map").string(); }
  std::string otherMap() const { return fs::canonical(games / "other" / "OTHER.MAP").string(); }

  // The menu as it shows when opened: its items' texts and whether each can be chosen.
  struct Shown {
    QString text;
    bool enabled;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> recentMenu() {
    QMenu* menu = window->recentGames()->menu();
    menu->popup(QPoint(0, 0));
    std::vector<Shown> shown;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) shown.push_back({a->text(), a->isEnabled()});
    menu->hide();
    return shown;
  }
  static QString item(int n, const std::string& path) {
    return QString("&%1 %2").arg(n).arg(QString::fromStdString(path));
  }

  views::GridForm* openGrid() {
    window->findChild<QAction*>("mnuGrid")->trigger();
    return window->gridForm();
  }

  testing::TempDir dir;
  fs::path games;
  load::ProgramSettings settings;
  toolkit::ScriptedPrompter prompter;
  std::unique_ptr<desktop::MainWindow> window;
  std::unique_ptr<desktop::LoadDriver> desktop;
};

TEST_F(RememberedTest, RecentGamesAfterTwoLoadsAndARestart) {
  EXPECT_EQ(recentMenu(), (std::vector<Shown>{{"Clear List", false}}));
  loadDemo();
  loadOther();
  const std::vector<Shown> twoGames{{item(1, otherMap()), true}, {item(2, demoMap()), true}, {"Clear List", true}};
  EXPECT_EQ(recentMenu(), twoGames);
  restart();
  EXPECT_EQ(window->game(), nullptr);
  EXPECT_EQ(recentMenu(), twoGames);

  // A recent game opens the file-set dialog on its map, chosen; the load goes on from there.
  recentMenu();
  QString chosen;
  {
    const ModalStep fileSet("OpenFile", [&](QWidget& d) {
      if (QListWidgetItem* current = d.findChild<QListWidget*>("File1")->currentItem()) chosen = current->text();
      testing::typeOver(d.findChild<QLineEdit*>("txtGameYear"), "2410");
      d.findChild<QPushButton*>("Command1")->click();
    });
    prompter.answerYesNo(false);
    window->findChild<QAction*>("mnuRecent(1)")->trigger();
  }
  EXPECT_EQ(chosen, "demo.map");
  ASSERT_NE(window->game(), nullptr);
  EXPECT_EQ(fs::canonical(window->game()->mapPath).string(), demoMap());
  EXPECT_EQ(recentMenu(),
            (std::vector<Shown>{{item(1, demoMap()), true}, {item(2, otherMap()), true}, {"Clear List", true}}));
}

TEST_F(RememberedTest, AMissingGameIsGreyedAndClearListEmptiesTheList) {
  loadDemo();
  loadOther();
  const std::string other = otherMap();
  const std::string demoMapWas = demoMap();
  fs::remove(games / "other" / "OTHER.MAP");
  EXPECT_EQ(recentMenu(),
            (std::vector<Shown>{{item(1, other), false}, {item(2, demoMap()), true}, {"Clear List", true}}));

  // A map gone between the menu's opening and the choice is told, and no dialog opens.
  QMenu* menu = window->recentGames()->menu();
  menu->popup(QPoint(0, 0));
  fs::rename(games / "demo" / "demo.map", games / "demo" / "demo.old");
  prompter.forget();
  {
    const ModalStep fileSet(
        "OpenFile", [](QWidget&) {}, ModalStep::Expect::NotShown);
    menu->findChild<QAction*>("mnuRecent(1)")->trigger();
  }
  menu->hide();
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].text, "The file " + demoMapWas + " does not exist");
  EXPECT_EQ(window->game()->mapPath, (games / "other" / "OTHER.MAP").string());

  recentMenu();
  window->findChild<QAction*>("mnuRecentClear")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(recentMenu(), (std::vector<Shown>{{"Clear List", false}}));
  restart();
  EXPECT_EQ(recentMenu(), (std::vector<Shown>{{"Clear List", false}}));
}

TEST_F(RememberedTest, TheMainWindowComesBackAsItWasLeft) {
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  // Left at a size and place of its own.
  window->showNormal();
  const QRect normal(free.left() + 40, free.top() + 50, free.width() / 2, free.height() / 2);
  window->setGeometry(normal);
  restart();
  EXPECT_FALSE(window->isMaximized());
  EXPECT_EQ(window->geometry(), normal);

  // Left maximised: maximised again, and restored it goes back to the same place.
  window->showMaximized();
  restart();
  EXPECT_TRUE(window->isMaximized());
  window->showNormal();
  // The window system tells the new geometry through the event queue.
  QCoreApplication::processEvents();
  EXPECT_EQ(window->geometry(), normal);
}

TEST_F(RememberedTest, AWindowLeftOffEveryScreenComesBackOntoThePrimaryOne) {
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  window->showNormal();
  window->setGeometry(free.right() + 3000, free.bottom() + 2000, free.width() / 2, free.height() / 2);
  QCoreApplication::processEvents();
  ASSERT_FALSE(free.intersects(window->geometry()));
  restart();
  EXPECT_TRUE(free.intersects(window->geometry())) << window->geometry().x() << "," << window->geometry().y();
  EXPECT_TRUE(free.contains(window->geometry().center()));
}

TEST_F(RememberedTest, TheGridsColumnsSortAndPlaceComeBackAtItsFirstOpening) {
  loadDemo();
  views::GridForm* grid = openGrid();
  ASSERT_NE(grid, nullptr);
  QHeaderView* heading = grid->view()->horizontalHeader();
  grid->toggleColumn(3);
  heading->resizeSection(5, 177);
  heading->moveSection(heading->visualIndex(7), 2);
  // A left press on the middle of "Population"'s heading sorts by it.
  QTest::mouseClick(
      heading->viewport(), Qt::LeftButton, {},
      QPoint(heading->sectionViewportPosition(7) + heading->sectionSize(7) / 2, heading->height() / 2));
  std::vector<int> sorted;
  for (int r = 0; r < grid->model()->rowCount(); ++r) sorted.push_back(grid->model()->planetRow(r));
  ASSERT_NE(sorted.front(), 1);
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  grid->showNormal();
  const QRect place(free.left() + 30, free.top() + 60, free.width() / 2, free.height() / 2);
  grid->setGeometry(place);
  const views::GridLayout left = grid->columnLayout();

  restart();
  loadDemo();
  grid = openGrid();
  heading = grid->view()->horizontalHeader();
  EXPECT_EQ(grid->columnLayout(), left);
  EXPECT_EQ(grid->columnWidth(3), 0);
  EXPECT_EQ(grid->columnWidth(5), 177);
  EXPECT_EQ(heading->visualIndex(7), 2);
  EXPECT_EQ(grid->currentColumn(), 7);
  std::vector<int> order;
  for (int r = 0; r < grid->model()->rowCount(); ++r) order.push_back(grid->model()->planetRow(r));
  EXPECT_EQ(order, sorted);
  EXPECT_FALSE(grid->isMaximized());
  EXPECT_EQ(grid->geometry(), place);

  // Within the run a new opening builds everything afresh, as it always has.
  grid = openGrid();
  EXPECT_GT(grid->columnWidth(3), 0);
  EXPECT_EQ(heading->visualIndex(7), 7);
  EXPECT_EQ(grid->model()->planetRow(0), 1);
  EXPECT_TRUE(grid->isMaximized());
}

TEST_F(RememberedTest, TheLayersOnAtTheExitComeBackAfterTheFirstLoad) {
  loadDemo();
  QTest::mouseClick(window->findChild<QToolButton*>("OvButt(2)"), Qt::LeftButton);
  window->findChild<QAction*>("mnuIron")->trigger();
  ASSERT_TRUE(window->universeMap().switches().on[map::kPlanets]);
  ASSERT_TRUE(window->universeMap().switches().on[map::kIron]);

  restart();
  // Not before a load: the program starts as it always has.
  EXPECT_EQ(window->universeMap().switches(), map::MapSwitches{});
  loadDemo();
  const map::MapSwitches& on = window->universeMap().switches();
  for (int i = 0; i < map::kSwitchCount; ++i)
    EXPECT_EQ(on.on[static_cast<size_t>(i)], i == map::kPlanets || i == map::kIron) << i;
  EXPECT_TRUE(window->findChild<QToolButton*>("OvButt(2)")->isChecked());
  EXPECT_TRUE(window->findChild<QAction*>("mnuIron")->isChecked());
  EXPECT_GE(window->redrawCount(), 1);

  // The run's later loads set the switches as a load does.
  loadOther();
  EXPECT_FALSE(window->universeMap().switches().on[map::kPlanets]);
}

TEST_F(RememberedTest, ALayerTheGameCannotDrawStaysOff) {
  // Borders need a load that computed them; this one does not.
  widgets::UserSettings().setValue("Layers", QStringList{"borders", "planets", "no-such-layer"});
  loadDemo();
  EXPECT_FALSE(window->universeMap().switches().on[map::kBorders]);
  EXPECT_TRUE(window->universeMap().switches().on[map::kPlanets]);
}

}  // namespace
}  // namespace corvane

// The game's history in the desktop program: every load keeps its year, a history that cannot
// take it never stops the load, and the year control (its slider, Page Up and Page Down)
// shows any kept year again in every view.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "desktop/load_driver.h"
#include "desktop/map_widget.h"
#include "desktop/year_control.h"
#include "dialogs/open_file_dialog.h"
#include "dialogs/setup_dialog.h"
#include "gamegen/game_series.h"
#include "history/history.h"
#include "interaction/hit_test.h"
#include "interaction/planet_details.h"
#include "load/history_year.h"
#include "support/fixtures.h"
#include "support/widgets/file_set_dialog.h"
#include "support/widgets/modal_step.h"
#include "toolkit/prompter.h"
#include "views/changes_form.h"
#include "views/empire_stat_dialog.h"
#include "views/fleet_grid_form.h"
#include "views/grid_form.h"
#include "views/grid_layout.h"
#include "views/planet_grid.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Asked = toolkit::ScriptedPrompter::Asked;
using history::History;

class YearHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    games = dir.path() / "games";
    fs::create_directories(games / "demo");
    testing::copyDemo(games / "demo");
    // The cases start from a game with no history; the demo's own years are tested apart.
    fs::remove(games / "demo" / "demo.CVH");
    settings.configDir = (dir.path() / "config").string();
    settings.examplesDir = (games / "demo").string();
    window.setPrompter(&prompter);
    window.resize(1200, 800);
    ASSERT_TRUE(dialogs::saveHabRule(model::HabRule::Classic));
  }

  // "Load Data" of `map` in `folder` for the game year `year`, the borders question answered.
  void load(desktop::LoadDriver& desktop, const fs::path& folder, const QString& map, const QString& year,
            bool borders) {
    prompter.answerYesNo(borders);
    desktop.setStarsDir(folder.string());
    const testing::ModalStep fileSet("OpenFile", [&](QWidget& d) { testing::chooseGame(d, map, year); });
    desktop.loadData();
  }
  void loadDemo(desktop::LoadDriver& desktop) { load(desktop, games / "demo", "demo.map", "2410", false); }

  std::vector<Asked> asked(Asked::Kind kind) const {
    std::vector<Asked> out;
    for (const Asked& a : prompter.asked())
      if (a.kind == kind) out.push_back(a);
    return out;
  }
  std::string caption() const { return window.windowTitle().toStdString(); }
  std::string yearNumber() { return window.findChild<QLabel*>("lblYear")->text().toStdString(); }
  QToolButton* button(int i) { return window.findChild<QToolButton*>(QString("OvButt(%1)").arg(i)); }
  std::string demoHistory() const { return (games / "demo" / "demo.CVH").string(); }

  testing::TempDir dir;
  fs::path games;
  load::ProgramSettings settings;
  toolkit::ScriptedPrompter prompter;
  desktop::MainWindow window;
};

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<int> keptYears(const std::string& path) {
  std::vector<int> years;
  for (const history::YearSummary& y : History::openForReading(path).years()) years.push_back(y.gameYear);
  return years;
}

TEST_F(YearHistoryTest, ALoadKeepsItsYearAndOneYearLeavesNothingToStepTo) {
  desktop::LoadDriver desktop(window, settings);
  window.show();
  loadDemo(desktop);
  ASSERT_NE(window.game(), nullptr);
  EXPECT_EQ(asked(Asked::Kind::Message).back().text, "Data Sucessfully loaded");
  EXPECT_EQ(keptYears(demoHistory()), std::vector<int>{2410});
  const auto recorded = History::openForReading(demoHistory()).years();

  // The same year loaded again is the same record; the control has still one year only.
  loadDemo(desktop);
  EXPECT_EQ(asked(Asked::Kind::Message).back().text, "Data Sucessfully loaded");
  EXPECT_EQ(History::openForReading(demoHistory()).years(), recorded);
  auto* control = window.findChild<desktop::YearControl*>("YearControl");
  EXPECT_FALSE(control->isEnabled());
  EXPECT_EQ(yearNumber(), "2410");
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();
  const std::string before = caption();
  QTest::keyClick(&window, Qt::Key_PageUp);
  QTest::keyClick(&window, Qt::Key_PageDown);
  EXPECT_EQ(caption(), before);
}

// A map looked at in the file-set dialog has its history opened ahead for the load to come,
// when it has one: a game without a history gets none until a load keeps a year.
TEST_F(YearHistoryTest, AMapLookedAtMakesNoHistory) {
  {
    desktop::LoadDriver looking(window, settings);
    looking.setStarsDir((games / "demo").string());
    const testing::ModalStep fileSet("OpenFile", [&](QWidget& d) {
      testing::chooseMap(d, "demo.map");
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    looking.loadData();
  }  // what it started ahead is done once it is gone
  EXPECT_EQ(window.game(), nullptr);
  EXPECT_FALSE(fs::exists(demoHistory()));

  desktop::LoadDriver desktop(window, settings);
  desktop.setStarsDir((games / "demo").string());

  // With the demo's own years there, the load that follows keeps its year beside them.
  fs::copy_file(testing::repoPath("examples/demo/demo.CVH"), demoHistory());
  const std::string before = testing::readAll(demoHistory());
  {
    const testing::ModalStep again("OpenFile", [&](QWidget& d) {
      testing::chooseMap(d, "demo.map");
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    desktop.loadData();
  }
  EXPECT_EQ(testing::readAll(demoHistory()), before);  // opened ahead, written by no look
  loadDemo(desktop);
  ASSERT_NE(window.game(), nullptr);
  EXPECT_EQ(keptYears(demoHistory()).size(), 10u);
}

// The demo comes with the nine years before the one it shows: its first load keeps 2410
// beside them, and the year before is a key press away.
TEST_F(YearHistoryTest, TheDemoStepsThroughItsTenYearsAtOnce) {
  fs::copy_file(testing::repoPath("examples/demo/demo.CVH"), demoHistory());
  desktop::LoadDriver desktop(window, settings);
  window.show();
  loadDemo(desktop);
  ASSERT_NE(window.game(), nullptr);
  EXPECT_EQ(keptYears(demoHistory()),
            (std::vector<int>{2401, 2402, 2403, 2404, 2405, 2406, 2407, 2408, 2409, 2410}));
  auto* control = window.findChild<desktop::YearControl*>("YearControl");
  EXPECT_TRUE(control->isEnabled());
  // The file-set dialog was the active window last: the shortcuts work once the window is.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();
  QTest::keyClick(&window, Qt::Key_PageUp);
  EXPECT_EQ(yearNumber(), "2409");
  EXPECT_NE(caption().find("2409"), std::string::npos) << caption();
  EXPECT_EQ(window.game()->gameYear, 2409);
}

// A history that cannot take the year: the game is shown all the same and the one message
// after the load says why the year was not kept. A file the program cannot make sense of is
// set aside for a new history only when the user agrees; otherwise it stays as it was.
TEST_F(YearHistoryTest, AHistoryThatCannotTakeTheYearNeverStopsTheLoad) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path, const std::string& map)> make;
    bool askedToSetAside;
    bool yes;          // the answer to that question
    const char* says;  // in the load's warning, when the year is not kept
  };
  const auto textFile = [](const std::string& path, const std::string&) {
    writeAll(path, "Planet Name\tOwner\r\nAlpha\tMe\r\n");
  };
  const auto damaged = [](const std::string& path, const std::string& map) {
    History::openForWriting(path, testing::readAll(map));
    fs::resize_file(path, 100);
  };
  const Case cases[] = {
      {"a read-only history",
       [](const std::string& path, const std::string& map) {
         History::openForWriting(path, testing::readAll(map));
         fs::permissions(path, fs::perms(0444));
       },
       false, false, "read-only"},
      {"not a history, kept", textFile, true, false, "not an SQLite database"},
      {"not a history, set aside", textFile, true, true, nullptr},
      {"a damaged history, kept", damaged, true, false, "damaged"},
      {"a damaged history, set aside", damaged, true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(games / "demo");
    fs::create_directories(games / "demo");
    testing::copyDemo(games / "demo");
    const std::string path = demoHistory();
    c.make(path, (games / "demo" / "demo.map").string());
    const std::string bytes = testing::readAll(path);
    prompter.forget();
    desktop::MainWindow shown;
    shown.setPrompter(&prompter);
    desktop::LoadDriver desktop(shown, settings);
    prompter.answerYesNo(false);  // no borders
    if (c.askedToSetAside) prompter.answerYesNo(c.yes);
    desktop.setStarsDir((games / "demo").string());
    {
      const testing::ModalStep fileSet("OpenFile",
                                       [&](QWidget& d) { testing::chooseGame(d, "demo.map", "2410"); });
      desktop.loadData();
    }
    ASSERT_NE(shown.game(), nullptr);
    EXPECT_EQ(shown.game()->planetCount, 128);
    const std::vector<Asked> questions = asked(Asked::Kind::YesNo);
    ASSERT_EQ(questions.size(), c.askedToSetAside ? 2u : 1u);
    if (c.askedToSetAside) {
      EXPECT_NE(questions.back().text.find(path), std::string::npos) << questions.back().text;
    }
    const std::vector<Asked> messages = asked(Asked::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    if (c.yes) {
      EXPECT_EQ(messages[0].text, "Data Sucessfully loaded");
      EXPECT_EQ(testing::readAll(path + ".damaged"), bytes);
      EXPECT_EQ(keptYears(path), std::vector<int>{2410});
    } else {
      EXPECT_EQ(messages[0].title, "Load Data");
      EXPECT_NE(messages[0].text.find("the year 2410 was not kept in the game's history"), std::string::npos)
          << messages[0].text;
      EXPECT_NE(messages[0].text.find(c.says), std::string::npos) << messages[0].text;
      EXPECT_EQ(testing::readAll(path), bytes);
      EXPECT_FALSE(fs::exists(path + ".damaged"));
    }
  }
}

// A game of four players over three years, each year's exports loaded in turn into one
// folder as the game overwrites them, then shown again from the history.
class SteppingTest : public YearHistoryTest {
 protected:
  void SetUp() override {
    YearHistoryTest::SetUp();
    gamegen::GameSpec plan;
    plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
    plan.outBase = (dir.path() / "series" / "game").string();
    plan.players = 4;
    gamegen::SeriesSpec series;
    series.years = 3;
    folders = gamegen::writeSeries(plan, series);
    fs::create_directories(games / "game");
  }
  // The year's exports copied over the last ones and loaded, with borders.
  void loadYear(desktop::LoadDriver& desktop, size_t k) {
    for (const auto& e : fs::directory_iterator(folders[k]))
      fs::copy_file(e.path(), games / "game" / e.path().filename(), fs::copy_options::overwrite_existing);
    load(desktop, games / "game", "game.map", QString::number(2401 + k), true);
  }
  QPoint pixelOf(int row) {
    const model::Game& g = *window.game();
    const map::ViewState& v = window.universeMap().view();
    const double k = window.universe()->pixelsPerUnit();
    return QPoint(
        static_cast<int>(std::floor((g.planets.num(row, model::Col::PosX) - v.window.x0) * v.drawScale * k)),
        static_cast<int>(std::floor((g.planets.num(row, model::Col::PosY) - v.window.y0) * v.drawScale * k)));
  }
  // A planet alone under the pointer whose population is not the same in every year.
  int changingPlanet(const std::vector<model::Game>& years) {
    const model::Game& g = *window.game();
    for (int row = 1; row <= g.planetCount; ++row) {
      const QPointF u = window.universe()->toUnits(QPointF(pixelOf(row)));
      if (interaction::planetsAt(g, window.universeMap().view(), u.x(), u.y()) != std::vector<int>{row}) continue;
      const auto population = [row](const model::Game& y) {
        return y.planets.at(row, model::Col::Population).textValue();
      };
      if (population(years[0]) != population(years[1]) && population(years[1]) != population(years[2])) return row;
    }
    return 0;
  }
  // What the grid shows of planet `row`, every column.
  std::vector<std::string> gridRowOf(int row) {
    views::PlanetGridModel* m = window.gridForm()->model();
    std::vector<std::string> cells;
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->planetRow(r) == row)
        for (int c = 0; c < m->columnCount(); ++c) cells.push_back(m->text(r, c).toStdString());
    return cells;
  }
  std::string label(const char* name) { return window.findChild<QLabel*>(name)->text().toStdString(); }

  std::vector<std::string> folders;
};

TEST_F(SteppingTest, TheYearControlShowsEveryKeptYearAgainInEveryView) {
  desktop::LoadDriver desktop(window, settings);
  window.show();
  auto* control = window.findChild<desktop::YearControl*>("YearControl");
  auto* slider = window.findChild<QSlider*>("sldYear");
  std::vector<model::Game> fromFiles;
  std::vector<QImage> pictures;
  std::vector<std::string> captions;
  for (size_t k = 0; k < folders.size(); ++k) {
    loadYear(desktop, k);
    ASSERT_NE(window.game(), nullptr);
    ASSERT_EQ(window.game()->gameYear, 2401 + static_cast<int>(k));
    EXPECT_EQ(control->isEnabled(), k >= 1) << k;
    EXPECT_EQ(yearNumber(), std::to_string(2401 + k));
    fromFiles.push_back(*window.game());
    captions.push_back(caption());
    QTest::mouseClick(button(map::kOwned), Qt::LeftButton);
    pictures.push_back(window.universeMap().canvas().image());
  }
  ASSERT_EQ(asked(Asked::Kind::Message).back().text, "Data Sucessfully loaded");
  ASSERT_NE(pictures[1], pictures[2]);
  const auto recorded = History::openForReading((games / "game" / "game.CVH").string()).years();
  ASSERT_EQ(recorded.size(), 3u);

  // A planet chosen on the map, the grid open, and a layer of the Overlays menu on.
  const int row = changingPlanet(fromFiles);
  ASSERT_GT(row, 0);
  QTest::mouseClick(window.universe(), Qt::LeftButton, {}, pixelOf(row));
  ASSERT_EQ(label("Population"), interaction::showPlanetDetails(fromFiles[2], row).Population);
  window.findChild<QAction*>("mnuGrid")->trigger();
  const std::vector<std::string> gridLast = gridRowOf(row);
  const std::string populationLast = label("Population");
  // The file-set dialog was the active window last: the window's shortcuts work once the
  // main window has taken over.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();
  prompter.forget();

  struct Step {
    std::function<void()> press;
    size_t shows;  // the year's index
  };
  const auto key = [this](Qt::Key k) { return [this, k] { QTest::keyClick(&window, k); }; };
  const Step steps[] = {
      {key(Qt::Key_PageUp), 1},
      {key(Qt::Key_PageUp), 0},
      {key(Qt::Key_PageUp), 0},  // no year before the first
      {key(Qt::Key_PageDown), 1},
      {[&] { QTest::keyClick(slider, Qt::Key_Right); }, 2},  // the slider with the keyboard
      {key(Qt::Key_PageDown), 2},                            // none after the last
      {[&] { QTest::keyClick(slider, Qt::Key_Home); }, 0},
  };
  for (const Step& s : steps) {
    s.press();
    for (const Asked& a : prompter.asked()) ADD_FAILURE() << a.text;
    const int year = 2401 + static_cast<int>(s.shows);
    SCOPED_TRACE(year);
    ASSERT_NE(window.game(), nullptr);
    EXPECT_EQ(window.game()->gameYear, year);
    EXPECT_EQ(caption(), captions[s.shows]);
    EXPECT_EQ(yearNumber(), std::to_string(year));
    EXPECT_EQ(slider->value(), static_cast<int>(s.shows));
    // The map as that year's files drew it, the layer still on and the borders as loaded.
    EXPECT_TRUE(button(map::kOwned)->isChecked());
    EXPECT_TRUE(window.game()->withBorders());
    EXPECT_EQ(window.universeMap().canvas().image(), pictures[s.shows]);
    EXPECT_EQ(window.game()->planets, fromFiles[s.shows].planets);
    // The details and the grid follow the planet chosen.
    EXPECT_EQ(label("Population"), interaction::showPlanetDetails(fromFiles[s.shows], row).Population);
    if (s.shows == 2) {
      EXPECT_EQ(gridRowOf(row), gridLast);
      EXPECT_EQ(label("Population"), populationLast);
    } else {
      EXPECT_NE(gridRowOf(row), gridLast);
    }
  }
  // Stepping asks nothing, tells nothing and keeps nothing again.
  EXPECT_TRUE(prompter.asked().empty());
  EXPECT_EQ(History::openForReading((games / "game" / "game.CVH").string()).years(), recorded);

  // A year that cannot be loaded says so, and the year shown stays.
  writeAll((games / "game" / "game.map").string(),
           testing::readAll((games / "game" / "game.map").string()) + "\r\n");
  QTest::keyClick(&window, Qt::Key_PageDown);
  EXPECT_EQ(window.game()->gameYear, 2401);
  EXPECT_EQ(yearNumber(), "2401");
  EXPECT_EQ(slider->value(), 0);
  ASSERT_EQ(asked(Asked::Kind::Message).size(), 1u);
  EXPECT_NE(asked(Asked::Kind::Message)[0].text.find("The year 2402 could not be shown"), std::string::npos)
      << asked(Asked::Kind::Message)[0].text;
}

// A history may hold years loaded from the old-style report: such a year has no advanced data,
// and the layers that need it go off while it is shown.
TEST_F(SteppingTest, AnOldStyleYearSwitchesOffWhatItHasNoDataFor) {
  gamegen::GameSpec plan;
  plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
  plan.outBase = (dir.path() / "old" / "game").string();
  plan.players = 4;
  gamegen::SeriesSpec series;
  series.years = 1;
  series.oldStyle = true;
  folders[0] = gamegen::writeSeries(plan, series).at(0);

  // The file-set dialog lists a folder's reports once; each year is chosen afresh in a new one.
  std::optional<desktop::LoadDriver> desktop;
  window.show();
  for (size_t k = 0; k < folders.size(); ++k) {
    desktop.emplace(window, settings);
    // The old-style report names its owners: Player Setup places them, one after another.
    std::optional<testing::ModalStep> playerSetup;
    if (k == 0)
      playerSetup.emplace("PlayerSetup", [](QWidget& w) {
        auto* list = w.findChild<QListWidget*>("PlayerList");
        for (int c = 0; list->count() > 0 && c < model::kMaxPlayers; ++c) {
          QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
          QTest::mouseClick(w.findChild<QPushButton*>(QString("Assign(%1)").arg(c)), Qt::LeftButton);
        }
        QTest::mouseClick(w.findChild<QPushButton*>("OK"), Qt::LeftButton);
      });
    loadYear(*desktop, k);
    ASSERT_EQ(window.game()->advanced(), k > 0) << k;
  }
  QAction* terra = window.findChild<QAction*>("mnuTerra");
  ASSERT_TRUE(terra->isEnabled());
  terra->trigger();
  ASSERT_TRUE(terra->isChecked());
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();
  prompter.forget();

  // The names are placed as they were placed then: no Player Setup again.
  const testing::ModalStep noPlayerSetup("PlayerSetup", nullptr, testing::ModalStep::Expect::NotShown);
  struct Step {
    Qt::Key key;
    int year;
    bool terraOn, terraOffered;
  };
  for (const Step& s : {Step{Qt::Key_PageUp, 2402, true, true}, Step{Qt::Key_PageUp, 2401, false, false},
                        Step{Qt::Key_PageDown, 2402, false, true}}) {
    QTest::keyClick(&window, s.key);
    SCOPED_TRACE(s.year);
    ASSERT_EQ(window.game()->gameYear, s.year);
    EXPECT_EQ(window.game()->advanced(), s.year != 2401);
    EXPECT_EQ(terra->isChecked(), s.terraOn);
    EXPECT_EQ(window.universeMap().switches().on[map::kTerra], s.terraOn);
    EXPECT_EQ(terra->isEnabled(), s.terraOffered);
  }
  EXPECT_TRUE(prompter.asked().empty());
}

// What the user knows of the races and has not saved yet is the game's as it stands,
// whichever year shows it: here an immunity ticked in the empire statistics.
TEST_F(SteppingTest, RaceDataNotSavedYetStaysWhenStepping) {
  desktop::LoadDriver desktop(window, settings);
  window.show();
  for (size_t k = 0; k < folders.size(); ++k) loadYear(desktop, k);
  const int race = window.game()->myRace;
  ASSERT_EQ(window.game()->races.num(model::Attr::GravImmune, race), 0);
  {
    window.findChild<QAction*>("mnuGrid2")->trigger();
    QWidget* d = window.empireStatistics();
    ASSERT_NE(d, nullptr);
    d->findChild<QCheckBox*>("ImmuneMark(0)")->click();
    d->findChild<QPushButton*>("OK")->click();
  }
  ASSERT_EQ(window.game()->races.num(model::Attr::GravImmune, race), 1);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();
  QTest::keyClick(&window, Qt::Key_PageUp);
  ASSERT_EQ(window.game()->gameYear, 2402);
  EXPECT_EQ(window.game()->races.num(model::Attr::GravImmune, race), 1);
}

// The statistics left open beside the map while another year is shown show that year: its
// race table, the race on show staying, and edits made in it go on into the year's table.
TEST_F(SteppingTest, TheStatisticsOpenFollowTheYearShown) {
  desktop::LoadDriver desktop(window, settings);
  window.show();
  for (size_t k = 0; k < folders.size(); ++k) loadYear(desktop, k);
  window.findChild<QAction*>("mnuGrid2")->trigger();
  views::EmpireStatDialog* statistics = window.empireStatistics();
  ASSERT_NE(statistics, nullptr);
  const QString race = statistics->findChild<QComboBox*>("Combo1")->currentText();
  ASSERT_FALSE(race.isEmpty());
  const auto planets = [&] { return statistics->findChild<QLabel*>("ShowData(3)")->text().toStdString(); };
  const int own = window.game()->myRace;
  ASSERT_EQ(planets(), window.game()->races.at(model::Attr::TotalPlanets, own).textValue());

  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();
  QTest::keyClick(&window, Qt::Key_PageUp);
  ASSERT_EQ(window.game()->gameYear, 2402);
  ASSERT_EQ(window.empireStatistics(), statistics);
  EXPECT_TRUE(statistics->isVisible());
  EXPECT_EQ(&statistics->game(), window.game());
  EXPECT_EQ(statistics->findChild<QComboBox*>("Combo1")->currentText(), race);
  EXPECT_EQ(planets(), window.game()->races.at(model::Attr::TotalPlanets, own).textValue());
  statistics->findChild<QCheckBox*>("ImmuneMark(0)")->click();
  EXPECT_EQ(window.game()->races.num(model::Attr::GravImmune, own), 1);
}

// The grids left open beside the map keep the sort the user chose while the years go by: it
// is the same game seen a year earlier.
TEST_F(SteppingTest, TheOpenGridsKeepTheirSortFromYearToYear) {
  desktop::LoadDriver desktop(window, settings);
  window.show();
  for (size_t k = 0; k < folders.size(); ++k) loadYear(desktop, k);
  auto pressHeading = [](QTableView* view, int column, Qt::MouseButton button) {
    QHeaderView* h = view->horizontalHeader();
    QTest::mouseClick(h->viewport(), button, {},
                      QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
  };
  window.findChild<QAction*>("mnuGrid")->trigger();
  views::GridForm* grid = window.gridForm();
  ASSERT_NE(grid, nullptr);
  pressHeading(grid->view(), 3, Qt::RightButton);  // descending
  const views::GridLayout sorted = grid->columnLayout();
  ASSERT_FALSE(sorted.sortHeading.isEmpty());
  int sortedColumn = -1;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->headingText(c) == sorted.sortHeading) sortedColumn = c;
  ASSERT_GE(sortedColumn, 0);
  window.findChild<QAction*>("mnuFleetGrid")->trigger();
  views::FleetGridForm* fleets = window.fleetGridForm();
  ASSERT_NE(fleets, nullptr);
  ASSERT_GT(fleets->model()->rowCount(), 1);
  pressHeading(fleets->view(), 1, Qt::LeftButton);  // by fleet name
  window.findChild<QAction*>("mnuChangeList")->trigger();
  views::ChangesForm* changes = window.changesForm();
  ASSERT_NE(changes, nullptr);
  ASSERT_GT(changes->model()->rowCount(), 1);
  pressHeading(changes->view(), 0, Qt::RightButton);  // by planet name, Z to A
  const auto changedPlanets = [&] {
    std::vector<QString> names;
    for (int r = 0; r < changes->model()->rowCount(); ++r) names.push_back(changes->model()->text(r, 0));
    return names;
  };
  const auto fleetNames = [&] {
    std::vector<QString> names;
    for (int r = 0; r < fleets->model()->rowCount(); ++r) names.push_back(fleets->model()->text(r, 1));
    return names;
  };
  const auto planetOrder = [&] {
    std::vector<int> rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r) rows.push_back(grid->model()->planetRow(r));
    return rows;
  };

  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();
  QTest::keyClick(&window, Qt::Key_PageUp);
  ASSERT_EQ(window.game()->gameYear, 2402);
  EXPECT_EQ(grid->columnLayout(), sorted);
  // Sorted again as chosen, the rows stand as they are.
  const std::vector<int> shown = planetOrder();
  grid->model()->sortByColumn(sortedColumn, false);
  EXPECT_EQ(planetOrder(), shown);
  const std::vector<QString> names = fleetNames();
  fleets->model()->sortByColumn(1, true);
  EXPECT_EQ(fleetNames(), names);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  }));
  ASSERT_EQ(changes->yearB(), 2402);
  const std::vector<QString> changed = changedPlanets();
  ASSERT_GT(changed.size(), 1u);
  changes->model()->sortByColumn(0, false);
  EXPECT_EQ(changedPlanets(), changed);
  EXPECT_NE(changed.front(), changed.back());
}

// Years imported while a game is shown: the control offers them once told, and a year the
// history has had replaced since the step before loaded it ahead is shown as the history now
// holds it.
TEST_F(SteppingTest, ImportedYearsAreOfferedAndShownAsTheHistoryHoldsThem) {
  desktop::LoadDriver desktop(window, settings);
  window.show();
  std::vector<model::Game> fromFiles;
  for (size_t k = 0; k < folders.size(); ++k) {
    loadYear(desktop, k);
    fromFiles.push_back(*window.game());
  }
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();
  QTest::keyClick(&window, Qt::Key_PageUp);
  ASSERT_EQ(window.game()->gameYear, 2402);

  // Year 2401 kept again, with the reports of 2403.
  const std::string mapPath = (games / "game" / "game.map").string();
  {
    History kept = History::openForWriting(history::historyPath(mapPath), testing::readAll(mapPath));
    history::YearRecord year = *kept.year(2403);
    year.gameYear = 2401;
    ASSERT_EQ(kept.record(year), history::RecordOutcome::Replaced);
    year.gameYear = 2404;  // and a year added
    ASSERT_EQ(kept.record(year), history::RecordOutcome::Added);
  }
  // What an import tells the window once it has kept years: the control offers them all.
  window.historyChanged();
  auto* slider = window.findChild<QSlider*>("sldYear");
  EXPECT_EQ(slider->maximum(), 3);
  EXPECT_EQ(slider->value(), 1);
  const History kept = History::openForReading(history::historyPath(mapPath));
  load::KeptYearLoad now = load::keptYearLoad(mapPath, kept, 2401, 100, true);
  load::LoadOptions options;
  options.resolver = &now.resolver;
  const model::Game expected = load::loadGame(now.request, options);
  ASSERT_NE(expected.planets, fromFiles[0].planets);

  QTest::keyClick(&window, Qt::Key_PageUp);
  ASSERT_EQ(window.game()->gameYear, 2401);
  EXPECT_EQ(window.game()->planets, expected.planets);
}

// A history that can no longer be written keeps the year of no load, but its years are still
// offered and shown.
TEST_F(SteppingTest, AReadOnlyHistoryIsSteppedThroughAllTheSame) {
  std::vector<model::Game> fromFiles;
  {
    desktop::LoadDriver desktop(window, settings);
    window.show();
    for (size_t k = 0; k < folders.size(); ++k) {
      loadYear(desktop, k);
      fromFiles.push_back(*window.game());
    }
  }
  const std::string path = (games / "game" / "game.CVH").string();
  fs::permissions(path, fs::perms(0444));
  prompter.forget();
  desktop::LoadDriver desktop(window, settings);
  loadYear(desktop, 2);
  const std::vector<Asked> messages = asked(Asked::Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("the year 2403 was not kept in the game's history"), std::string::npos)
      << messages[0].text;

  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();
  prompter.forget();
  for (const int year : {2402, 2401}) {
    QTest::keyClick(&window, Qt::Key_PageUp);
    ASSERT_EQ(window.game()->gameYear, year);
    EXPECT_EQ(window.game()->planets, fromFiles[static_cast<size_t>(year - 2401)].planets);
  }
  EXPECT_TRUE(prompter.asked().empty());
}

}  // namespace
}  // namespace corvane

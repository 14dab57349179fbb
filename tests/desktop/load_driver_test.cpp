// The desktop program as a person uses it: start, choose a game in the file-set dialog, load
// it, see the window follow; a load that fails keeps the game shown before.
#include "desktop/load_driver.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <QImage>
#include <QLabel>

#include "analysis/habitability.h"
#include "desktop/map_widget.h"
#include "dialogs/open_file_dialog.h"
#include "dialogs/setup_dialog.h"
#include "raster/qt_text.h"
#include "support/fixtures.h"
#include "support/widgets/file_set_dialog.h"
#include "support/widgets/modal_step.h"
#include "tables/grid_table.h"
#include "toolkit/prompter.h"
#include "views/grid_form.h"
#include "views/planet_grid.h"

namespace corvane {
using analysis::calcHabValue;
using model::Col;
using model::HabRule;
namespace {

namespace fs = std::filesystem;
using Asked = toolkit::ScriptedPrompter::Asked;

class LoadDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    games = dir.path() / "games";
    fs::create_directories(games / "demo");
    testing::copyDemo(games / "demo");
    settings.configDir = (dir.path() / "config").string();
    settings.examplesDir = (games / "demo").string();
    window.setPrompter(&prompter);
    window.resize(1200, 800);
    // Every test starts from the classic formula kept in the (scratch) user configuration.
    ASSERT_TRUE(dialogs::saveHabRule(HabRule::Classic));
  }

  // Runs `step` on the file-set dialog once it is shown modally; the dialog is cancelled if
  // the step leaves it open.
  [[nodiscard]] static testing::ModalStep whenFileSetShows(std::function<void(dialogs::OpenFileDialog&)> step) {
    return testing::ModalStep("OpenFile", [step](QWidget& w) { step(static_cast<dialogs::OpenFileDialog&>(w)); });
  }
  // Loads the demo through the dialog, with or without borders.
  void loadDemo(desktop::LoadDriver& desktop, bool borders) {
    prompter.answerYesNo(borders);
    desktop.setStarsDir((games / "demo").string());
    const auto fileSet =
        whenFileSetShows([](dialogs::OpenFileDialog& d) { testing::chooseGame(d, "demo.map", "2410"); });
    desktop.loadData();
  }
  std::vector<Asked> messages() const {
    std::vector<Asked> out;
    for (const Asked& a : prompter.asked())
      if (a.kind == Asked::Kind::Message) out.push_back(a);
    return out;
  }
  QToolButton* button(int i) { return window.findChild<QToolButton*>(QString("OvButt(%1)").arg(i)); }
  QAction* action(const char* name) { return window.findChild<QAction*>(name); }
  // Tools > Options, the hab rule chosen by a click on its option button, then OK.
  void chooseHabRule(const char* optionButton) {
    const testing::ModalStep setup("Setup", [optionButton](QWidget& w) {
      w.findChild<QRadioButton*>(optionButton)->click();
      w.findChild<QPushButton*>("butOK")->click();
    });
    action("mnuOptions")->trigger();
  }

  testing::TempDir dir;
  fs::path games;
  load::ProgramSettings settings;
  toolkit::ScriptedPrompter prompter;
  desktop::MainWindow window;
};

TEST_F(LoadDriverTest, LoadsTheChosenGame) {
  desktop::LoadDriver desktop(window, settings);
  EXPECT_TRUE(action("mnuMap")->isEnabled());
  loadDemo(desktop, true);
  ASSERT_NE(window.game(), nullptr);
  EXPECT_EQ(window.game()->planetCount, 128);
  EXPECT_EQ(window.game()->loadMode, (model::LoadMode{model::DataMode::Advanced, true}));
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back().text, "Data Sucessfully loaded");
  EXPECT_EQ(messages().back().title, "Processed");
  EXPECT_TRUE(button(4)->isEnabled());
  EXPECT_TRUE(action("mnuTerra")->isEnabled());
  EXPECT_EQ(window.windowTitle().toStdString(),
            "Corvane for Stars!   Version " CORVANE_VERSION_TEXT "  { demo.map  Year: 2410 }");
}

TEST_F(LoadDriverTest, LoadingTheSameGameTwiceGivesTheSameTables) {
  desktop::LoadDriver desktop(window, settings);
  loadDemo(desktop, false);
  ASSERT_NE(window.game(), nullptr);
  const model::Game first = *window.game();
  loadDemo(desktop, false);
  EXPECT_EQ(window.game()->planets, first.planets);
  EXPECT_EQ(window.game()->races, first.races);
  EXPECT_FALSE(button(4)->isEnabled());  // no borders: their controls stay off
  EXPECT_FALSE(action("mnuTerrEdge")->isEnabled());
}

TEST_F(LoadDriverTest, AFailedLoadKeepsThePreviousGame) {
  desktop::LoadDriver desktop(window, settings);
  loadDemo(desktop, false);
  ASSERT_NE(window.game(), nullptr);
  const std::string shown = window.game()->mapPath;

  fs::create_directories(games / "bad");
  std::ofstream(games / "bad" / "BAD.MAP") << "#\tX\tY\tName\r\n1\t1100\t1100\tA\r\n2\toops\t1\tB\r\n";
  std::ofstream(games / "bad" / "BAD.P1") << "h\r\nA\tMe\tNone\t0\t100\t\r\n";
  prompter.forget();
  prompter.answerYesNo(false);
  desktop.setStarsDir((games / "bad").string());
  const auto fileSet = whenFileSetShows([](dialogs::OpenFileDialog& d) { testing::chooseGame(d, "BAD.MAP", ""); });
  desktop.loadData();

  ASSERT_NE(window.game(), nullptr);
  EXPECT_EQ(window.game()->mapPath, shown);
  ASSERT_FALSE(messages().empty());
  const std::string text = messages().back().text;
  EXPECT_NE(text.find("BAD.MAP"), std::string::npos) << text;
  EXPECT_NE(text.find("line 3"), std::string::npos) << text;
  EXPECT_TRUE(button(2)->isEnabled());  // the old game's controls still work
}

TEST_F(LoadDriverTest, ADamagedReportIsToldInOneWarningAfterTheLoad) {
  std::string junk(3000, '\0');
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131 + 7) % 256);
  std::ofstream(games / "demo" / "demo.P2", std::ios::binary) << junk;
  desktop::LoadDriver desktop(window, settings);
  loadDemo(desktop, false);
  ASSERT_NE(window.game(), nullptr);
  EXPECT_EQ(window.game()->planetCount, 128);  // what could be used is shown
  ASSERT_FALSE(messages().empty());
  const Asked last = messages().back();
  EXPECT_EQ(last.title, "Load Data");
  EXPECT_NE(last.text.find("demo.P2, line 1: the first line is not a planet report"), std::string::npos)
      << last.text;
  EXPECT_NE(last.text.find("demo.P2: no line names a planet"), std::string::npos) << last.text;
  for (const Asked& m : messages()) EXPECT_NE(m.text, "Data Sucessfully loaded");
}

// What choosing the files found (another spelling of a report's name, a damaged years file)
// reaches the same one warning after the load as the load's own findings.
TEST_F(LoadDriverTest, WhatTheFileSetFoundIsToldAfterTheLoad) {
  fs::copy_file(games / "demo" / "demo.P2", games / "demo" / "demo.p2");
  std::string years;
  {
    std::ifstream in(games / "demo" / "demo.YRS", std::ios::binary);
    years.assign(std::istreambuf_iterator<char>(in), {});
  }
  years.insert(years.find("\r\n"), ",");
  std::ofstream(games / "demo" / "demo.YRS", std::ios::binary) << years;
  desktop::LoadDriver desktop(window, settings);
  loadDemo(desktop, false);
  ASSERT_NE(window.game(), nullptr);
  EXPECT_EQ(window.game()->fileSet[2].path, (games / "demo" / "demo.P2").string());
  EXPECT_EQ(window.game()->fileSet[3].year, "2409");  // the comma shifted no later year
  ASSERT_FALSE(messages().empty());
  const Asked last = messages().back();
  EXPECT_EQ(last.title, "Load Data");
  EXPECT_NE(last.text.find("demo.YRS, line 1: is not written as one year"), std::string::npos) << last.text;
  EXPECT_NE(last.text.find("demo.p2: is passed over for demo.P2"), std::string::npos) << last.text;
}

TEST_F(LoadDriverTest, BasicDataLeavesTheAdvancedControlsOff) {
  fs::create_directories(games / "old");
  fs::copy_file(games / "demo" / "demo.map", games / "old" / "OLD.MAP");
  fs::copy_file(games / "demo" / "demo.P1", games / "old" / "OLD.PLA");
  fs::copy_file(games / "demo" / "demo.CVI", games / "old" / "OLD.CVI");  // places the other races
  desktop::LoadDriver desktop(window, settings);
  prompter.answerYesNo(false);
  desktop.setStarsDir((games / "old").string());
  const auto fileSet = whenFileSetShows([](dialogs::OpenFileDialog& d) { testing::chooseGame(d, "OLD.MAP", ""); });
  desktop.loadData();
  ASSERT_NE(window.game(), nullptr);
  EXPECT_EQ(window.game()->loadMode, (model::LoadMode{model::DataMode::Basic, false}));
  EXPECT_FALSE(action("mnuTerra")->isEnabled());
  EXPECT_FALSE(action("mnuStarGate")->isEnabled());
  EXPECT_FALSE(button(4)->isEnabled());
  EXPECT_TRUE(button(2)->isEnabled());
}

TEST_F(LoadDriverTest, RacesNoReportPlacesAreAskedForAndRemembered) {
  fs::remove(games / "demo" / "demo.CVI");
  desktop::LoadDriver desktop(window, settings);
  // Player Setup comes up during the load with the one race no report identifies.
  const testing::ModalStep playerSetup("PlayerSetup", [](QWidget& dialog) {
    QWidget* setup = &dialog;
    auto* list = setup->findChild<QListWidget*>("PlayerList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Nucleotids");
    list->setCurrentRow(0);
    setup->findChild<QPushButton*>("Assign(3)")->click();  // player 4
    setup->findChild<QPushButton*>("OK")->click();
  });
  loadDemo(desktop, false);
  ASSERT_NE(window.game(), nullptr);
  EXPECT_EQ(window.game()->races.name(4), "Nucleotids");
  EXPECT_TRUE(fs::exists(games / "demo" / "demo.CVI"));
}

TEST_F(LoadDriverTest, FirstRunAsksForTheDirectoryAndTheDialogOpensThere) {
  desktop::LoadDriver desktop(window, settings);
  const testing::ModalStep setup("Setup", [](QWidget& setup) { setup.findChild<QPushButton*>("butOK")->click(); });
  std::string openedIn;
  const auto fileSet = whenFileSetShows([&](dialogs::OpenFileDialog& d) { openedIn = d.currentDir(); });
  desktop.start();
  EXPECT_EQ(desktop.starsDir(), settings.examplesDir);
  EXPECT_TRUE(fs::exists(settings.cvIniPath()));  // OK wrote CV.INI
  EXPECT_EQ(fs::path(openedIn), fs::path(settings.examplesDir));
  EXPECT_EQ(window.game(), nullptr);  // cancelled: nothing loaded
}

TEST_F(LoadDriverTest, OptionsChangeWhereTheNextLoadOpens) {
  desktop::LoadDriver desktop(window, settings);
  EXPECT_TRUE(action("mnuOptions")->isEnabled());
  const std::string other = (games / "old").string();
  fs::create_directories(other);
  {
    const testing::ModalStep setup("Setup", [&](QWidget& setup) {
      auto* path = setup.findChild<QLineEdit*>("txtPath");
      path->setText(QString::fromStdString(other));
      setup.findChild<QPushButton*>("butOK")->click();
    });
    action("mnuOptions")->trigger();
  }
  EXPECT_EQ(desktop.starsDir(), other);
  std::string openedIn;
  const auto fileSet = whenFileSetShows([&](dialogs::OpenFileDialog& d) { openedIn = d.currentDir(); });
  action("mnuMap")->trigger();
  EXPECT_EQ(fs::path(openedIn), fs::path(other));
}

// Tools > Options: the threat distance typed there is the game's at once and every next
// game's, and is kept for the next start.
TEST_F(LoadDriverTest, TheThreatDistanceOfTheOptionsIsTheGamesAtOnce) {
  ASSERT_TRUE(dialogs::saveThreatDistance(dialogs::kDefaultThreatDistance));
  desktop::LoadDriver desktop(window, settings);
  loadDemo(desktop, false);
  ASSERT_NE(window.game(), nullptr);
  EXPECT_EQ(window.game()->threatDistance, 100);
  {
    const testing::ModalStep setup("Setup", [](QWidget& w) {
      auto* typed = w.findChild<QSpinBox*>("ThreatDistance")->findChild<QLineEdit*>();
      typed->selectAll();
      QTest::keyClicks(typed, "40");
      w.findChild<QPushButton*>("butOK")->click();
    });
    action("mnuOptions")->trigger();
  }
  EXPECT_EQ(window.game()->threatDistance, 40);
  loadDemo(desktop, false);
  EXPECT_EQ(window.game()->threatDistance, 40);
  // The next start takes it from the user's configuration.
  desktop::MainWindow another;
  desktop::LoadDriver again(another, settings);
  EXPECT_EQ(another.threatDistance(), 40);
  ASSERT_TRUE(dialogs::saveThreatDistance(dialogs::kDefaultThreatDistance));
}

// "Open with Corvane" from a file manager: the map on the command line is chosen in the
// file-set dialog as a click on it would choose it, whatever folder CV.INI names.
TEST_F(LoadDriverTest, AMapGivenAtTheStartIsChosenInTheDialog) {
  const std::string other = (games / "old").string();
  fs::create_directories(other);
  load::writeStarsDir(settings.cvIniPath(), other);
  // The remembered race is player 2, so its preselection shows that every step of the
  // choice ran, not only the lowest report's.
  std::string cvi = testing::readAll((games / "demo" / "demo.CVI").string());
  cvi.replace(cvi.rfind(" 1 "), 3, " 2 ");
  std::ofstream((games / "demo" / "demo.CVI").string(), std::ios::binary) << cvi;

  desktop::LoadDriver desktop(window, settings);
  prompter.answerYesNo(false);  // no borders
  std::string openedIn;
  const auto fileSet = whenFileSetShows([&](dialogs::OpenFileDialog& d) {
    openedIn = d.currentDir();
    auto* files = d.findChild<QListWidget*>("File1");
    ASSERT_NE(files->currentItem(), nullptr);
    EXPECT_EQ(files->currentItem()->text(), "demo.map");
    EXPECT_TRUE(files->currentItem()->isSelected());
    EXPECT_TRUE(d.findChild<QPushButton*>("Command1")->isEnabled());
    EXPECT_TRUE(d.findChild<QPushButton*>("RemRace")->isVisible());
    for (int n = 1; n <= 4; ++n) {
      auto* use = d.findChild<QCheckBox*>(QString("Check1(%1)").arg(n));
      EXPECT_EQ(use->isVisible(), n <= 3) << n;
      EXPECT_EQ(use->isChecked(), n <= 3) << n;
    }
    EXPECT_TRUE(d.findChild<QRadioButton*>("Player(2)")->isChecked());
    EXPECT_EQ(d.findChild<QLineEdit*>("TxtPxYear(3)")->text(), "2409");  // the years file
    EXPECT_EQ(d.findChild<QLineEdit*>("txtGameYear")->text(), "2410");
    d.findChild<QPushButton*>("Command1")->click();
  });
  desktop.start((games / "demo" / "demo.map").string());
  EXPECT_EQ(fs::path(openedIn), games / "demo");
  ASSERT_NE(window.game(), nullptr);
  EXPECT_EQ(window.game()->planetCount, 128);
  EXPECT_EQ(window.game()->loadMode, (model::LoadMode{model::DataMode::Advanced, false}));
  EXPECT_EQ(desktop.starsDir(), (games / "demo").string());  // the next Load Data opens there
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back().text, "Data Sucessfully loaded");
}

// A path the dialog cannot choose is told; then the start is the usual one, in CV.INI's
// folder with nothing chosen.
TEST_F(LoadDriverTest, APathThatIsNoMapIsToldAndTheStartGoesOn) {
  load::writeStarsDir(settings.cvIniPath(), (games / "demo").string());
  struct Case {
    std::string path;
    std::string message;
  };
  // A folder name beyond ASCII: the message shows it as the user reads it.
  const std::string missing = (games / "demo" / "\xC3\x89t\xC3\xA9.map").string();
  const std::string report = (games / "demo" / "demo.P1").string();
  for (const Case& c : {Case{missing, "The file " + (games / "demo").string() + "/\xC9t\xE9.map does not exist"},
                        Case{report, report + " is no map file (*.map)"}}) {
    SCOPED_TRACE(c.path);
    prompter.forget();
    desktop::LoadDriver desktop(window, settings);
    std::string openedIn;
    bool chosen = true;
    const auto fileSet = whenFileSetShows([&](dialogs::OpenFileDialog& d) {
      openedIn = d.currentDir();
      chosen = d.findChild<QPushButton*>("Command1")->isEnabled();
    });
    desktop.start(c.path);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, c.message);
    EXPECT_EQ(fs::path(openedIn), games / "demo");
    EXPECT_FALSE(chosen);
    EXPECT_EQ(window.game(), nullptr);
  }
}

// The hab rule chosen in Tools > Options reaches every place that shows an estimated hab
// value at once: the details' Hab page, the grid's race columns and the estimated hab map;
// the reported hab stays the game's own figure. It is kept for the next start.
TEST_F(LoadDriverTest, TheHabRuleOfOptionsReachesTheDetailsTheGridAndTheMap) {
  desktop::LoadDriver desktop(window, settings);
  EXPECT_EQ(window.habRule(), HabRule::Classic);
  loadDemo(desktop, false);
  ASSERT_NE(window.game(), nullptr);
  const model::Game& game = *window.game();
  EXPECT_EQ(game.habRule, HabRule::Classic);

  // A planet, clicked on the map, for which the two rules give some race different values.
  auto differingRace = [&](int row) {
    for (int r = 1; r <= model::kMaxPlayers; ++r)
      if (game.races.exists(r) && calcHabValue(game.races, game.planets, r, row, HabRule::Classic) !=
                                      calcHabValue(game.races, game.planets, r, row, HabRule::Game))
        return r;
    return 0;
  };
  const map::ViewState& v = window.universeMap().view();
  int row = 0, race = 0;
  for (int r = 1; r <= game.planetCount && row == 0; ++r) {
    if (differingRace(r) == 0 || !(game.planets.num(r, Col::Rad) > 0)) continue;
    window.universeMouseDown((game.planets.num(r, Col::PosX) - v.window.x0) * v.drawScale,
                             (game.planets.num(r, Col::PosY) - v.window.y0) * v.drawScale);
    if (window.findChild<QLabel*>("PlanetName")->text() ==
        raster::fromLatin1(game.planets.at(r, Col::PlanetName).textValue())) {
      row = r;
      race = differingRace(r);
    }
  }
  ASSERT_GT(row, 0);
  QLabel* hab = window.findChild<QLabel*>(QString("RHab(%1)").arg(race - 1));
  QLabel* reported = window.findChild<QLabel*>("HabValue");
  const QString reportedBefore = reported->text();
  EXPECT_EQ(hab->text().toStdString(), std::to_string(calcHabValue(game.races, game.planets, race, row)) + "%");

  button(map::kEstimatedHab)->click();
  const QImage classicMap = window.universeMap().canvas().image().copy();
  action("mnuGrid")->trigger();
  views::GridForm* grid = window.gridForm();
  ASSERT_NE(grid, nullptr);
  grid->model()->sortByColumn(3, true);
  std::vector<int> order;
  for (int r = 0; r < grid->model()->rowCount(); ++r) order.push_back(grid->model()->planetRow(r));
  const std::vector<int> named = tables::gridRaces(game.races);
  const int raceColumn =
      tables::kGridPlanetColumns + static_cast<int>(std::find(named.begin(), named.end(), race) - named.begin());
  const int redraws = window.redrawCount();

  chooseHabRule("optHabGame");

  EXPECT_EQ(window.habRule(), HabRule::Game);
  EXPECT_EQ(game.habRule, HabRule::Game);
  EXPECT_EQ(dialogs::savedHabRule(), HabRule::Game);
  EXPECT_EQ(window.redrawCount(), redraws + 1);
  EXPECT_EQ(hab->text().toStdString(),
            std::to_string(calcHabValue(game.races, game.planets, race, row, HabRule::Game)) + "%");
  EXPECT_EQ(reported->text(), reportedBefore);
  // The grid keeps its order; its race columns show the game's rule.
  bool gridDiffers = false;
  for (int r = 0; r < grid->model()->rowCount(); ++r) {
    const int planet = order[static_cast<size_t>(r)];
    ASSERT_EQ(grid->model()->planetRow(r), planet);
    const std::string shown = grid->model()->text(r, raceColumn).toStdString();
    ASSERT_EQ(shown, tables::habText(game, race, planet));
    if (planet == row) {
      EXPECT_EQ(shown, std::to_string(calcHabValue(game.races, game.planets, race, row, HabRule::Game)));
      gridDiffers = true;
    }
  }
  EXPECT_TRUE(gridDiffers);
  const QImage gameMap = window.universeMap().canvas().image().copy();
  EXPECT_NE(gameMap, classicMap);  // the estimated hab map was drawn again by the game's rule

  // The next game loaded is shown with the rule in force.
  loadDemo(desktop, false);
  EXPECT_EQ(window.game()->habRule, HabRule::Game);
  // A new start takes the kept rule; the classic formula chosen again draws the map as before.
  {
    desktop::MainWindow other;
    desktop::LoadDriver again(other, settings);
    EXPECT_EQ(other.habRule(), HabRule::Game);
  }
  button(map::kEstimatedHab)->click();
  EXPECT_EQ(window.universeMap().canvas().image(), gameMap);
  chooseHabRule("optHabClassic");
  EXPECT_EQ(window.game()->habRule, HabRule::Classic);
  EXPECT_EQ(dialogs::savedHabRule(), HabRule::Classic);
  EXPECT_EQ(window.universeMap().canvas().image(), classicMap);
}

// Another load with a line drawn by real clicks and not saved: the question comes once the
// new files are chosen, and the load does as answered.
TEST_F(LoadDriverTest, AnotherLoadAsksAboutUnsavedDrawingsFirst) {
  using toolkit::SaveChoice;
  struct Case {
    const char* what;
    bool draw;
    std::optional<SaveChoice> answer;  // nothing: no question expected
    bool readOnlyFile;
    bool loads;
  };
  const Case cases[] = {
      {"nothing drawn", false, std::nullopt, false, true},
      {"Save", true, SaveChoice::Save, false, true},
      {"Discard", true, SaveChoice::Discard, false, true},
      {"Cancel", true, SaveChoice::Cancel, false, false},
      {"Save onto a read-only file", true, SaveChoice::Save, true, false},
  };
  const fs::path cvl = games / "demo" / "demo.CVL";
  const std::string demoList = testing::readAll(cvl.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desktop::MainWindow w;
    w.setPrompter(&prompter);
    w.resize(1200, 800);
    w.show();
    desktop::LoadDriver desktop(w, settings);
    fs::permissions(cvl, fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(cvl, std::ios::binary | std::ios::trunc) << demoList;
    loadDemo(desktop, false);
    ASSERT_NE(w.game(), nullptr);
    ASSERT_EQ(w.game()->annotationList, demoList);
    if (c.draw) {
      QTest::mouseClick(w.findChild<QToolButton*>("Draw(2)"), Qt::LeftButton);
      QTest::mouseClick(w.universe(), Qt::LeftButton, {}, QPoint(20, 20));
      QTest::mouseClick(w.universe(), Qt::LeftButton, {}, QPoint(60, 40));
    }
    if (c.readOnlyFile) fs::permissions(cvl, fs::perms::owner_read);
    const std::string drawn = w.game()->annotationList;
    ASSERT_EQ(drawn != demoList, c.draw);
    const model::Game* shown = w.game();
    prompter.forget();
    if (c.answer) prompter.answerSaveChoice(*c.answer);

    loadDemo(desktop, false);

    std::vector<Asked> questions;
    for (const Asked& a : prompter.asked())
      if (a.kind == Asked::Kind::SaveDiscardCancel) questions.push_back(a);
    ASSERT_EQ(questions.size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(questions[0].text.rfind("The drawings on the map have not been saved to " + cvl.string(), 0), 0u)
          << questions[0].text;
      EXPECT_NE(questions[0].text.find("the new game is loaded?"), std::string::npos);
    }
    const bool loaded = w.game() != shown;
    EXPECT_EQ(loaded, c.loads);
    const bool told = !messages().empty() && messages().back().text == "Data Sucessfully loaded";
    EXPECT_EQ(told, c.loads);
    const bool saved = c.answer == SaveChoice::Save && c.loads;
    EXPECT_EQ(testing::readAll(cvl.string()), saved ? drawn : demoList);
    // Kept, the drawings stay as they were; loaded again, the list is what the file holds.
    EXPECT_EQ(w.game()->annotationList, c.loads && !saved ? demoList : drawn);
    if (c.readOnlyFile) {
      EXPECT_NE(messages().back().text.find("the file is read-only"), std::string::npos) << messages().back().text;
    }
    if (c.answer == SaveChoice::Cancel) {
      // With the file-set dialog cancelled nothing is to be loaded, and nothing is asked.
      prompter.forget();
      {
        const auto cancelled = whenFileSetShows([](dialogs::OpenFileDialog&) {});
        desktop.loadData();
      }
      EXPECT_TRUE(prompter.asked().empty());
      EXPECT_EQ(w.game(), shown);
    }
  }
  fs::permissions(cvl, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace corvane

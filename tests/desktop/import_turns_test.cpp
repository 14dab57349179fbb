// File > Import Past Turns...: the folders chosen, the progress dialog, its Cancel, and the
// years kept in the shown game's history.
#include <gtest/gtest.h>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include "gamegen/game_series.h"
#include "history/history.h"
#include "load/file_set.h"
#include "support/fixtures.h"
#include "support/widgets/modal_step.h"
#include "window_fixture.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ModalStep;
using testing::TempDir;

class ImportTurnsTest : public testing::WindowTest {
 protected:
  // Three years of a generated game in DIR/series/<year>; the game shown is the last year's,
  // loaded from the player's game folder DIR/game.
  void SetUp() override {
    WindowTest::SetUp();
    gamegen::GameSpec plan;
    plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
    plan.outBase = dir.file("series/game");
    plan.players = 4;
    gamegen::SeriesSpec series;
    series.years = 3;
    folders = gamegen::writeSeries(plan, series);
    fs::create_directory(dir.path() / "game");
    for (const auto& e : fs::directory_iterator(folders.back()))
      fs::copy_file(e.path(), dir.path() / "game" / e.path().filename());
    mapPath = dir.file("game/game.map");
    const load::FileDiscovery found = load::discoverGameFiles(mapPath);
    load::LoadRequest request;
    ASSERT_FALSE(load::checkFileSet(*load::initialChoice(found, false), mapPath, "100", "2403", request));
    window.showGame(load::loadGame(request));
  }

  std::vector<int> keptYears() const {
    std::vector<int> years;
    const std::string path = history::historyPath(mapPath);
    if (!fs::exists(path)) return years;
    for (const auto& y : history::History::openForReading(path).years()) years.push_back(y.gameYear);
    return years;
  }

  // The folder question answered with `chosen`; what it asked is kept in `asked`.
  void choose(std::vector<std::string> chosen) {
    window.setFolderAsker([this, chosen](QWidget*, const widgets::FolderQuestion& q) {
      asked = q;
      return chosen;
    });
  }

  TempDir dir;
  std::vector<std::string> folders;
  std::string mapPath;
  widgets::FolderQuestion asked;
};

TEST_F(ImportTurnsTest, TheFoldersChosenAreKeptInTheHistory) {
  QSignalSpy changed(&window, &desktop::MainWindow::historyChanged);
  choose(folders);
  const ModalStep progress("ImportProgress", [](QWidget& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Import Past Turns");
    // Left to run: the step's end would cancel it, so the dialog is merely looked at.
    d.hide();
  });
  ASSERT_TRUE(action("mnuImportTurns")->isEnabled());
  action("mnuImportTurns")->trigger();
  EXPECT_EQ(asked.caption, "Import Past Turns");
  EXPECT_EQ(fs::path(asked.start), dir.path() / "game");
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].text, "3 years kept in the game's history (game.CVH): 2401-2403.");
  EXPECT_EQ(keptYears(), (std::vector<int>{2401, 2402, 2403}));
  EXPECT_EQ(changed.count(), 1);
}

// A Cancel pressed while the first folder is imported stops the import after it: the year
// finished is kept.
TEST_F(ImportTurnsTest, ACancelledImportKeepsTheYearsFinishedBefore) {
  QSignalSpy changed(&window, &desktop::MainWindow::historyChanged);
  choose(folders);
  const ModalStep progress("ImportProgress",
                           [](QWidget& d) { QTest::mouseClick(d.findChild<QPushButton*>(), Qt::LeftButton); });
  action("mnuImportTurns")->trigger();
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].text,
            "The import was cancelled. 1 year kept in the game's history (game.CVH): 2401.");
  EXPECT_EQ(keptYears(), std::vector<int>{2401});
  EXPECT_EQ(changed.count(), 1);
}

// A race no report of the year identifies is placed in Player Setup, as a load places it, and
// kept so with the year.
TEST_F(ImportTurnsTest, ARaceNoReportIdentifiesIsPlacedInPlayerSetup) {
  gamegen::GameSpec plan;
  plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
  plan.outBase = dir.file("partial/game");
  plan.players = 4;
  plan.reporting = {1, 2, 3};
  gamegen::SeriesSpec series;
  series.years = 1;
  series.firstYear = 2410;
  choose(gamegen::writeSeries(plan, series));
  const ModalStep setup("PlayerSetup", [](QWidget& d) {
    auto* list = d.findChild<QListWidget*>("PlayerList");
    ASSERT_EQ(list->count(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(d.findChild<QPushButton*>("Assign(3)"), Qt::LeftButton);
    QTest::mouseClick(d.findChild<QPushButton*>("OK"), Qt::LeftButton);
  });
  action("mnuImportTurns")->trigger();
  ASSERT_EQ(keptYears(), std::vector<int>{2410});
  const auto year = history::History::openForReading(history::historyPath(mapPath)).year(2410);
  EXPECT_EQ(year->assignments, (std::vector<history::Assignment>{{gamegen::raceNames()[3], 4}}));
}

// A folder that cannot be imported is named; one chosen by nobody (the chooser cancelled)
// imports nothing and asks nothing.
TEST_F(ImportTurnsTest, AFolderThatCannotBeImportedIsNamed) {
  QSignalSpy changed(&window, &desktop::MainWindow::historyChanged);
  choose({folders[0], dir.path().string()});
  action("mnuImportTurns")->trigger();
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].text, dir.path().string() +
                                          ": holds no reports (game.P1..game.P16 or game.PLA)\n\n"
                                          "0 years kept in the game's history (game.CVH).");
  EXPECT_EQ(prompter.asked()[0].title, "Import Past Turns");

  choose({});
  action("mnuImportTurns")->trigger();
  EXPECT_EQ(prompter.asked().size(), 1u);
  EXPECT_TRUE(keptYears().empty());
  EXPECT_EQ(changed.count(), 0);
}

}  // namespace
}  // namespace corvane

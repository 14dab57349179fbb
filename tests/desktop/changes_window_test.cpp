// The changes window (Data > Changes) over the demo's ten kept years, driven through real key
// presses, heading clicks and double clicks: its rows are the engine's changes from the year
// compared to the year shown, and a step of the year control brings them up to date.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <functional>
#include <optional>

#include "analysis/year_changes.h"
#include "desktop/load_driver.h"
#include "desktop/year_control.h"
#include "dialogs/setup_dialog.h"
#include "history/history.h"
#include "load/history_year.h"
#include "model/load_error.h"
#include "support/fixtures.h"
#include "support/widgets/file_set_dialog.h"
#include "support/widgets/modal_step.h"
#include "tables/changes_table.h"
#include "toolkit/prompter.h"
#include "views/changes_form.h"
#include "window_fixture.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using analysis::PlanetChange;

class ChangesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.path() / "demo";
    fs::create_directories(folder);
    testing::copyDemo(folder);
    settings.configDir = (dir.path() / "config").string();
    settings.examplesDir = folder.string();
    window.setPrompter(&prompter);
    window.resize(1200, 800);
    ASSERT_TRUE(dialogs::saveHabRule(model::HabRule::Classic));
  }

  // The demo loaded for 2410 as "Load Data" loads it, the window active for its shortcuts.
  void loadDemo() {
    window.show();
    prompter.answerYesNo(false);
    desktop.setStarsDir(folder.string());
    const testing::ModalStep fileSet("OpenFile", [](QWidget& d) { testing::chooseGame(d, "demo.map", "2410"); });
    desktop.loadData();
    ASSERT_NE(window.game(), nullptr);
    activate(window);
  }
  static void activate(QWidget& w) {
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QCoreApplication::processEvents();
  }

  // Year `year` as the history keeps it, loaded as the desktop loads it.
  model::Game keptYear(int year) {
    const model::Game& shown = *window.game();
    const history::History kept = history::History::openForReading(history::historyPath(shown.mapPath));
    load::KeptYearLoad load = load::keptYearLoad(shown.mapPath, kept, year, shown.soiSetting, shown.withBorders());
    load::LoadOptions options;
    options.resolver = &load.resolver;
    return load::loadGame(load.request, options);
  }
  std::vector<PlanetChange> expected(int a) { return analysis::yearChanges(keptYear(a), *window.game()); }

  views::ChangesForm* openWithCtrlH() {
    QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
    views::ChangesForm* form = window.changesForm();
    return form && form->isVisible() ? form : nullptr;
  }
  const std::vector<PlanetChange>& rows() { return window.changesForm()->model()->changes(); }

  // A press of `button` in the middle of heading `column`.
  void clickHeading(int column, Qt::MouseButton button) {
    QHeaderView* heading = window.changesForm()->view()->horizontalHeader();
    const QPoint at(heading->sectionViewportPosition(column) + heading->sectionSize(column) / 2,
                    heading->height() / 2);
    QTest::mouseClick(heading->viewport(), button, {}, at);
  }

  testing::TempDir dir;
  fs::path folder;
  load::ProgramSettings settings;
  toolkit::ScriptedPrompter prompter;
  desktop::MainWindow window;
  desktop::LoadDriver desktop{window, settings};
};

TEST_F(ChangesWindowTest, CtrlHShowsTheChangesFromTheYearBeforeAndFollowsTheYearControl) {
  loadDemo();
  views::ChangesForm* form = openWithCtrlH();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->isModal());
  EXPECT_EQ(form->yearA(), 2409);
  EXPECT_EQ(form->yearB(), 2410);
  const std::vector<PlanetChange> fromBefore = expected(2409);
  ASSERT_FALSE(fromBefore.empty());
  EXPECT_EQ(rows(), fromBefore);
  EXPECT_EQ(form->model()->text(0, 0), QString::fromLatin1(fromBefore[0].name.c_str()));

  // Page Up on the map's window: 2409 shown, compared with 2408.
  activate(window);
  QTest::keyClick(&window, Qt::Key_PageUp);
  ASSERT_EQ(window.game()->gameYear, 2409);
  EXPECT_EQ(form->yearA(), 2408);
  EXPECT_EQ(form->yearB(), 2409);
  EXPECT_EQ(rows(), expected(2408));
  // And back with Page Down: 2410 compared with 2409 again.
  QTest::keyClick(&window, Qt::Key_PageDown);
  ASSERT_EQ(window.game()->gameYear, 2410);
  EXPECT_EQ(form->yearA(), 2409);
  EXPECT_EQ(rows(), fromBefore);
  QTest::keyClick(&window, Qt::Key_PageUp);

  // A compared year told by the window's owner stands while it is before the year shown.
  window.setComparedYear(2403);
  EXPECT_EQ(form->yearA(), 2403);
  EXPECT_EQ(rows(), expected(2403));
  window.setComparedYear(2409);
  EXPECT_EQ(form->yearA(), 2408);

  // The year chosen in the combo box beside the year control is the window's too.
  auto* yearBox = window.findChild<QComboBox*>("cboChangesFrom");
  ASSERT_NE(yearBox, nullptr);
  ASSERT_EQ(yearBox->currentText(), "2408");
  QTest::keyClick(yearBox, Qt::Key_Up);
  EXPECT_EQ(form->yearA(), 2407);
  EXPECT_EQ(rows(), expected(2407));
}

TEST_F(ChangesWindowTest, HeadingClicksSortAndEscapeOrCtrlWClose) {
  loadDemo();
  views::ChangesForm* form = openWithCtrlH();
  ASSERT_NE(form, nullptr);
  ASSERT_GT(rows().size(), 1u);
  const std::vector<PlanetChange> unsorted = rows();

  struct Case {
    int column;
    Qt::MouseButton button;
    std::function<bool(const PlanetChange&, const PlanetChange&)> inOrder;
  };
  const Case cases[] = {
      {1, Qt::LeftButton, [](const PlanetChange& a, const PlanetChange& b) { return a.x <= b.x; }},
      {2, Qt::RightButton, [](const PlanetChange& a, const PlanetChange& b) { return a.y >= b.y; }},
      {3, Qt::RightButton, [](const PlanetChange& a, const PlanetChange& b) { return a.kind >= b.kind; }},
      {3, Qt::LeftButton, [](const PlanetChange& a, const PlanetChange& b) { return a.kind <= b.kind; }},
  };
  for (const Case& c : cases) {
    clickHeading(c.column, c.button);
    SCOPED_TRACE(::testing::Message() << "column " << c.column
                                      << (c.button == Qt::LeftButton ? " left" : " right"));
    ASSERT_EQ(rows().size(), unsorted.size());
    for (size_t i = 1; i < rows().size(); ++i) ASSERT_TRUE(c.inOrder(rows()[i - 1], rows()[i])) << i;
    EXPECT_EQ(form->model()->text(0, 1), QString::number(rows()[0].x));
  }
  // A sort keeps the order of equal keys: within a kind, the order of the Y sort before.
  for (size_t i = 1; i < rows().size(); ++i) {
    if (rows()[i - 1].kind == rows()[i].kind) {
      ASSERT_GE(rows()[i - 1].y, rows()[i].y) << i;
    }
  }

  activate(*form);
  QTest::keyClick(form, Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  activate(window);
  ASSERT_EQ(openWithCtrlH(), form);
  activate(*form);
  QTest::keyClick(form, Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(ChangesWindowTest, ADoubleClickShowsThePlanetOnTheMapAndInTheDetails) {
  loadDemo();
  views::ChangesForm* form = openWithCtrlH();
  ASSERT_NE(form, nullptr);
  ASSERT_GT(rows().size(), 1u);
  // The last row, so the planet is not the first one by chance.
  const int last = static_cast<int>(rows().size()) - 1;
  const PlanetChange change = rows()[static_cast<size_t>(last)];
  QTableView* table = form->view();
  activate(*form);
  table->scrollTo(form->model()->index(last, 0));
  const QRect cell = table->visualRect(form->model()->index(last, 0));
  // A click selects the row, the second press of a double click shows its planet.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());

  const model::Game& g = *window.game();
  EXPECT_EQ(window.findChild<QLabel*>("PlanetName")->text(),
            QString::fromLatin1(g.planets.at(change.row, model::Col::PlanetName).textValue().c_str()));
  EXPECT_EQ(window.universeMap().view().selectedX, g.planets.num(change.row, model::Col::PosX));
  EXPECT_EQ(window.universeMap().view().selectedY, g.planets.num(change.row, model::Col::PosY));
}

TEST_F(ChangesWindowTest, SaveAsCsvWritesTheRowsAsTheCommandDoes) {
  loadDemo();
  views::ChangesForm* form = openWithCtrlH();
  ASSERT_NE(form, nullptr);
  std::optional<widgets::SaveFileQuestion> asked;
  const std::string saved = (dir.path() / "changes").string();  // no extension: ".csv" added
  form->setFileNameAsker([&](QWidget*, const widgets::SaveFileQuestion& q) {
    asked = q;
    return std::optional<widgets::SaveFileAnswer>(widgets::SaveFileAnswer{saved, 0});
  });
  form->findChild<QAction*>("mnuSaveCSV")->trigger();
  ASSERT_TRUE(asked);
  EXPECT_EQ(fs::path(asked->suggested).filename().string(), "demo Changes 2409-2410.csv");
  EXPECT_EQ(testing::readAll(saved + ".csv"), tables::changesCsv(expected(2409)));

  // Sorted, the rows are written in the order shown.
  clickHeading(3, Qt::RightButton);
  form->findChild<QAction*>("mnuSaveCSV")->trigger();
  EXPECT_EQ(testing::readAll(saved + ".csv"), tables::changesCsv(rows()));
}

TEST_F(ChangesWindowTest, AHistoryOfOneYearHasNothingToCompareWith) {
  fs::remove(folder / "demo.CVH");
  loadDemo();
  views::ChangesForm* form = openWithCtrlH();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(form->yearA(), 0);
  EXPECT_EQ(form->heading().toStdString(), "The history keeps no year before 2410 to compare with");
}

// The year compared cannot be loaded: no rows, and the window says which file and line and
// what is wrong, with the year shown left as it is.
using ChangesWindowOfTheDemoTest = testing::WindowTest;
TEST_F(ChangesWindowOfTheDemoTest, AComparedYearThatCannotBeLoadedIsToldInTheWindow) {
  window.showKeptYears({2409, window.game()->gameYear});
  window.setKeptYearLoader([](int year) -> model::Game {
    throw model::LoadError("demo.CVH/" + std::to_string(year) + "/demo.P1", 3, "the report has no header");
  });
  action("mnuChangeList")->trigger();
  views::ChangesForm* form = window.changesForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->model()->changes().empty());
  EXPECT_EQ(form->heading().toStdString(),
            "The year 2409 could not be loaded. demo.CVH/2409/demo.P1, line 3: the report has no header");
  EXPECT_EQ(window.game()->gameYear, testing::demoGame().gameYear);
}

}  // namespace
}  // namespace corvane

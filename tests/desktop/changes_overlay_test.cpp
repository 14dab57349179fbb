// The changes overlay in the desktop program: the year compared with chosen in its combo box
// beside the year control, the toolbar switch and the Overlays item that name that year, and
// the legend of the kinds' colours while the overlay is on.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

#include "analysis/year_changes.h"
#include "desktop/changes_overlay.h"
#include "desktop/load_driver.h"
#include "dialogs/setup_dialog.h"
#include "gamegen/game_series.h"
#include "map/changes.h"
#include "support/fixtures.h"
#include "support/widgets/file_set_dialog.h"
#include "support/widgets/modal_step.h"
#include "toolkit/prompter.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Asked = toolkit::ScriptedPrompter::Asked;

// A game of four players over three years, each year's exports loaded in turn into one folder
// as the game overwrites them, with borders: the last load shows 2403 with two years before it.
class ChangesOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.configDir = (dir.path() / "config").string();
    settings.examplesDir = (dir.path() / "none").string();
    window.setPrompter(&prompter);
    window.resize(1200, 800);
    ASSERT_TRUE(dialogs::saveHabRule(model::HabRule::Classic));
    gamegen::GameSpec plan;
    plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
    plan.outBase = (dir.path() / "series" / "game").string();
    plan.players = 4;
    gamegen::SeriesSpec series;
    series.years = 3;
    folders = gamegen::writeSeries(plan, series);
    games = dir.path() / "games";
    fs::create_directories(games);
  }
  void loadYear(desktop::LoadDriver& desktop, size_t k) {
    for (const auto& e : fs::directory_iterator(folders[k]))
      fs::copy_file(e.path(), games / e.path().filename(), fs::copy_options::overwrite_existing);
    prompter.answerYesNo(true);
    desktop.setStarsDir(games.string());
    const QString year = QString::number(2401 + k);
    const testing::ModalStep fileSet("OpenFile", [&](QWidget& d) { testing::chooseGame(d, "game.map", year); });
    desktop.loadData();
  }
  void activate() {
    // The file-set dialog was the active window last: the shortcuts work once the window is.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QCoreApplication::processEvents();
  }
  QComboBox* yearBox() { return window.findChild<QComboBox*>("cboChangesFrom"); }
  QAction* item() { return window.findChild<QAction*>("mnuChanges"); }
  QToolButton* button() { return window.findChild<QToolButton*>("OvButt(12)"); }
  QLabel* legend() { return window.findChild<QLabel*>("lblChangesLegend"); }
  std::vector<QString> offered() {
    std::vector<QString> years;
    for (int i = 0; i < yearBox()->count(); ++i) years.push_back(yearBox()->itemText(i));
    return years;
  }
  size_t messages() const {
    size_t n = 0;
    for (const Asked& a : prompter.asked()) n += a.kind == Asked::Kind::Message;
    return n;
  }

  testing::TempDir dir;
  fs::path games;
  std::vector<std::string> folders;
  load::ProgramSettings settings;
  toolkit::ScriptedPrompter prompter;
  desktop::MainWindow window;
};

TEST_F(ChangesOverlayTest, TheYearComparedWithIsChosenBesideTheYearControlAndNamedInTheMenu) {
  desktop::LoadDriver desktop(window, settings);
  window.show();
  for (size_t k = 0; k < folders.size(); ++k) loadYear(desktop, k);
  ASSERT_EQ(window.game()->gameYear, 2403);
  ASSERT_NO_FATAL_FAILURE(activate());

  // The years before the one shown, the year before it chosen.
  EXPECT_TRUE(yearBox()->isEnabled());
  EXPECT_EQ(offered(), (std::vector<QString>{"2401", "2402"}));
  EXPECT_EQ(yearBox()->currentText(), "2402");
  EXPECT_EQ(item()->text(), "Changes since 2402");
  EXPECT_FALSE(legend()->isVisible());

  // Off, the map shows the planets alone; the button draws the changes over them.
  QTest::mouseClick(window.findChild<QToolButton*>("OvButt(2)"), Qt::LeftButton);
  const QImage planetsOnly = window.universeMap().canvas().image();
  const size_t told = messages();
  QTest::mouseClick(button(), Qt::LeftButton);
  EXPECT_TRUE(window.universeMap().switches().on[map::kChanges]);
  EXPECT_TRUE(item()->isChecked());
  const QImage since2402 = window.universeMap().canvas().image();
  EXPECT_NE(since2402, planetsOnly);
  EXPECT_EQ(messages(), told);
  ASSERT_TRUE(legend()->isVisible());
  QTextDocument shown;
  shown.setHtml(legend()->text());
  const QString legendText = shown.toPlainText().replace(QChar(0xA0), ' ');
  for (analysis::ChangeKind kind : map::kDrawnChanges)
    EXPECT_TRUE(legendText.contains(QString::fromLatin1(analysis::changeKindText(kind))))
        << analysis::changeKindText(kind) << " in " << legendText.toStdString();

  // Another year chosen with the keyboard: named in the menu, and the map redrawn for it.
  const int redraws = window.redrawCount();
  yearBox()->setFocus();
  QTest::keyClick(yearBox(), Qt::Key_Up);
  EXPECT_EQ(yearBox()->currentText(), "2401");
  EXPECT_EQ(item()->text(), "Changes since 2401");
  EXPECT_EQ(window.redrawCount(), redraws + 1);
  EXPECT_NE(window.universeMap().canvas().image(), since2402);

  // The year chosen stays while it is before the one shown: a step back keeps it.
  QTest::keyClick(&window, Qt::Key_PageUp);
  ASSERT_EQ(window.game()->gameYear, 2402);
  EXPECT_EQ(offered(), std::vector<QString>{"2401"});
  EXPECT_EQ(item()->text(), "Changes since 2401");
  EXPECT_TRUE(legend()->isVisible());

  // The first year has none before it: nothing to compare with, nothing drawn over the planets.
  QTest::keyClick(&window, Qt::Key_PageUp);
  ASSERT_EQ(window.game()->gameYear, 2401);
  EXPECT_FALSE(yearBox()->isEnabled());
  EXPECT_EQ(item()->text(), desktop::changesItemCaption(0));
  EXPECT_FALSE(legend()->isVisible());
  const QImage first = window.universeMap().canvas().image();
  QTest::keyClick(&window, Qt::Key_F10, Qt::ControlModifier);
  EXPECT_FALSE(item()->isChecked());
  EXPECT_EQ(window.universeMap().canvas().image(), first);

  // Back at the last year, the year before it is chosen again; the shortcut switches it on.
  QTest::keyClick(&window, Qt::Key_PageDown);
  QTest::keyClick(&window, Qt::Key_PageDown);
  ASSERT_EQ(window.game()->gameYear, 2403);
  EXPECT_EQ(yearBox()->currentText(), "2402");
  QTest::keyClick(&window, Qt::Key_F10, Qt::ControlModifier);
  EXPECT_TRUE(item()->isChecked());
  EXPECT_EQ(window.universeMap().canvas().image(), since2402);
  EXPECT_EQ(messages(), told);
}

// The earlier year is loaded once and kept while it stays the one compared with: switching
// the overlay off and on, or stepping to another year shown, loads nothing more.
TEST_F(ChangesOverlayTest, TheYearComparedWithIsLoadedOnceWhileItStaysChosen) {
  desktop::LoadDriver desktop(window, settings);
  std::vector<int> loaded;
  window.setComparedYearLoader([&](int year) {
    loaded.push_back(year);
    return desktop.loadComparedYear(year);
  });
  window.show();
  for (size_t k = 0; k < folders.size(); ++k) loadYear(desktop, k);
  ASSERT_NO_FATAL_FAILURE(activate());
  EXPECT_TRUE(loaded.empty());  // nothing is compared while the overlay is off

  for (int i = 0; i < 3; ++i) QTest::mouseClick(button(), Qt::LeftButton);
  EXPECT_TRUE(item()->isChecked());
  EXPECT_EQ(loaded, std::vector<int>{2402});

  yearBox()->setFocus();
  QTest::keyClick(yearBox(), Qt::Key_Up);
  EXPECT_EQ(loaded, (std::vector<int>{2402, 2401}));
  QTest::keyClick(&window, Qt::Key_PageUp);
  ASSERT_EQ(window.game()->gameYear, 2402);
  QTest::mouseClick(button(), Qt::LeftButton);
  QTest::mouseClick(button(), Qt::LeftButton);
  EXPECT_EQ(loaded, (std::vector<int>{2402, 2401}));
  EXPECT_TRUE(legend()->isVisible());
}

// "Fleet appeared near" is told within the threat distance: a new distance works the changes
// out again, the earlier year kept.
TEST_F(ChangesOverlayTest, ANewThreatDistanceWorksTheFleetsNearOutAgain) {
  desktop::LoadDriver desktop(window, settings);
  int loads = 0;
  window.setComparedYearLoader([&](int year) {
    ++loads;
    return desktop.loadComparedYear(year);
  });
  window.show();
  for (size_t k = 0; k < folders.size(); ++k) loadYear(desktop, k);
  ASSERT_NO_FATAL_FAILURE(activate());
  // A foreign warship new this year, 50 ly from one of the user's planets, seen in a report
  // that was there the year before.
  model::Game& shown = *window.game();
  ASSERT_FALSE(shown.fleets.empty());
  int own = 0;
  for (int r = 1; r <= shown.planetRows() && !own; ++r)
    if (shown.planets.num(r, model::Col::OwnerNo) == shown.myRace) own = r;
  ASSERT_GT(own, 0);
  model::Fleet raider = shown.fleets.front();
  raider.ownerNo = static_cast<int16_t>(shown.myRace == 2 ? 3 : 2);
  raider.owner = shown.races.name(raider.ownerNo);
  raider.number = 9999;
  raider.name = "Raider #9999";
  raider.x = static_cast<int32_t>(shown.planets.num(own, model::Col::PosX)) + 1000 + 50;
  raider.y = static_cast<int32_t>(shown.geometry.maxCoord - shown.planets.num(own, model::Col::PosY));
  raider.planet.clear();
  raider.planetNo = 0;
  raider.warship = 3;
  shown.fleets.push_back(raider);
  std::sort(shown.fleets.begin(), shown.fleets.end(), [](const model::Fleet& a, const model::Fleet& b) {
    return std::tie(a.ownerNo, a.number) < std::tie(b.ownerNo, b.number);
  });

  auto raiderNear = [&] {
    // One showing number throughout: only a recount works the changes out again.
    const map::ComparedYear* compared = window.changesOverlay()->compared(*window.game(), 1000);
    if (!compared) return -1;
    return static_cast<int>(std::count_if(compared->changes.begin(), compared->changes.end(), [](const auto& c) {
      return c.kind == analysis::ChangeKind::FleetAppearedNear && c.after.rfind("Raider #9999", 0) == 0;
    }));
  };
  // The user's planet nearest the raider (another may lie nearer than the one it was put by).
  double nearest = 1e9;
  for (int r = 1; r <= shown.planetRows(); ++r)
    if (shown.planets.num(r, model::Col::OwnerNo) == shown.myRace)
      nearest = std::min(nearest,
                         std::hypot(raider.x - 1000 - shown.planets.num(r, model::Col::PosX),
                                    shown.geometry.maxCoord - raider.y - shown.planets.num(r, model::Col::PosY)));
  ASSERT_GT(nearest, 5);
  const int within = static_cast<int>(nearest) + 2, short_ = static_cast<int>(nearest) - 2;
  window.setThreatDistance(short_);
  EXPECT_EQ(raiderNear(), 0);
  window.setThreatDistance(within);
  EXPECT_EQ(raiderNear(), 1);
  window.setThreatDistance(short_);
  EXPECT_EQ(raiderNear(), 0);
  EXPECT_EQ(loads, 1);  // the earlier year loaded once
}

}  // namespace
}  // namespace corvane

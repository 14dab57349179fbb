// The map click, the details panel and the drawing tools, driven through real mouse events
// on the map widget.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <optional>

#include "desktop/main_window.h"
#include "desktop/map_widget.h"
#include "desktop/planet_panel.h"
#include "interaction/annotation_tools.h"
#include "interaction/hit_test.h"
#include "support/fixtures.h"
#include "window_fixture.h"

namespace corvane {
using model::Col;
using model::Game;
namespace {

using testing::demoGame;
using testing::WindowTest;
using Asked = toolkit::ScriptedPrompter::Asked;

class MapClickTest : public WindowTest {
 protected:
  desktop::MapWidget* map() { return window.universe(); }
  double unitsPerPixel() { return 1.0 / map()->pixelsPerUnit(); }

  // The pixel of the map widget on which planet `row` is drawn.
  QPoint pixelOf(int row) {
    const Game& g = *window.game();
    const map::ViewState& v = window.universeMap().view();
    const double ux = (g.planets.num(row, Col::PosX) - v.window.x0) * v.drawScale;
    const double uy = (g.planets.num(row, Col::PosY) - v.window.y0) * v.drawScale;
    const double k = map()->pixelsPerUnit();
    return QPoint(static_cast<int>(std::floor(ux * k)), static_cast<int>(std::floor(uy * k)));
  }
  QPointF unitsAt(QPoint p) { return map()->toUnits(QPointF(p)); }

  // A planet that a click on its own pixel selects, with no other planet nearer in row order.
  int isolatedPlanet(bool gated = false) {
    const Game& g = *window.game();
    for (int row = 1; row <= g.planetCount; ++row) {
      if (gated && interaction::stargatePage(g.planets, g.planetCount, row).SSGList.empty()) continue;
      const QPointF u = unitsAt(pixelOf(row));
      if (interaction::planetsAt(g, window.universeMap().view(), u.x(), u.y()) == std::vector<int>{row})
        return row;
    }
    return 0;
  }
  // A pixel of the map that hits no planet.
  QPoint emptyPixel() {
    for (int y = 5; y < map()->height(); y += 7)
      for (int x = 5; x < map()->width(); x += 7) {
        const QPointF u = unitsAt(QPoint(x, y));
        if (interaction::planetsAt(*window.game(), window.universeMap().view(), u.x(), u.y()).empty())
          return QPoint(x, y);
      }
    return QPoint(-1, -1);
  }
  void click(QPoint p) { QTest::mouseClick(map(), Qt::LeftButton, {}, p); }
  void tool(int i) { child<QToolButton>(QString("Draw(%1)").arg(i))->click(); }
  QString plotBox() { return child<QPlainTextEdit>("PlotBox")->toPlainText(); }
  QString label(const char* name) { return child<QLabel>(name)->text(); }
};

std::string text(const Game& g, int row, Col c) { return g.planets.at(row, c).textValue(); }

TEST_F(MapClickTest, ClickOnAPlanetSelectsItAndFillsThePanel) {
  const int row = isolatedPlanet();
  ASSERT_GT(row, 0);
  const Game& g = *window.game();
  auto* chartType = child<QPushButton>("ChartType");
  EXPECT_FALSE(chartType->isEnabled());

  click(pixelOf(row));

  EXPECT_EQ(window.universeMap().view().selectedX, static_cast<int16_t>(g.planets.num(row, Col::PosX)));
  EXPECT_EQ(window.universeMap().view().selectedY, static_cast<int16_t>(g.planets.num(row, Col::PosY)));
  EXPECT_TRUE(map()->selectorVisible());
  EXPECT_EQ(label("PlanetName"), QString::fromLatin1(text(g, row, Col::PlanetName)));
  EXPECT_EQ(label("StarsScore"), QString::fromLatin1(text(g, row, Col::StarsScore)));
  EXPECT_FALSE(label("Owner").isEmpty());  // "None" when nobody owns it
  EXPECT_FALSE(label("Grav1").isEmpty());  // a unit or "Unavailable"
  EXPECT_TRUE(chartType->isEnabled());
}

TEST_F(MapClickTest, ClickOnEmptySpaceHidesTheSelectorAndKeepsThePanel) {
  const int row = isolatedPlanet();
  ASSERT_GT(row, 0);
  click(pixelOf(row));
  const QString name = label("PlanetName");
  const QPoint empty = emptyPixel();
  ASSERT_GE(empty.x(), 0);

  click(empty);

  EXPECT_EQ(window.universeMap().view().selectedX, 0);
  EXPECT_EQ(window.universeMap().view().selectedY, 0);
  EXPECT_FALSE(map()->selectorVisible());
  EXPECT_EQ(label("PlanetName"), name);
}

// A new game must not show the last game's planet: every page of the panel is as blank as
// at start-up, the chart mode the user picked stays.
TEST_F(MapClickTest, LoadClearsThePanelKeepingTheChartMode) {
  const int row = isolatedPlanet(true);
  ASSERT_GT(row, 0);
  click(pixelOf(row));
  child<QPushButton>("ChartType")->click();
  ASSERT_FALSE(label("PlanetName").isEmpty());
  ASSERT_FALSE(label("Grav1").isEmpty());
  ASSERT_FALSE(label("RHab(0)").isEmpty());
  ASSERT_GT(child<QListWidget>("SSGList")->count(), 0);

  window.showGame(demoGame());

  for (const char* name :
       {"PlanetName", "HabValue", "ReportAge2", "Owner2",    "DataProv",  "Grav1",      "Temp1",      "Rad1",
        "Grav2",      "Temp2",    "Rad2",       "IronMR",    "BoraMR",    "GermMR",     "IronMCT",    "BoraMCT",
        "GermMCT",    "IronS",    "BoraS",      "GermS",     "ReportAge", "Owner",      "Population", "Starbase",
        "Defence",    "Mines",    "Factories",  "Resources", "SOI",       "StarsScore", "RHab(0)",    "RHab(1)"}) {
    EXPECT_EQ(label(name), "") << name;
  }
  EXPECT_EQ(label("SGType"), "None Detected");
  EXPECT_EQ(child<QListWidget>("SSGList")->count(), 0);
  EXPECT_EQ(child<QListWidget>("DSGList")->count(), 0);
  for (const char* pie : {"Pie1", "Pie2"}) {
    EXPECT_EQ(child<desktop::MineralChartView>(pie)->chart(), interaction::MineralChart{}) << pie;
    EXPECT_TRUE(child<desktop::MineralChartView>(pie)->barMode()) << pie;
  }
  EXPECT_EQ(child<QPushButton>("ChartType")->text(), "View as Pie Chart");
  EXPECT_FALSE(child<QPushButton>("ChartType")->isEnabled());
}

TEST_F(MapClickTest, ChartTypeSwitchesBetweenPiesAndBars) {
  click(pixelOf(isolatedPlanet()));
  auto* chartType = child<QPushButton>("ChartType");
  auto* pie1 = child<desktop::MineralChartView>("Pie1");
  EXPECT_EQ(chartType->text(), "View as Bar Chart");
  chartType->click();
  EXPECT_EQ(chartType->text(), "View as Pie Chart");
  EXPECT_TRUE(pie1->barMode());
  chartType->click();
  EXPECT_EQ(chartType->text(), "View as Bar Chart");
  EXPECT_FALSE(pie1->barMode());
}

TEST_F(MapClickTest, DrawingToolClickSelectsNothing) {
  tool(2);
  click(pixelOf(isolatedPlanet()));
  EXPECT_EQ(window.universeMap().view().selectedX, 0);
  EXPECT_FALSE(map()->selectorVisible());
}

// A line from one planet to another, in colour 2: the record holds the two planets' map
// coordinates (stored + 1000 in X), within the width of one pixel.
TEST_F(MapClickTest, LineOfTwoClicksAppendsItsRecordInMapCoordinates) {
  const Game& g = *window.game();
  const int a = isolatedPlanet();
  ASSERT_GT(a, 0);
  const int b = a == 1 ? 2 : 1;
  const QString before = plotBox();
  const int redraws = window.redrawCount();

  tool(2);
  child<QToolButton>("DColour(1)")->click();
  click(pixelOf(a));
  ASSERT_TRUE(map()->drawLine().has_value());
  EXPECT_EQ(map()->drawLineColour(), QColor(255, 0, 0));
  // A move to the pixel the pointer already rests on sends no event: step beside it first.
  QTest::mouseMove(map(), pixelOf(b) + QPoint(1, 1));
  QTest::mouseMove(map(), pixelOf(b));
  EXPECT_NEAR(map()->drawLine()->p2().x(), unitsAt(pixelOf(b)).x(), 1e-9);
  EXPECT_EQ(plotBox(), before);  // nothing recorded before the second click
  click(pixelOf(b));

  EXPECT_FALSE(map()->drawLine().has_value());
  EXPECT_EQ(window.redrawCount(), redraws);  // painted on the canvas, not redrawn
  ASSERT_TRUE(plotBox().startsWith(before));
  const QString added = plotBox().mid(before.size());
  ASSERT_TRUE(added.endsWith("\n")) << added.toStdString();
  const QStringList f = added.trimmed().split(',');
  ASSERT_EQ(f.size(), 6) << added.toStdString();
  EXPECT_EQ(f[0], "L");
  const double slack = unitsPerPixel() / window.universeMap().view().drawScale + 1;
  EXPECT_NEAR(f[1].toDouble(), g.planets.num(a, Col::PosX) + 1000, slack);
  EXPECT_NEAR(f[3].toDouble(), g.planets.num(b, Col::PosX) + 1000, slack);
  EXPECT_EQ(f[5], "2");
  EXPECT_EQ(window.game()->annotationList, plotBox().replace("\n", "\r\n").toStdString());
}

// A circle's radius is the pointer distance in light-years, floored.
TEST_F(MapClickTest, CircleOfTwoClicksRecordsItsRadiusInLightYears) {
  const QString before = plotBox();
  tool(1);
  click(QPoint(100, 100));
  click(QPoint(160, 180));  // 100 pixels away
  const QStringList f = plotBox().mid(before.size()).trimmed().split(',');
  ASSERT_EQ(f.size(), 5) << plotBox().toStdString();
  EXPECT_EQ(f[0], "C");
  const double radiusUnits = 100 * unitsPerPixel();
  EXPECT_NEAR(f[3].toDouble(), radiusUnits / window.universeMap().view().drawScale, 1.01);
  EXPECT_EQ(f[4], "1");
}

TEST_F(MapClickTest, TextToolRecordsOnlyASizeOfAtLeastEight) {
  struct Case {
    const char* size;
    const char* recorded;  // the record's end, nullptr when refused
  };
  for (const Case c :
       {Case{"7", nullptr}, Case{"abc", nullptr}, Case{"8", ",Home,8,1\n"}, Case{"8.5", ",Home,8.5,1\n"}}) {
    SCOPED_TRACE(c.size);
    tool(3);
    const QString before = plotBox();
    prompter.answerInput("Home");
    prompter.answerInput(c.size);
    click(emptyPixel());
    if (c.recorded) {
      EXPECT_TRUE(plotBox().mid(before.size()).startsWith("T,")) << plotBox().toStdString();
      EXPECT_TRUE(plotBox().endsWith(c.recorded)) << plotBox().toStdString();
    } else {
      EXPECT_EQ(plotBox(), before);
    }
  }
}

TEST_F(MapClickTest, SaveCvlWritesTheListToTheAnnotationFile) {
  testing::TempDir dir;
  Game g = demoGame();
  g.annotationPath = dir.file("demo.CVL");
  window.showGame(g);
  tool(2);
  click(QPoint(20, 20));
  click(QPoint(60, 40));
  auto* save = child<QPushButton>("SaveCVL");
  EXPECT_EQ(save->toolTip(), "You need to save for the lines to redraw");

  save->click();

  const std::string list = window.game()->annotationList;
  EXPECT_EQ(testing::readAll(g.annotationPath), list);
  EXPECT_NE(list.find("L,"), std::string::npos);
  EXPECT_EQ(list.substr(list.size() - 2), "\r\n");
  ASSERT_FALSE(prompter.asked().empty());
  EXPECT_EQ(prompter.asked().back().text, "Saved to " + g.annotationPath);
}

TEST_F(MapClickTest, ClearCvlEmptiesTheListAndSwitchesTheOverlayOff) {
  button(10)->click();  // draws the demo's annotation file and fills the list from it
  ASSERT_TRUE(button(10)->isChecked());
  ASSERT_FALSE(plotBox().isEmpty());

  child<QPushButton>("ClearCVL")->click();

  EXPECT_TRUE(plotBox().isEmpty());
  EXPECT_TRUE(window.game()->annotationList.empty());
  EXPECT_FALSE(button(10)->isChecked());
  EXPECT_FALSE(window.universeMap().switches().on[10]);
}

TEST_F(MapClickTest, TypingIntoPlotBoxChangesTheList) {
  child<QPlainTextEdit>("PlotBox")->setPlainText("L,1000,1000,1100,1100,3\n");
  EXPECT_EQ(window.game()->annotationList, "L,1000,1000,1100,1100,3\r\n");
}

TEST_F(MapClickTest, ToolAndColourButtonsCarryTheirCaptions) {
  const char* captions[4][2] = {
      {"X", "Stop Drawing"}, {"C", "Draw a Circle"}, {"L", "Draw a Line"}, {"T", "Add text"}};
  for (int i = 0; i < 4; ++i) {
    auto* b = child<QToolButton>(QString("Draw(%1)").arg(i));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text(), captions[i][0]);
    EXPECT_EQ(b->toolTip(), captions[i][1]);
  }
  EXPECT_TRUE(child<QToolButton>("Draw(0)")->isChecked());
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(child<QToolButton>(QString("DColour(%1)").arg(i))->text(), QString::number(i + 1));
}

// The annotation layer makes colour 1 the drawing colour again after every pass.
TEST_F(MapClickTest, RedrawWithTheOverlayResetsTheDrawingColour) {
  child<QToolButton>("DColour(3)")->click();
  EXPECT_EQ(window.annotationTool().colourIndex(), 4);
  button(10)->click();
  EXPECT_EQ(window.annotationTool().colourIndex(), 1);
  EXPECT_TRUE(child<QToolButton>("DColour(0)")->isChecked());
}

// ---- drawings not saved when the program ends ---------------------------------------------

// Exit, Ctrl+Q, or the title bar's close button, with a line drawn by real clicks and not saved: the
// question comes first, and the window does as answered. Nothing unsaved, nothing is asked.
TEST(ExitWithDrawings, UnsavedDrawingsAreAskedAboutAndTheAnswerIsKept) {
  using toolkit::SaveChoice;
  enum class Close { Exit, TitleBar, CtrlQ };
  struct Case {
    const char* what;
    bool draw;
    bool saveFirst;                    // Save CVL pressed after drawing
    std::optional<SaveChoice> answer;  // nothing: no question expected
    Close by;
    bool readOnlyFile;  // an old file the writer must leave alone
    bool closes;
    bool saved;  // the file holds the list in the end
  };
  const Case cases[] = {
      {"nothing drawn", false, false, std::nullopt, Close::Exit, false, true, false},
      {"drawn and saved", true, true, std::nullopt, Close::Exit, false, true, true},
      {"Save", true, false, SaveChoice::Save, Close::Exit, false, true, true},
      {"Discard", true, false, SaveChoice::Discard, Close::Exit, false, true, false},
      {"Cancel", true, false, SaveChoice::Cancel, Close::Exit, false, false, false},
      {"Cancel at the title bar", true, false, SaveChoice::Cancel, Close::TitleBar, false, false, false},
      {"Save at the title bar", true, false, SaveChoice::Save, Close::TitleBar, false, true, true},
      {"Cancel at Ctrl+Q", true, false, SaveChoice::Cancel, Close::CtrlQ, false, false, false},
      {"Discard at Ctrl+Q", true, false, SaveChoice::Discard, Close::CtrlQ, false, true, false},
      {"Save onto a read-only file", true, false, SaveChoice::Save, Close::Exit, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    Game g = demoGame();
    g.annotationPath = dir.file("demo.CVL");
    g.annotationList.clear();
    const std::string old = "C,1500,1750,25,1\r\n";
    if (c.readOnlyFile) {
      dir.write("demo.CVL", old);
      std::filesystem::permissions(g.annotationPath, std::filesystem::perms::owner_read);
      g.annotationList = old;
    }
    toolkit::ScriptedPrompter prompter;
    if (c.answer) prompter.answerSaveChoice(*c.answer);
    desktop::MainWindow w;
    w.setPrompter(&prompter);
    w.resize(1067, 800);
    w.show();
    w.showGame(g);
    if (c.draw) {
      QTest::mouseClick(w.findChild<QToolButton*>("Draw(2)"), Qt::LeftButton);
      QTest::mouseClick(w.universe(), Qt::LeftButton, {}, QPoint(20, 20));
      QTest::mouseClick(w.universe(), Qt::LeftButton, {}, QPoint(60, 40));
      ASSERT_NE(w.game()->annotationList.find("L,"), std::string::npos);
    }
    if (c.saveFirst) QTest::mouseClick(w.findChild<QPushButton*>("SaveCVL"), Qt::LeftButton);
    const std::string list = w.game()->annotationList;
    prompter.forget();

    if (c.by == Close::Exit) {
      w.findChild<QAction*>("mnuExit")->trigger();
    } else if (c.by == Close::CtrlQ) {
      w.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
      QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    } else {
      w.close();
    }

    std::vector<Asked> questions;
    for (const Asked& a : prompter.asked())
      if (a.kind == Asked::Kind::SaveDiscardCancel) questions.push_back(a);
    if (c.answer) {
      ASSERT_EQ(questions.size(), 1u);
      EXPECT_EQ(questions[0].title, "Save CVL");
      EXPECT_EQ(questions[0].text, interaction::unsavedAnnotationsQuestion(*w.game(), interaction::Leaving::Exit));
    } else {
      EXPECT_TRUE(questions.empty());
    }
    EXPECT_EQ(w.isVisible(), !c.closes);
    // The drawings stay with a window that stays open.
    EXPECT_EQ(w.game()->annotationList, list);
    if (c.saved) {
      EXPECT_EQ(testing::readAll(g.annotationPath), list);
    } else if (c.readOnlyFile) {
      EXPECT_EQ(testing::readAll(g.annotationPath), old);
      ASSERT_EQ(prompter.asked().size(), 2u);  // the question, then why the save failed
      EXPECT_NE(prompter.asked()[1].text.find("the file is read-only"), std::string::npos);
    } else {
      EXPECT_FALSE(std::filesystem::exists(g.annotationPath));
    }
    // A save that answers the question says nothing more when it works.
    if (c.answer == SaveChoice::Save && c.saved) {
      EXPECT_EQ(prompter.asked().size(), 1u);
    }
  }
}

}  // namespace
}  // namespace corvane

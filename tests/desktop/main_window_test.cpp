#include "desktop/main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

#include "desktop/map_widget.h"
#include "interaction/annotation_tools.h"
#include "map/annotations.h"
#include "support/fixtures.h"
#include "support/widgets/modal_step.h"
#include "window_fixture.h"

namespace corvane {
using model::ViewWindow;
namespace {

using testing::demoGame;
using testing::WindowTest;

const char* const kMirror[12] = {"mnuToolBarButClear", "mnuToolBarButZoom", "mnuToolBarBut(2)",
                                 "mnuToolBarBut(3)",   "mnuToolBarBut(4)",  "mnuToolBarBut(5)",
                                 "mnuToolBarBut(6)",   "mnuToolBarBut(7)",  "mnuToolBarBut(8)",
                                 "mnuToolBarBut(9)",   "mnuToolBarBut(10)", "mnuToolBarBut(11)"};

// ---- toolbar and menus ---------------------------------------------------------------------

TEST_F(WindowTest, EveryOverlayButtonAndItsMenuItemMirrorEachOther) {
  for (int i = 2; i < 12; ++i) {
    SCOPED_TRACE(i);
    QToolButton* b = button(i);
    QAction* m = action(kMirror[i]);
    ASSERT_TRUE(b && m);
    const int before = window.redrawCount();

    b->click();
    EXPECT_TRUE(m->isChecked());
    EXPECT_TRUE(window.universeMap().switches().on[i]);
    EXPECT_EQ(window.redrawCount(), before + 1);

    m->trigger();  // the menu item switches the button off again and redraws
    EXPECT_FALSE(b->isChecked());
    EXPECT_FALSE(m->isChecked());
    EXPECT_FALSE(window.universeMap().switches().on[i]);
    EXPECT_EQ(window.redrawCount(), before + 2);

    m->trigger();
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(window.universeMap().switches().on[i]);
    b->click();
    EXPECT_FALSE(m->isChecked());
    EXPECT_EQ(window.redrawCount(), before + 4);
  }
}

// One set of switches, one picture: the orbital rings look the same whether or not the hab
// values were on in between (their solid fill must not turn the rings into discs).
TEST_F(WindowTest, SwitchingALayerOnAndOffAgainGivesTheSamePicture) {
  action("mnuOrbRad")->trigger();  // the radius prompt takes its default, 100 ly
  ASSERT_TRUE(window.universeMap().switches().on[map::kOrbitalRadius]);
  const QImage rings = window.universeMap().canvas().image().copy();
  int lit = 0;
  for (int y = 0; y < rings.height(); ++y)
    for (int x = 0; x < rings.width(); ++x) lit += rings.pixel(x, y) != qRgb(0, 0, 0);
  ASSERT_GT(lit, 0);

  button(5)->click();
  const QImage withHab = window.universeMap().canvas().image().copy();
  EXPECT_NE(withHab, rings);
  button(5)->click();

  EXPECT_EQ(window.universeMap().canvas().image(), rings);
}

// The orbital rings over the territory are alike whether the territory was just painted (on
// switching it on, after a resize) or put back from its kept picture (after a toggle of
// another layer).
TEST_F(WindowTest, RingsOverTheTerritoryAreAlikePaintedOrPutBack) {
  action("mnuOrbRad")->trigger();  // the radius prompt takes its default, 100 ly, every time
  QTest::mouseClick(button(map::kBorders), Qt::LeftButton);
  const QImage painted = window.universeMap().canvas().image().copy();

  QTest::mouseClick(button(map::kScanning), Qt::LeftButton);
  QTest::mouseClick(button(map::kScanning), Qt::LeftButton);
  EXPECT_EQ(window.universeMap().canvas().image(), painted);

  // A resize drops the kept picture; back at the first size the territory is painted again.
  const QSize size = window.size();
  window.resize(size + QSize(120, 90));
  QTest::mouseClick(button(map::kScanning), Qt::LeftButton);
  ASSERT_NE(window.universeMap().canvas().image().size(), painted.size());
  window.resize(size);
  QTest::mouseClick(button(map::kScanning), Qt::LeftButton);
  EXPECT_EQ(window.universeMap().canvas().image(), painted);
}

// The mouse click first moves the focus to the button, its menu item acts as the click.
TEST_F(WindowTest, AButtonClickOrItsMenuItemGivesTheMapTheFocus) {
  auto* races = child<QComboBox>("Combo1");
  races->setFocus();
  QTest::mouseClick(button(2), Qt::LeftButton);
  EXPECT_TRUE(window.universeMap().switches().on[map::kPlanets]);
  EXPECT_EQ(window.focusWidget(), window.universe());

  races->setFocus();
  ASSERT_EQ(window.focusWidget(), races);
  action("mnuToolBarBut(3)")->trigger();
  EXPECT_TRUE(button(3)->isChecked());
  EXPECT_EQ(window.focusWidget(), window.universe());

  // The other views only redraw.
  races->setFocus();
  action("mnuIron")->trigger();
  EXPECT_EQ(window.focusWidget(), races);
}

TEST_F(WindowTest, TheTerritoryLayerShowsItsProgressInTheStatusRow) {
  auto* bar = child<QProgressBar>("ProgressBar1");
  ASSERT_NE(bar, nullptr);
  button(map::kBorders)->click();
  EXPECT_GT(bar->maximum(), 1);
  EXPECT_EQ(bar->value(), bar->maximum());  // done
}

TEST_F(WindowTest, TheZoomButtonArmsTheZoomAndReleasingItRestoresTheFullView) {
  const ViewWindow full = window.universeMap().view().window;
  button(1)->click();
  EXPECT_TRUE(action("mnuToolBarButZoom")->isChecked());
  EXPECT_TRUE(window.universeMap().view().zoomActive);
  EXPECT_EQ(window.universeMap().view().zoomState, map::ZoomState::Armed);
  window.universeMap().view().setWindow(ViewWindow{100, 400, 100, 400});  // as the zoom square sets it
  window.universeMap().view().zoomState = map::ZoomState::Idle;

  button(2)->click();  // zoomed redraws keep the window
  EXPECT_EQ(window.universeMap().view().window, (ViewWindow{100, 400, 100, 400}));

  action("mnuToolBarButZoom")->trigger();
  EXPECT_FALSE(button(1)->isChecked());
  EXPECT_FALSE(window.universeMap().view().zoomActive);
  EXPECT_EQ(window.universeMap().view().window, full);
}

TEST_F(WindowTest, TheTwoPlanetNameItemsExcludeEachOther) {
  QAction* coloured = action("mnuNames(0)");
  QAction* white = action("mnuNames(1)");
  const int before = window.redrawCount();
  coloured->trigger();
  EXPECT_TRUE(window.universeMap().switches().on[map::kNamesColoured]);
  white->trigger();
  EXPECT_FALSE(coloured->isChecked());
  EXPECT_TRUE(white->isChecked());
  EXPECT_FALSE(window.universeMap().switches().on[map::kNamesColoured]);
  EXPECT_TRUE(window.universeMap().switches().on[map::kNamesWhite]);
  coloured->trigger();
  EXPECT_TRUE(coloured->isChecked());
  EXPECT_FALSE(white->isChecked());
  coloured->trigger();  // and both may be off
  EXPECT_FALSE(coloured->isChecked());
  EXPECT_FALSE(white->isChecked());
  EXPECT_FALSE(window.universeMap().switches().on[map::kNamesColoured] ||
               window.universeMap().switches().on[map::kNamesWhite]);
  EXPECT_EQ(window.redrawCount(), before + 4);
}

TEST_F(WindowTest, EachOtherViewItemFlipsItsLayerAndRedraws) {
  struct Case {
    const char* item;
    map::Switch flag;
  };
  const Case cases[] = {
      {"mnuIron", map::kIron},
      {"mnuBora", map::kBora},
      {"mnuGerm", map::kGerm},
      {"MnuAvgMC", map::kAvgMC},
      {"mnuAge", map::kAge},
      {"mnuTerra", map::kTerra},
      {"mnuTerrEdge", map::kTerritoryEdges},
      {"mnuGPR", map::kExpansion},
      {"mnuOrbRad", map::kOrbitalRadius},
      {"mnuStarGate", map::kCompleteStargates},
      {"mnuStarGate2", map::kLowRiskStargates},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* a = action(c.item);
    ASSERT_TRUE(a);
    const int before = window.redrawCount();
    a->trigger();
    EXPECT_TRUE(window.universeMap().switches().on[c.flag]);
    EXPECT_TRUE(a->isChecked());
    a->trigger();
    EXPECT_FALSE(window.universeMap().switches().on[c.flag]);
    EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(window.redrawCount(), before + 2);
  }
}

TEST_F(WindowTest, ClearMapSwitchesEverythingOffButKeepsTheZoom) {
  button(1)->click();
  window.universeMap().view().setWindow(ViewWindow{100, 400, 100, 400});
  window.universeMap().view().zoomState = map::ZoomState::Idle;
  for (int i : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) button(i)->click();
  for (const char* item : {"mnuNames(1)", "mnuIron", "mnuBora", "mnuGerm", "MnuAvgMC", "mnuAge", "mnuTerra",
                           "mnuTerrEdge", "mnuGPR", "mnuOrbRad", "mnuStarGate", "mnuStarGate2"})
    action(item)->trigger();
  window.universeMap().view().selectedX = 200;
  window.universeMap().view().selectedY = 200;
  window.positionSelector(200, 200);
  ASSERT_TRUE(window.universe()->selectorVisible());

  button(0)->click();

  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const bool zoom = i == map::kZoom;
    EXPECT_EQ(button(i)->isChecked(), zoom);
    EXPECT_EQ(action(kMirror[i])->isChecked(), zoom);
  }
  for (QAction* a : window.findChild<QMenu*>("mnuOtherOverlays")->actions()) {
    SCOPED_TRACE(a->objectName().toStdString());
    EXPECT_FALSE(a->isChecked());
  }
  EXPECT_EQ(window.universeMap().view().window, (ViewWindow{100, 400, 100, 400}));
  EXPECT_FALSE(window.universe()->selectorVisible());
  EXPECT_EQ(window.universeMap().view().selectedX, 0);
}

TEST_F(WindowTest, ChoosingARaceRedrawsOnlyWithTheEstimatedHabButtonChecked) {
  auto* combo = child<QComboBox>("Combo1");
  ASSERT_GE(combo->count(), 2);
  int before = window.redrawCount();
  combo->setCurrentIndex(1);
  EXPECT_EQ(window.redrawCount(), before);

  button(map::kEstimatedHab)->click();
  before = window.redrawCount();
  combo->setCurrentIndex(0);
  EXPECT_EQ(window.redrawCount(), before + 1);
}

TEST_F(WindowTest, HideSelectorHidesTheMarker) {
  window.universeMap().view().selectedX = 300;
  window.universeMap().view().selectedY = 300;
  button(2)->click();  // every redraw places the marker again
  ASSERT_TRUE(window.universe()->selectorVisible());
  action("mnuHideSelect")->trigger();
  EXPECT_FALSE(window.universe()->selectorVisible());
  EXPECT_EQ(window.universeMap().view().selectedX, 0);
  EXPECT_EQ(window.universeMap().view().selectedY, 0);
}

// Timer1 is driven tick by tick, as its timeouts would come: a shown marker takes a fresh
// light colour at every tick, a hidden one keeps its colour.
TEST_F(WindowTest, TheMarkerBlinksInLightColours) {
  auto* timer = window.findChild<QTimer*>("Timer1");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 250);
  const auto tick = [timer] {
    QTimerEvent timeout(timer->timerId());
    QCoreApplication::sendEvent(timer, &timeout);
  };
  const QColor start(255, 192, 255);
  EXPECT_EQ(window.universe()->selectorColour(), start);
  tick();
  EXPECT_EQ(window.universe()->selectorColour(), start);  // no marker, no blink

  window.positionSelector(300, 300);
  std::set<QRgb> seen{start.rgb()};
  for (int i = 0; i < 8; ++i) {
    tick();
    const QColor c = window.universe()->selectorColour();
    for (int channel : {c.red(), c.green(), c.blue()}) {
      EXPECT_GE(channel, 192);
      EXPECT_LE(channel, 255);
    }
    seen.insert(c.rgb());
  }
  // Eight fresh draws from 64 x 64 x 64 colours never all repeat the starting one.
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(WindowTest, TheRedrawShowsTheCanvasAtTheMapsSize) {
  button(2)->click();
  EXPECT_EQ(window.universeMap().canvas().pixelSize(), window.universe()->width());
  EXPECT_EQ(window.universe()->picture().size(), QSize(window.universe()->width(), window.universe()->width()));
}

// ---- arrow keys ----------------------------------------------------------------------------

TEST_F(WindowTest, ArrowKeysDoNothingInTheFullView) {
  const map::ViewState before = window.universeMap().view();
  const int redraws = window.redrawCount();
  QTest::keyClick(window.universe(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(window.universeMap().view().window, before.window);
  EXPECT_EQ(window.redrawCount(), redraws);
}

TEST_F(WindowTest, ArrowKeysPanAZoomedViewOnceEach) {
  button(1)->click();
  window.universeMap().view().setWindow(ViewWindow{100, 500, 100, 500});  // DrawScale 25
  window.universeMap().view().zoomState = map::ZoomState::Idle;
  window.universeMap().view().selectedX = 300;
  window.universeMap().view().selectedY = 300;
  int redraws = window.redrawCount();

  // The map ignores arrows, so the key climbs to the window; it must still move once.
  QTest::keyClick(window.universe(), Qt::Key_Left, Qt::ControlModifier);  // round(12.5) = 12
  EXPECT_EQ(window.universeMap().view().window, (ViewWindow{88, 488, 100, 500}));
  EXPECT_EQ(window.redrawCount(), redraws + 1);
  EXPECT_TRUE(window.universe()->selectorVisible());

  QTest::keyClick(window.universe(), Qt::Key_Up);  // no modifier: 1 light-year
  EXPECT_EQ(window.universeMap().view().window, (ViewWindow{88, 488, 99, 499}));

  // The window sees the key before the focused control: the race selector also pans.
  redraws = window.redrawCount();
  QTest::keyClick(child<QComboBox>("Combo1"), Qt::Key_Right, Qt::ShiftModifier | Qt::AltModifier);  // M = 5
  EXPECT_EQ(window.universeMap().view().window, (ViewWindow{119, 519, 99, 499}));  // round(31.25) = 31
  EXPECT_EQ(window.redrawCount(), redraws + 1);

  redraws = window.redrawCount();
  QTest::keyClick(window.universe(), Qt::Key_A);
  EXPECT_EQ(window.redrawCount(), redraws);
}

// ---- load side -----------------------------------------------------------------------------

TEST_F(WindowTest, ALoadSwitchesEveryButtonOffAndShowsAnEmptyMap) {
  for (int i = 2; i < 12; ++i) button(i)->click();
  action("mnuNames(0)")->trigger();
  action("mnuIron")->trigger();
  window.universeMap().view().selectedX = 300;
  window.universeMap().view().selectedY = 300;
  window.positionSelector(300, 300);

  window.showGame(demoGame());

  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(button(i)->isChecked());
    EXPECT_FALSE(action(kMirror[i])->isChecked());
    EXPECT_TRUE(button(i)->isEnabled());
  }
  EXPECT_FALSE(action("mnuNames(0)")->isChecked());
  EXPECT_FALSE(action("mnuIron")->isChecked());
  EXPECT_FALSE(window.universeMap().switches().on[map::kNamesColoured] ||
               window.universeMap().switches().on[map::kIron]);
  EXPECT_FALSE(window.universe()->selectorVisible());
  EXPECT_EQ(window.universeMap().view().window,
            (ViewWindow{0, demoGame().geometry.maxCoord, 0, demoGame().geometry.maxCoord}));
  const QImage& picture = window.universe()->picture();
  EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2), qRgb(0, 0, 0));
}

TEST_F(WindowTest, TheLoadModeDecidesTheBorderAndAdvancedControls) {
  struct Case {
    const char* what;
    bool borders, advanced;
  };
  for (const Case& c : {Case{"advanced data, borders", true, true}, Case{"advanced data", false, true},
                        Case{"basic data, borders", true, false}, Case{"basic data", false, false}}) {
    SCOPED_TRACE(c.what);
    model::Game g = demoGame();
    g.loadMode = {c.advanced ? model::DataMode::Advanced : model::DataMode::Basic, c.borders};
    window.showGame(std::move(g));
    EXPECT_EQ(button(map::kBorders)->isEnabled(), c.borders);
    EXPECT_EQ(action("mnuTerrEdge")->isEnabled(), c.borders);
    EXPECT_EQ(action("mnuToolBarBut(4)")->isEnabled(), c.borders);
    EXPECT_EQ(action("mnuTerra")->isEnabled(), c.advanced);
    EXPECT_EQ(action("mnuStarGate")->isEnabled(), c.advanced);
    // Everything else is switched on by any load.
    EXPECT_TRUE(button(map::kPlanets)->isEnabled());
    EXPECT_TRUE(action("mnuIron")->isEnabled());
    EXPECT_TRUE(child<QComboBox>("Combo1")->isEnabled());
    EXPECT_TRUE(window.findChild<QMenu*>("mnuData")->menuAction()->isEnabled());
    EXPECT_TRUE(window.findChild<QMenu*>("mnuOver")->menuAction()->isEnabled());
  }
}

TEST(MainWindowBeforeALoad, OffersNoSwitches) {
  desktop::MainWindow window;
  toolkit::ScriptedPrompter prompter;
  window.setPrompter(&prompter);
  for (int i = 0; i < 12; ++i) {
    auto* b = window.findChild<QToolButton*>(QString("OvButt(%1)").arg(i));
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->isEnabled());
    b->click();
    EXPECT_FALSE(b->isChecked());
  }
  EXPECT_FALSE(window.findChild<QComboBox*>("Combo1")->isEnabled());
  EXPECT_FALSE(window.findChild<QMenu*>("mnuOver")->menuAction()->isEnabled());
  EXPECT_FALSE(window.findChild<QMenu*>("mnuData")->menuAction()->isEnabled());
  // The items of a disabled menu are off too, shortcuts included.
  QAction* planets = window.findChild<QAction*>("mnuToolBarBut(2)");
  EXPECT_FALSE(planets->isEnabled());
  planets->trigger();
  EXPECT_FALSE(window.universeMap().switches().on[map::kPlanets]);
  EXPECT_EQ(window.redrawCount(), 0);
  // Nothing to save before a load.
  window.findChild<QAction*>("mnuSaveRaceC")->trigger();
  EXPECT_TRUE(prompter.asked().empty());
}

TEST(MainCaption, NamesTheMapAndTheYearWhenThereIsOne) {
  model::Game g;
  g.setMapPath("/games/stars/GAME.MAP");
  g.gameYear = 2405;
  EXPECT_EQ(desktop::mainCaption(g),
            "Corvane for Stars!   Version " CORVANE_VERSION_TEXT "  { GAME.MAP  Year: 2405 }");
  g.gameYear = 0;
  EXPECT_EQ(desktop::mainCaption(g), "Corvane for Stars!   Version " CORVANE_VERSION_TEXT "  { GAME.MAP }");
}

TEST_F(WindowTest, TheCaptionFollowsTheLoadedGame) {
  EXPECT_EQ(window.windowTitle().toStdString(),
            "Corvane for Stars!   Version " CORVANE_VERSION_TEXT "  { demo.map  Year: 2410 }");
}

TEST_F(WindowTest, TheDetailsPanelHasItsSevenPages) {
  auto* detail = child<QTabWidget>("Detail");
  ASSERT_EQ(detail->count(), 7);
  const char* titles[] = {"Planet", "Minerals", "Pop.", "Hab", "CVL", "Stargate", "Fleets"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(detail->tabText(i).toStdString(), titles[i]);
  // All of them in view at once, none behind the bar's scroll buttons.
  const auto* bar = detail->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_LE(bar->tabRect(6).right(), detail->width());
}

TEST_F(WindowTest, MenusCarryTheirCaptionsAndShortcuts) {
  struct Case {
    const char* item;
    const char* caption;
    const char* keys;
  };
  const Case cases[] = {
      {"mnuMap", "Load Data", "Ctrl+L"},
      {"mnuSave", "Save Map", "Ctrl+S"},
      {"mnuSaveRaceC", "Save Race Colours", "Ctrl+R"},
      {"mnuExit", "E&xit", "Ctrl+Q"},
      {"mnuSearchPlanet", "&Search for Planet", "Ctrl+F"},
      {"mnuHideSelect", "Hide Selector", ""},
      {"mnuGrid", "Planet &Grid", "Ctrl+G"},
      {"mnuGrid2", "&Empire Statistics", "Ctrl+E"},
      {"mnuToolBarButClear", "Clear Map", "Ctrl+X"},
      {"mnuToolBarButZoom", "Zoom", "Ctrl+Z"},
      {"mnuToolBarBut(3)", "Safe Startgate Distances", "Ctrl+F2"},
      {"mnuToolBarBut(10)", "CVL Drawing", "Ctrl+F9"},
      {"mnuToolBarBut(11)", "Estimate Hab Values", ""},
      {"mnuNames(0)", "Show Names (Coloured)", "Shift+F1"},
      {"mnuNames(1)", "Show Names (White)", ""},
      {"mnuGPR", "Empire Expansion", "Shift+F9"},
      {"mnuStarGate2", "Low Risk Stargate Network", "Shift+F12"},
      {"mnuOptions", "Options", ""},
      {"mnuAbout", "&About", ""},
      {"mnuThanks", "&Thanks to...", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* a = action(c.item);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text().toStdString(), c.caption);
    EXPECT_EQ(a->shortcut().toString().toStdString(), c.keys);
  }
  EXPECT_EQ(window.findChild<QMenu*>("mnuToolbarOverlays")->title().toStdString(), "Toolbar Views");
  EXPECT_EQ(window.findChild<QMenu*>("mnuOtherOverlays")->title().toStdString(), "Other Views");
  EXPECT_EQ(button(1)->toolTip().toStdString(), "Zoom In (Keeps existing Overlays)");
  EXPECT_EQ(button(11)->text().toStdString(), "Show Est Hab >");
}

TEST_F(WindowTest, TheHelpBoxesShowTheirCaptionsAndCloseWithOk) {
  struct Case {
    const char* item;
    const char* form;
    const char* caption;
    const char* text;  // a label the box shows
  };
  for (const Case& c : {Case{"mnuAbout", "About", "About Corvane", "Version " CORVANE_VERSION_TEXT},
                        Case{"mnuThanks", "Thanksto", "Special Thanks to", "My Thanks to..."}}) {
    SCOPED_TRACE(c.item);
    std::string form, caption;
    bool hasText = false;
    {
      const testing::ModalStep answer("", [&](QWidget& box) {
        form = box.objectName().toStdString();
        caption = box.windowTitle().toStdString();
        for (QLabel* l : box.findChildren<QLabel*>()) hasText |= l->text() == c.text;
        auto* ok = box.findChild<QPushButton*>("cmdOK");
        ASSERT_NE(ok, nullptr);
        ok->click();
        EXPECT_FALSE(box.isVisible());
      });
      action(c.item)->trigger();  // returns once OK has closed the box
    }
    EXPECT_EQ(form, c.form);
    EXPECT_EQ(caption, c.caption);
    EXPECT_TRUE(hasText);
  }
}

// ---- resize --------------------------------------------------------------------------------

// The layout follows the window's outer size, frame included.
void resizeOuter(QWidget& window, int width, int height) {
  const QSize frame = window.frameGeometry().size() - window.size();
  window.resize(width - frame.width(), height - frame.height());
}

TEST_F(WindowTest, ATooLowWindowKeepsItsLayout) {
  resizeOuter(window, 1067, 800);
  const desktop::MainLayout before = window.currentLayout();
  const QRect map = window.universe()->geometry();
  resizeOuter(window, 1067, 4000 / 15);
  ASSERT_EQ(window.frameGeometry().height(), 4000 / 15);
  EXPECT_EQ(window.currentLayout(), before);
  EXPECT_EQ(window.universe()->geometry(), map);
}

TEST_F(WindowTest, TheMapFillsTheWindowHeightAndTheDetailsStandBesideIt) {
  resizeOuter(window, 1067, 800);  // 16005 x 12000 twips
  ASSERT_EQ(window.frameGeometry().size(), QSize(1067, 800));
  EXPECT_DOUBLE_EQ(window.currentLayout().universe.width, 10250);
  const QRect map = window.universe()->geometry();
  EXPECT_EQ(map.width(), 683);
  EXPECT_EQ(map.height(), 683);
  const QRect detail = child<QTabWidget>("Detail")->geometry();
  EXPECT_EQ(detail.left(), desktop::toPixels(10250 + 75));
  EXPECT_EQ(detail.top(), desktop::toPixels(10250 + 560 - 3705));

  button(2)->click();
  EXPECT_EQ(window.universe()->picture().width(), 683);
}

// The events of a resize handled, as the program's event loop handles them: the new geometry
// from the window system, the resize it brings, then the redraw that waits for it.
void settle() {
  for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
}

// Whatever changes the window's size, the map is drawn again at its new size, the picture
// it would get from a redraw asked for at that size; a redraw asked for is not counted.
TEST_F(WindowTest, TheMapIsDrawnAgainAtEveryNewSize) {
  resizeOuter(window, 1067, 800);
  button(2)->click();
  button(4)->click();
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"larger", [&] { resizeOuter(window, 1200, 900); }},
      {"smaller", [&] { resizeOuter(window, 900, 700); }},
      {"maximised", [&] { window.showMaximized(); }},
      {"restored", [&] { window.showNormal(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = window.universe()->width();
    const int redraws = window.redrawCount();
    c.change();
    settle();
    ASSERT_NE(window.universe()->width(), before);
    EXPECT_EQ(window.universe()->picture().width(), window.universe()->width());
    EXPECT_EQ(window.universeMap().canvas().pixelSize(), window.universe()->width());
    EXPECT_EQ(window.redrawCount(), redraws);
    const QImage drawn = window.universe()->picture();
    button(2)->click();
    button(2)->click();
    EXPECT_EQ(drawn, window.universe()->picture());
  }
}

// A new size changes nothing but the size: the line the tools drew stays on the map over
// every layer, the tool, the colour, the pending band and the list stay as they were.
TEST_F(WindowTest, ANewSizeKeepsWhatTheToolsDrewAndTheToolsAsTheyAre) {
  resizeOuter(window, 1067, 800);
  button(2)->click();
  desktop::MapWidget* map = window.universe();
  QTest::mouseClick(child<QToolButton>("DColour(4)"), Qt::LeftButton);
  QTest::mouseClick(child<QToolButton>("Draw(2)"), Qt::LeftButton);
  const QPoint from(100, 120), to(300, 200);
  const QPointF a = map->toUnits(QPointF(from)), b = map->toUnits(QPointF(to));
  QTest::mouseClick(map, Qt::LeftButton, {}, from);
  QTest::mouseClick(map, Qt::LeftButton, {}, to);
  QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(50, 60));  // a second line under way
  const std::string list = window.game()->annotationList;
  ASSERT_NE(list.find("L,"), std::string::npos);
  const QString box = child<QPlainTextEdit>("PlotBox")->toPlainText();
  const int redraws = window.redrawCount();
  prompter.forget();

  resizeOuter(window, 1200, 900);
  settle();

  EXPECT_EQ(window.universeMap().canvas().pixelSize(), map->width());
  EXPECT_EQ(window.annotationTool().tool(), interaction::Tool::Line);
  EXPECT_EQ(window.annotationTool().colourIndex(), 5);
  EXPECT_TRUE(window.annotationTool().rubberBand().visible);
  EXPECT_TRUE(child<QToolButton>("Draw(2)")->isChecked());
  EXPECT_EQ(window.game()->annotationList, list);
  EXPECT_EQ(child<QPlainTextEdit>("PlotBox")->toPlainText(), box);
  EXPECT_EQ(window.redrawCount(), redraws);
  EXPECT_TRUE(prompter.asked().empty());
  const QImage drawn = map->picture();

  // The same: the layers drawn afresh at this size, the line painted over them.
  button(2)->click();
  button(2)->click();
  map::AnnotationShape line;
  line.kind = map::AnnotationShape::Kind::Line;
  line.x1 = a.x();
  line.y1 = a.y();
  line.x2 = b.x();
  line.y2 = b.y();
  line.colour = 5;
  map::paintAnnotation(window.universeMap().canvas(), line);
  EXPECT_EQ(drawn, window.universeMap().canvas().image());
}

// The orbital radius asks its distance whenever it is drawn as asked; drawn again at a new
// size it keeps the distance given.
TEST_F(WindowTest, ANewSizeAsksNoOrbitalRadiusAgain) {
  resizeOuter(window, 1067, 800);
  button(2)->click();
  prompter.answerInput("150");
  action("mnuOrbRad")->trigger();
  ASSERT_EQ(prompter.asked().size(), 1u);
  ASSERT_TRUE(window.universeMap().switches().on[map::kOrbitalRadius]);
  prompter.forget();

  resizeOuter(window, 1200, 900);
  settle();
  EXPECT_TRUE(prompter.asked().empty());
  EXPECT_TRUE(window.universeMap().switches().on[map::kOrbitalRadius]);
  const QImage drawn = window.universe()->picture();

  prompter.answerInput("150");
  button(2)->click();
  prompter.answerInput("150");
  button(2)->click();
  EXPECT_EQ(prompter.asked().size(), 2u);
  EXPECT_EQ(drawn, window.universe()->picture());
}

// Restored from the maximised start, the window stands inside the screen's free area with
// its frame, not as large as the screen with its title bar above the top edge.
TEST(MainWindowStart, RestoredTheWindowStandsInsideTheScreen) {
  desktop::MainWindow w;
  w.showAtStart();
  settle();
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(w.isMaximized());
  w.showNormal();
  settle();
  const QRect frame = w.frameGeometry();
  EXPECT_TRUE(available.contains(frame))
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_LT(frame.width(), available.width());
  EXPECT_LT(frame.height(), available.height());
  EXPECT_GT(frame.top(), available.top());
}

// ---- the kept territory picture -----------------------------------------------------------

int litPixels(const QImage& image) {
  int lit = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) lit += image.pixel(x, y) != qRgb(0, 0, 0);
  return lit;
}

// The demo has borders: the first full view with them on paints the territory and keeps its
// picture; redraws for other overlays put that picture back instead of painting again.
TEST_F(WindowTest, TheKeptTerritoryIsPutBackWhileOtherOverlaysChange) {
  button(4)->click();
  ASSERT_TRUE(window.universeMap().territory().holdsPicture());
  const auto kept = window.universeMap().territory().picture().data;
  const QImage territory = window.universeMap().canvas().image().copy();
  ASSERT_GT(litPixels(territory), 0);

  button(2)->click();
  button(2)->click();
  EXPECT_EQ(window.universeMap().territory().picture().data, kept);
  EXPECT_EQ(window.universeMap().canvas().image(), territory);
}

TEST_F(WindowTest, ANewGameDropsTheKeptTerritory) {
  button(4)->click();
  ASSERT_TRUE(window.universeMap().territory().holdsPicture());
  window.showGame(demoGame());
  EXPECT_FALSE(window.universeMap().territory().holdsPicture());
}

// A picture of the old size would not fit the canvas: the territory is painted again at the
// new one.
TEST_F(WindowTest, ANewMapSizePaintsTheTerritoryAgain) {
  resizeOuter(window, 1067, 800);
  button(4)->click();
  const auto kept = window.universeMap().territory().picture().data;
  resizeOuter(window, 1200, 900);
  button(2)->click();
  button(2)->click();  // only the territory on again, at the new size
  ASSERT_TRUE(window.universeMap().territory().holdsPicture());
  EXPECT_NE(window.universeMap().territory().picture().data, kept);
  EXPECT_EQ(window.universeMap().canvas().image().width(), window.universe()->width());
  EXPECT_GT(litPixels(window.universeMap().canvas().image()), 0);
}

// A window of 16005 x 12000 twips: the legend hangs from its right edge in two columns of
// eight rows 360 twips apart, the status row stands 1170 twips above its bottom edge.
TEST_F(WindowTest, TheLegendAndTheStatusRowStandWhereTheLayoutPutsThem) {
  resizeOuter(window, 1067, 800);
  ASSERT_EQ(window.frameGeometry().size(), QSize(1067, 800));
  const auto placed = [&](const QString& name) {
    QWidget* w = child<QWidget>(name);
    return w ? QRect(w->mapTo(window.centralWidget(), QPoint(0, 0)), w->size()) : QRect();
  };
  for (int row = 0; row < 8; ++row) {
    SCOPED_TRACE(row);
    const int top = desktop::toPixels(450 + 360 * row);
    EXPECT_EQ(placed(QString("Race(%1)").arg(row)), QRect(763, top, 103, 22));       // 11445 twips
    EXPECT_EQ(placed(QString("RaceC(%1)").arg(row)), QRect(868, top, 43, 22));       // 13020
    EXPECT_EQ(placed(QString("Race(%1)").arg(row + 8)), QRect(912, top, 102, 22));   // 13680
    EXPECT_EQ(placed(QString("RaceC(%1)").arg(row + 8)), QRect(1016, top, 43, 22));  // 15240
  }
  // The map is 10250 twips wide; the fields take a fifth, 1 / 3.3 and 1 / 2.05 of it.
  EXPECT_EQ(placed("XYCoord"), QRect(0, 722, 137, 19));
  EXPECT_EQ(placed("theplanet"), QRect(140, 722, 207, 19));
  EXPECT_EQ(placed("ProgressBar1"), QRect(350, 722, 333, 19));
}

}  // namespace
}  // namespace corvane

// Wheel zoom, panning by dragging and the View menu's zoom keys, driven through real wheel,
// mouse and key events on the map widget; and the steps' arithmetic on its own.
#include "desktop/view_navigation.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

#include "cli/render.h"
#include "desktop/map_widget.h"
#include "model/numbers.h"
#include "support/fixtures.h"
#include "window_fixture.h"

namespace corvane {
namespace {

using desktop::kZoomStep;
using desktop::ViewChange;
using desktop::ViewNavigation;

// ---- the steps on their own --------------------------------------------------------------

model::Game universeOf(int maxCoord) {
  model::Game game;
  game.geometry.maxCoord = static_cast<int16_t>(maxCoord);
  return game;
}

map::ViewState zoomedTo(model::ViewWindow w) {
  map::ViewState v;
  v.setWindow(w);
  v.zoomActive = true;
  return v;
}

TEST(ViewNavigationSteps, StepsInAndOutComeBackToTheSameWidth) {
  const model::Game game = universeOf(2000);  // 1000 light-years across
  ViewNavigation nav;
  map::ViewState view = map::ViewState::forGame(game);
  std::vector<int> widths;
  for (int i = 0; i < 6; ++i) {
    const ViewChange c = nav.zoom(view, game, 3000, 7000, 1);
    ASSERT_EQ(c.kind, ViewChange::Kind::Window);
    view = zoomedTo(c.window);
    widths.push_back(c.window.x1 - c.window.x0);
  }
  // Each width is the exact one rounded, not the last rounded one narrowed again.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(widths[i], model::roundHalfEven(1000 / std::pow(kZoomStep, i + 1))) << i;
  for (int i = 4; i >= 0; --i) {
    const ViewChange c = nav.zoom(view, game, 3000, 7000, -1);
    ASSERT_EQ(c.kind, ViewChange::Kind::Window);
    view = zoomedTo(c.window);
    EXPECT_EQ(c.window.x1 - c.window.x0, widths[i]) << i;
  }
  EXPECT_EQ(nav.zoom(view, game, 3000, 7000, -1).kind, ViewChange::Kind::WholeMap);
}

TEST(ViewNavigationSteps, ZoomStaysInsideTheUniverseAndStopsAtTheNarrowest) {
  const model::Game game = universeOf(2000);
  ViewNavigation nav;
  struct Case {
    model::ViewWindow from;
    double cx, cy;
    int notches;
    model::ViewWindow to;
  };
  const Case cases[] = {
      // The far corner of the full view under the pointer: the window keeps to the universe.
      {{0, 2000, 0, 2000}, 10010, 10010, 1, {200, 1000, 200, 1000}},
      {{0, 2000, 0, 2000}, 0, 0, 1, {0, 800, 0, 800}},
      // A zoom box's window reaching beyond the edge comes back inside at the next step.
      {{900, 1300, 900, 1300}, 5000, 5000, 1, {680, 1000, 680, 1000}},
      // Narrowing below the narrowest window stops at it.
      {{500, 524, 500, 524}, 5000, 5000, 1, {502, 522, 502, 522}},
      // A zoom box narrower than that still widens.
      {{500, 505, 500, 505}, 0, 0, -1, {500, 506, 500, 506}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.x0 << ".." << c.from.x1 << " at " << c.cx);
    map::ViewState view = c.from.x1 == 2000 ? map::ViewState::forGame(game) : zoomedTo(c.from);
    const ViewChange change = nav.zoom(view, game, c.cx, c.cy, c.notches);
    ASSERT_EQ(change.kind, ViewChange::Kind::Window);
    EXPECT_EQ(change.window, c.to);
  }
  // As narrow as it goes, or the whole map widened: nothing to do.
  EXPECT_EQ(nav.zoom(zoomedTo({500, 520, 500, 520}), game, 5000, 5000, 1).kind, ViewChange::Kind::None);
  EXPECT_EQ(nav.zoom(map::ViewState::forGame(game), game, 5000, 5000, -1).kind, ViewChange::Kind::None);
}

TEST(ViewNavigationSteps, SmallPansAddUpAndStopAtTheEdges) {
  const model::Game game = universeOf(2000);
  ViewNavigation nav;
  map::ViewState view = zoomedTo({500, 600, 500, 600});  // DrawScale 100
  // Five drags of 0.3 light-years each: 1.5 in all, the window two to the left (498.5 to even).
  for (int i = 0; i < 5; ++i) {
    const ViewChange c = nav.pan(view, game, 30, 0);
    if (c.kind == ViewChange::Kind::Window) view = zoomedTo(c.window);
  }
  EXPECT_EQ(view.window, (model::ViewWindow{498, 598, 500, 600}));
  EXPECT_EQ(nav.pan(view, game, 1e6, -1e6).window, (model::ViewWindow{0, 100, 900, 1000}));
  EXPECT_EQ(nav.pan(map::ViewState::forGame(game), game, 500, 500).kind, ViewChange::Kind::None);
}

// ---- on the window -------------------------------------------------------------------------

class ViewNavigationTest : public testing::WindowTest {
 protected:
  desktop::MapWidget* map() { return window.universe(); }
  const map::ViewState& view() { return window.universeMap().view(); }
  int universeWidth() { return window.game()->geometry.maxCoord - 1000; }
  int windowWidth() { return view().window.x1 - view().window.x0; }

  void wheel(QPoint at, int eighths) {
    QWheelEvent e(QPointF(at), QPointF(map()->mapToGlobal(at)), QPoint(), QPoint(0, eighths), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map(), &e);
  }
  // The universe point (stored light-years) a widget pixel shows.
  QPointF storedAt(QPointF pixel) {
    const QPointF u = map()->toUnits(pixel);
    return {view().window.x0 + u.x() / view().drawScale, view().window.y0 + u.y() / view().drawScale};
  }
  // `lightYears` of the rounded window, and a pixel for the pointer's own rounding.
  double within(double lightYears) { return lightYears + 1 / (view().drawScale * map()->pixelsPerUnit()); }
  // A zoom step puts the window's rounding half a light-year off at most; a pan, rounded
  // before and after, a light-year.
  void expectUnder(QPointF pixel, QPointF stored, double lightYears = 0.5) {
    const QPointF now = storedAt(pixel);
    EXPECT_NEAR(now.x(), stored.x(), within(lightYears));
    EXPECT_NEAR(now.y(), stored.y(), within(lightYears));
  }
  void expectZoomedIn() {
    EXPECT_TRUE(view().zoomActive);
    EXPECT_EQ(view().zoomState, map::ZoomState::Idle);
    EXPECT_TRUE(button(1)->isChecked());
    EXPECT_TRUE(action("mnuToolBarButZoom")->isChecked());
    EXPECT_DOUBLE_EQ(view().drawScale, 10000.0 / windowWidth());
  }
  void expectWholeMap() {
    map::ViewState full = map::ViewState::forGame(*window.game());
    EXPECT_EQ(view().window, full.window);
    EXPECT_DOUBLE_EQ(view().drawScale, full.drawScale);
    EXPECT_FALSE(view().zoomActive);
    EXPECT_FALSE(button(1)->isChecked());
    EXPECT_FALSE(action("mnuToolBarButZoom")->isChecked());
  }
  void activate() {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QCoreApplication::processEvents();
  }
};

TEST_F(ViewNavigationTest, AWheelNotchKeepsThePointUnderThePointer) {
  struct Case {
    double fx, fy;  // the pointer, as a share of the map's width and height
    int notches;
  };
  const Case cases[] = {{0.5, 0.5, 3}, {0.3, 0.6, 2}, {0.7, 0.35, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fx << ", " << c.fy);
    action("mnuWholeMap")->trigger();
    const QPoint at(static_cast<int>(map()->width() * c.fx), static_cast<int>(map()->width() * c.fy));
    const QPointF under = storedAt(at);
    for (int i = 1; i <= c.notches; ++i) {
      const int redraws = window.redrawCount();
      wheel(at, 120);
      EXPECT_EQ(window.redrawCount(), redraws + 1);
      EXPECT_EQ(windowWidth(), model::roundHalfEven(universeWidth() / std::pow(kZoomStep, i)));
      expectZoomedIn();
      expectUnder(at, under);
    }
    // Back out, notch by notch, about the same point.
    for (int i = c.notches - 1; i >= 1; --i) {
      wheel(at, -120);
      EXPECT_EQ(windowWidth(), model::roundHalfEven(universeWidth() / std::pow(kZoomStep, i)));
      expectUnder(at, under);
    }
    wheel(at, -120);
    expectWholeMap();
  }
}

TEST_F(ViewNavigationTest, TheWholeMapWidensNoFurtherAndFineStepsAddUpToANotch) {
  const QPoint centre(map()->width() / 2, map()->width() / 2);
  const int redraws = window.redrawCount();
  wheel(centre, -120);
  EXPECT_EQ(window.redrawCount(), redraws);
  expectWholeMap();
  // A touchpad's small steps: a quarter of a notch each.
  for (int i = 0; i < 3; ++i) wheel(centre, 30);
  expectWholeMap();
  wheel(centre, 30);
  EXPECT_EQ(windowWidth(), model::roundHalfEven(universeWidth() / kZoomStep));
  expectZoomedIn();
}

TEST_F(ViewNavigationTest, AMiddleDragMovesThePictureAtOnceAndPansByTheDistanceDragged) {
  const QPoint centre(map()->width() / 2, map()->width() / 2);
  for (int i = 0; i < 3; ++i) wheel(centre, 120);
  const model::ViewWindow zoomed = view().window;
  const QPoint from(map()->width() / 3, map()->width() / 3), to = from + QPoint(70, -40);
  const QPointF under = storedAt(from);
  const int redraws = window.redrawCount();

  QTest::mousePress(map(), Qt::MiddleButton, {}, from);
  QTest::mouseMove(map(), from + QPoint(10, 0));
  QTest::mouseMove(map(), to);
  // The last picture moved with the pointer; the map is not drawn again yet.
  EXPECT_TRUE(map()->panning());
  EXPECT_EQ(map()->panOffset(), QPointF(to - from));
  EXPECT_EQ(window.redrawCount(), redraws);
  EXPECT_EQ(view().window, zoomed);
  const QImage moved = map()->grab().toImage();
  const QImage& picture = window.universeMap().canvas().image();
  EXPECT_EQ(moved.pixel(to + QPoint(5, 5)), picture.pixel(from + QPoint(5, 5)));

  QTest::mouseRelease(map(), Qt::MiddleButton, {}, to);
  EXPECT_FALSE(map()->panning());
  EXPECT_EQ(map()->panOffset(), QPointF());
  EXPECT_EQ(window.redrawCount(), redraws + 1);
  EXPECT_EQ(windowWidth(), zoomed.x1 - zoomed.x0);
  expectZoomedIn();
  expectUnder(to, under, 1);
}

TEST_F(ViewNavigationTest, TheLeftButtonPansWhileSpaceIsHeldAndOnlyThen) {
  const QPoint centre(map()->width() / 2, map()->width() / 2);
  for (int i = 0; i < 2; ++i) wheel(centre, 120);
  const QPoint from(map()->width() / 2, map()->width() / 2), to = from + QPoint(-50, 60);

  QTest::keyPress(map(), Qt::Key_Space);
  const QPointF under = storedAt(from);
  QTest::mousePress(map(), Qt::LeftButton, {}, from);
  QTest::mouseMove(map(), to);
  EXPECT_EQ(map()->panOffset(), QPointF(to - from));
  QTest::mouseRelease(map(), Qt::LeftButton, {}, to);
  QTest::keyRelease(map(), Qt::Key_Space);
  expectUnder(to, under, 1);

  // Without Space the left button clicks as ever: no pan.
  const model::ViewWindow before = view().window;
  QTest::mousePress(map(), Qt::LeftButton, {}, from);
  QTest::mouseMove(map(), to);
  EXPECT_FALSE(map()->panning());
  QTest::mouseRelease(map(), Qt::LeftButton, {}, to);
  EXPECT_EQ(view().window, before);
}

TEST_F(ViewNavigationTest, TheFullViewDoesNotPan) {
  const QPoint from(100, 100), to(180, 150);
  const int redraws = window.redrawCount();
  QTest::mousePress(map(), Qt::MiddleButton, {}, from);
  QTest::mouseMove(map(), to);
  EXPECT_FALSE(map()->panning());
  EXPECT_EQ(map()->panOffset(), QPointF());
  QTest::mouseRelease(map(), Qt::MiddleButton, {}, to);
  EXPECT_EQ(window.redrawCount(), redraws);
  expectWholeMap();
}

TEST_F(ViewNavigationTest, TheViewMenuZoomsAboutTheCentreAndCtrl0ShowsTheWholeMap) {
  // View stands between Data and Overlays.
  QStringList menus;
  for (QAction* a : window.menuBar()->actions()) menus << a->menu()->objectName();
  EXPECT_EQ(menus.indexOf("mnuView"), menus.indexOf("mnuData") + 1);
  EXPECT_EQ(menus.indexOf("mnuOver"), menus.indexOf("mnuView") + 1);

  activate();
  const QPointF centre = storedAt(QPointF(map()->width() / 2.0, map()->width() / 2.0) * 5000 / 5010);
  struct Key {
    Qt::Key key;
    int notches;  // in all, after the key
  };
  const Key keys[] = {{Qt::Key_Equal, 1}, {Qt::Key_Plus, 2}, {Qt::Key_Equal, 3}, {Qt::Key_Minus, 2}};
  for (const Key& k : keys) {
    SCOPED_TRACE(::testing::Message() << "Ctrl+" << QKeySequence(k.key).toString().toStdString());
    QTest::keyClick(&window, k.key, Qt::ControlModifier);
    EXPECT_EQ(windowWidth(), model::roundHalfEven(universeWidth() / std::pow(kZoomStep, k.notches)));
    expectZoomedIn();
    // The universe point at the canvas's centre (5000 units) stays there.
    EXPECT_NEAR(view().window.x0 + 5000 / view().drawScale, centre.x(), 0.5);
    EXPECT_NEAR(view().window.y0 + 5000 / view().drawScale, centre.y(), 0.5);
  }
  QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
  expectWholeMap();
}

TEST_F(ViewNavigationTest, AWheelZoomIsAZoomAsTheZoomButtonAndArrowKeysKnowIt) {
  const QPoint at(map()->width() / 2, map()->width() / 2);
  for (int i = 0; i < 2; ++i) wheel(at, 120);
  const model::ViewWindow zoomed = view().window;
  // The arrow keys pan a zoomed view: one light-year to the right.
  activate();
  QTest::keyClick(map(), Qt::Key_Right);
  EXPECT_EQ(view().window.x0, zoomed.x0 + 1);
  // The zoom button switched off gives the whole map, as after a zoom box.
  button(1)->click();
  expectWholeMap();
}

TEST_F(ViewNavigationTest, AWheelStepAsksTheOrbitalRadiusNoMore) {
  action("mnuOrbRad")->trigger();  // the radius prompt takes its default, 100 ly
  ASSERT_EQ(prompter.asked().size(), 1u);
  const QPoint at(map()->width() / 2, map()->width() / 2);
  wheel(at, 120);
  wheel(at, 120);
  expectZoomedIn();
  EXPECT_EQ(prompter.asked().size(), 1u);
  EXPECT_TRUE(action("mnuOrbRad")->isChecked());
}

// A redraw the player asks for takes the annotation list from the file again; a closer look
// is not one: the line drawn and not saved stays in the list and on the map, where its ends
// now are.
TEST_F(ViewNavigationTest, AWheelStepKeepsTheDrawingsNotSavedYet) {
  button(map::kAnnotations)->click();  // the demo's annotation file drawn
  QTest::mouseClick(child<QToolButton>("Draw(2)"), Qt::LeftButton);
  const QPoint from(150, 200), to(330, 260);
  QTest::mouseClick(map(), Qt::LeftButton, {}, from);
  QTest::mouseClick(map(), Qt::LeftButton, {}, to);
  const std::string list = window.game()->annotationList;
  ASSERT_NE(list.find("L,"), std::string::npos);
  const QPointF a = storedAt(from), b = storedAt(to);
  const QRgb drawn = window.universeMap().canvas().image().pixel((from + to) / 2);

  wheel(QPoint(map()->width() / 2, map()->width() / 2), 120);
  expectZoomedIn();
  EXPECT_EQ(window.game()->annotationList, list);
  const auto pixelOf = [&](QPointF stored) {
    return QPointF((stored.x() - view().window.x0) * view().drawScale,
                   (stored.y() - view().window.y0) * view().drawScale) *
           map()->pixelsPerUnit();
  };
  const QPoint middle = ((pixelOf(a) + pixelOf(b)) / 2).toPoint();
  EXPECT_EQ(window.universeMap().canvas().image().pixel(middle), drawn);
}

TEST_F(ViewNavigationTest, AnArmedZoomTakesTheWheelButASquareBeingPickedDoesNot) {
  // Armed, the wheel zooms at once: no square is waited for any more.
  button(1)->click();
  ASSERT_EQ(view().zoomState, map::ZoomState::Armed);
  wheel(QPoint(200, 200), 120);
  expectZoomedIn();
  EXPECT_EQ(windowWidth(), model::roundHalfEven(universeWidth() / kZoomStep));
  // Another zoom square needs the button off and on again, as after a square.
  button(1)->click();
  expectWholeMap();
  button(1)->click();
  QTest::mouseClick(map(), Qt::LeftButton, {}, QPoint(100, 100));
  ASSERT_EQ(view().zoomState, map::ZoomState::Dragging);
  const model::ViewWindow before = view().window;
  wheel(QPoint(200, 200), 120);
  EXPECT_EQ(view().zoomState, map::ZoomState::Dragging);
  EXPECT_EQ(view().window, before);
}

// The window the wheel and a drag leave, given to `corvane render --view`, is drawn as the
// window shows it.
TEST_F(ViewNavigationTest, TheViewLeftIsWhatRenderDrawsForItsWindow) {
  for (int b : {map::kBorders, map::kPlanets, map::kOwned}) button(b)->click();
  action("mnuNames(0)")->trigger();
  const QPoint at(map()->width() * 2 / 5, map()->width() * 3 / 5);
  for (int i = 0; i < 3; ++i) wheel(at, 120);
  QTest::mousePress(map(), Qt::MiddleButton, {}, at);
  QTest::mouseMove(map(), at + QPoint(33, -21));
  QTest::mouseRelease(map(), Qt::MiddleButton, {}, at + QPoint(33, -21));
  const model::ViewWindow w = view().window;
  const QImage shown = window.universeMap().canvas().image().copy();

  testing::TempDir dir;
  const std::string png = dir.file("map.png");
  const std::string windowArg =
      std::to_string(w.x0) + "," + std::to_string(w.y0) + "," + std::to_string(w.x1) + "," + std::to_string(w.y1);
  ::testing::internal::CaptureStderr();
  const int status = cli::runRender({testing::repoPath("examples/demo/demo.map"), "--year", "2410", "--layers",
                                     "borders,planets,owned,names-coloured", "--view", windowArg, "--size",
                                     std::to_string(shown.width()), "--out", png});
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << err;
  const QImage rendered(QString::fromStdString(png));
  ASSERT_EQ(rendered.size(), shown.size());
  EXPECT_EQ(rendered.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace corvane

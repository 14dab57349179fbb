// The map at a display scale of 2: drawn at the screen's device pixels, twice as many as the
// logical ones, while the view, the pointer's hit-tests and the wheel's steps stay in logical
// pixels.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

#include "desktop/main_window.h"
#include "desktop/map_widget.h"
#include "interaction/hit_test.h"
#include "model/numbers.h"
#include "support/demo_game.h"
#include "support/fixtures.h"
#include "toolkit/prompter.h"

namespace corvane {
namespace {

using model::Col;

class DevicePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setPrompter(&prompter);
    window.resize(1067, 800);
    window.show();
    window.showGame(testing::demoGame());
    ASSERT_DOUBLE_EQ(map()->devicePixelRatioF(), 2);
  }
  desktop::MapWidget* map() { return window.universe(); }
  const map::ViewState& view() { return window.universeMap().view(); }
  QToolButton* button(int i) { return window.findChild<QToolButton*>(QString("OvButt(%1)").arg(i)); }
  // Where a planet is drawn, in the widget's logical pixels.
  QPointF pixelOf(int row) {
    const model::Game& g = *window.game();
    const double k = map()->pixelsPerUnit();
    return {(g.planets.num(row, Col::PosX) - view().window.x0) * view().drawScale * k,
            (g.planets.num(row, Col::PosY) - view().window.y0) * view().drawScale * k};
  }

  desktop::MainWindow window;
  toolkit::ScriptedPrompter prompter;
};

TEST_F(DevicePixels, TheCanvasHasTwiceThePixelsAndTheSameView) {
  for (int b : {map::kBorders, map::kPlanets, map::kOwned}) button(b)->click();
  window.findChild<QAction*>("mnuNames(0)")->trigger();
  const int logical = map()->width();
  const QImage& picture = window.universeMap().canvas().image();
  EXPECT_EQ(window.universeMap().canvas().pixelSize(), logical);
  EXPECT_EQ(picture.width(), 2 * logical);
  EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), 2);
  // The view is the full view, and a canvas unit is as many logical pixels as at a scale of 1.
  const map::ViewState full = map::ViewState::forGame(*window.game());
  EXPECT_EQ(view().window, full.window);
  EXPECT_DOUBLE_EQ(view().drawScale, full.drawScale);
  EXPECT_DOUBLE_EQ(map()->pixelsPerUnit(), logical / toolkit::kCanvasUnits);
  // The widget shows the canvas pixel for pixel, not a picture of half the pixels enlarged.
  const QImage shown = map()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.width(), 2 * map()->width());
  QImage canvas = picture.copy(0, 0, shown.width(), shown.height()).convertToFormat(QImage::Format_RGB32);
  canvas.setDevicePixelRatio(shown.devicePixelRatio());
  EXPECT_EQ(shown, canvas);
}

// A window come from a screen of a scale of 1 shows a picture of the logical pixels: once it
// is painted on this screen the map is drawn again at its device pixels.
TEST_F(DevicePixels, APictureOfAnotherScaleIsDrawnAgainAtThisOne) {
  button(map::kPlanets)->click();
  window.universeMap().canvas().resize(map()->width(), 1);
  window.refreshUniverse();
  ASSERT_EQ(map()->picture().width(), map()->width());
  const int redraws = window.redrawCount();
  QSignalSpy wanted(map(), &desktop::MapWidget::screenScaleChanged);
  map()->grab();
  EXPECT_GT(wanted.count(), 0);
  for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(window.universeMap().canvas().scale(), 2);
  EXPECT_EQ(map()->picture().width(), 2 * map()->width());
  EXPECT_EQ(window.redrawCount(), redraws);  // the same picture at the new size
  EXPECT_TRUE(window.universeMap().switches().on[map::kPlanets]);
}

// The picture exported is the map as the screen shows it, at its device pixels.
TEST_F(DevicePixels, TheExportedPictureHasTheScreensPixels) {
  button(map::kPlanets)->click();
  testing::TempDir dir;
  window.setFileNameAsker([&](QWidget*, const widgets::SaveFileQuestion&) {
    return std::optional<widgets::SaveFileAnswer>({dir.file("map.png"), 0});
  });
  window.findChild<QAction*>("mnuExportMap")->trigger();
  EXPECT_TRUE(prompter.asked().empty());
  const QImage saved(QString::fromStdString(dir.file("map.png")));
  ASSERT_EQ(saved.width(), 2 * map()->width());
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            window.universeMap().canvas().image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(DevicePixels, ClicksAndTheWheelStayInLogicalPixels) {
  button(map::kPlanets)->click();
  const model::Game& g = *window.game();
  // A planet alone under its own pixel is selected by a click there.
  int row = 0;
  for (int r = 1; r <= g.planetCount && !row; ++r) {
    const QPointF u = map()->toUnits(pixelOf(r));
    if (interaction::planetsAt(g, view(), u.x(), u.y()) == std::vector<int>{r}) row = r;
  }
  ASSERT_GT(row, 0);
  QTest::mouseClick(map(), Qt::LeftButton, {}, pixelOf(row).toPoint());
  EXPECT_EQ(view().selectedX, static_cast<int16_t>(g.planets.num(row, Col::PosX)));
  EXPECT_EQ(view().selectedY, static_cast<int16_t>(g.planets.num(row, Col::PosY)));

  // A wheel notch over the planet keeps it under the pointer.
  const QPoint at = pixelOf(row).toPoint();
  QWheelEvent e(QPointF(at), QPointF(map()->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(map(), &e);
  ASSERT_TRUE(view().zoomActive);
  const double pixelsPerLightYear = view().drawScale * map()->pixelsPerUnit();
  EXPECT_NEAR(pixelOf(row).x(), at.x(), 0.5 * pixelsPerLightYear + 1.5);
  EXPECT_NEAR(pixelOf(row).y(), at.y(), 0.5 * pixelsPerLightYear + 1.5);
  EXPECT_EQ(window.universeMap().canvas().image().width(), 2 * map()->width());
}

}  // namespace
}  // namespace corvane

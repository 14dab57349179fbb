// The overlay legend in the window: shown and hidden from the Overlays menu, following the
// overlays switched on from the toolbar, its swatches in the layers' colours, and the map
// laid out in the room beside it.
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <string>
#include <vector>

#include "desktop/main_layout.h"
#include "desktop/map_widget.h"
#include "desktop/overlay_legend.h"
#include "map/hab_marks.h"
#include "map/layer_table.h"
#include "map/overlay_values.h"
#include "window_fixture.h"

namespace corvane {
namespace {

using testing::WindowTest;

struct OverlayLegendTest : WindowTest {
  // Its shortcut reaches the window while the window is active.
  void SetUp() override {
    WindowTest::SetUp();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  desktop::OverlayLegend* dock() { return child<desktop::OverlayLegend>("OverlayLegend"); }

  void showLegend() {
    QTest::keyClick(&window, Qt::Key_F12);
    QCoreApplication::processEvents();
  }

  std::vector<std::string> shownTitles() {
    std::vector<std::string> titles;
    for (const QLabel* l : dock()->findChildren<QLabel*>("lblLegendTitle"))
      titles.push_back(l->text().toStdString());
    return titles;
  }

  // Where a control stands in the window's client area.
  QRect placed(const QString& name) {
    const QWidget* w = child<QWidget>(name);
    return QRect(w->mapTo(window.centralWidget(), QPoint(0, 0)), w->size());
  }

  // A toolbar button clicked, and the legend's new rows shown as the event loop shows them.
  void click(int id) {
    QTest::mouseClick(button(id), Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // The swatch on the row of the entry labelled `text`, its colour read from what it shows.
  QRgb swatchBeside(const QString& text) {
    for (QLabel* label : dock()->findChildren<QLabel*>("lblLegendText")) {
      if (label->text() != text) continue;
      auto* grid = qobject_cast<QGridLayout*>(label->parentWidget()->layout());
      int row = 0, column = 0, rows = 0, columns = 0;
      grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
      auto* swatch = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
      EXPECT_EQ(swatch->objectName(), "lblLegendSwatch");
      const QImage picture = swatch->grab().toImage();
      return picture.pixel(picture.width() / 2, picture.height() / 2);
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
    return 0;
  }
};

QRgb rgbOf(toolkit::Colour c) { return qRgb(c.red, c.green, c.blue); }

TEST_F(OverlayLegendTest, IsHiddenAtFirstAndShownAndHiddenByItsMenuItem) {
  QAction* item = action("mnuOverlayLegend");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->text(), "Overlay &Legend");
  EXPECT_FALSE(dock()->isVisible());
  EXPECT_FALSE(item->isChecked());

  showLegend();
  EXPECT_TRUE(dock()->isVisible());
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(child<QLabel>("lblLegendNone")->isVisible());

  item->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(dock()->isVisible());
  EXPECT_FALSE(item->isChecked());
}

TEST_F(OverlayLegendTest, FollowsTheOverlaysSwitchedOnFromTheToolbar) {
  showLegend();
  // Wide enough for any overlay's scale from the start: the map keeps its size throughout.
  const int width = dock()->width();
  const QRect mapPlace = window.universe()->geometry();
  click(map::kCurrentHab);
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Current Hab Values"}));
  EXPECT_FALSE(window.findChild<QLabel*>("lblLegendNone"));
  EXPECT_EQ(swatchBeside("above 10%: good"), rgbOf(map::habBandColour(25)));
  EXPECT_EQ(swatchBeside("below -10%: hostile"), rgbOf(map::habBandColour(-25)));

  click(map::kAttack);
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Current Hab Values", "Difficulty of Attack"}));
  EXPECT_EQ(swatchBeside("1,000,000 people"), rgbOf(map::attackColour(1000000, false)));

  click(map::kCurrentHab);
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Difficulty of Attack"}));

  // A layer without a scale adds none; Clear Map takes them all away.
  click(map::kPlanets);
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Difficulty of Attack"}));
  click(map::kClearMap);
  EXPECT_TRUE(shownTitles().empty());
  EXPECT_TRUE(child<QLabel>("lblLegendNone")->isVisible());
  EXPECT_EQ(dock()->width(), width);
  EXPECT_EQ(window.universe()->geometry(), mapPlace);
}

// Every entry of every overlay's scale fits the dock's width unwrapped.
TEST_F(OverlayLegendTest, EveryEntryFitsTheDock) {
  showLegend();
  map::MapSwitches all;
  all.on.fill(true);
  dock()->showSwitches(all);
  QCoreApplication::processEvents();
  const auto labels = dock()->findChildren<QLabel*>("lblLegendText");
  ASSERT_GT(labels.size(), 40);
  const QWidget* viewport = dock()->widget();
  for (const QLabel* label : labels) {
    EXPECT_LE(label->mapTo(viewport, QPoint(label->fontMetrics().horizontalAdvance(label->text()), 0)).x(),
              viewport->width())
        << label->text().toStdString();
  }
}

TEST_F(OverlayLegendTest, TheMapAndTheRaceLegendMakeRoomForTheDock) {
  const QRect mapBefore = window.universe()->geometry();
  const QRect raceBefore = placed("RaceC(8)");
  showLegend();
  ASSERT_FALSE(dock()->isFloating());
  const QWidget* client = window.centralWidget();
  const int clientRight = client->width();
  EXPECT_LE(client->mapTo(&window, QPoint(clientRight, 0)).x(), dock()->geometry().left());
  // The race legend hangs from the client's right edge now, the dock's width further left.
  const QRect raceAfter = placed("RaceC(8)");
  EXPECT_EQ(raceAfter.right() - raceBefore.right(), client->width() - window.width());
  EXPECT_LE(raceAfter.right(), clientRight);
  EXPECT_LE(window.universe()->geometry().right(), clientRight);
  EXPECT_LE(window.universe()->geometry().height(), mapBefore.height());

  // Hidden again, the window is laid out as before.
  action("mnuOverlayLegend")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(placed("RaceC(8)"), raceBefore);
  EXPECT_EQ(window.universe()->geometry(), mapBefore);
}

}  // namespace
}  // namespace corvane

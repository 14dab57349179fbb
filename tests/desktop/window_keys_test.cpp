// The keys that close the windows beside the map, as in other desktop programs: Escape and
// Ctrl+W close the planet grid and the empire statistics, the map window staying open.
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include "views/empire_stat_dialog.h"
#include "views/grid_form.h"
#include "window_fixture.h"

namespace corvane {
namespace {

using testing::WindowTest;

void activate(QWidget& w) {
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QCoreApplication::processEvents();
}

struct CloseKey {
  const char* what;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};
constexpr CloseKey kCloseKeys[] = {
    {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"Ctrl+W", Qt::Key_W, Qt::ControlModifier},
};

TEST_F(WindowTest, EscapeAndCtrlWCloseThePlanetGrid) {
  for (const CloseKey& k : kCloseKeys) {
    SCOPED_TRACE(k.what);
    action("mnuGrid")->trigger();
    views::GridForm* grid = window.gridForm();
    ASSERT_TRUE(grid && grid->isVisible());
    activate(*grid);
    // The key reaches the grid's cells first, where the focus is.
    QTest::keyClick(grid->view(), k.key, k.modifiers);
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(window.isVisible());
  }
}

TEST_F(WindowTest, EscapeAndCtrlWCloseTheEmpireStatistics) {
  for (const CloseKey& k : kCloseKeys) {
    SCOPED_TRACE(k.what);
    action("mnuGrid2")->trigger();
    const QPointer<views::EmpireStatDialog> statistics = window.empireStatistics();
    ASSERT_TRUE(statistics && statistics->isVisible());
    activate(*statistics);
    QTest::keyClick(statistics.data(), k.key, k.modifiers);
    ASSERT_TRUE(statistics);
    EXPECT_FALSE(statistics->isVisible());
    // Closed, it is made afresh at the next opening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(statistics);
    EXPECT_EQ(window.empireStatistics(), nullptr);
    EXPECT_TRUE(window.isVisible());
  }
}

}  // namespace
}  // namespace corvane

// The drawing-tools page on its own: the annotation list as PlotBox shows it and gives it
// back.
#include "desktop/drawing_tools.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

namespace corvane {
namespace {

using desktop::DrawingToolsPage;

// The list is kept in the game's code page with CR LF line ends; the box shows plain lines.
// A text with an o-umlaut (one byte, 0xF6) comes back as that byte.
TEST(DrawingToolsPage, PlotBoxShowsTheListAndGivesBackWhatIsTyped) {
  DrawingToolsPage page;
  QSignalSpy edited(&page, &DrawingToolsPage::listEdited);
  const std::string list = "L,1000,1000,1100,1100,3\r\nT,1120,1760,K\xF6nig,10,1\r\n";
  page.showList(list);
  auto* box = page.findChild<QPlainTextEdit*>("PlotBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->toPlainText(), QString::fromLatin1("L,1000,1000,1100,1100,3\nT,1120,1760,K\xF6nig,10,1\n"));
  EXPECT_EQ(edited.count(), 0);  // showing is not editing
  EXPECT_EQ(page.list(), list);

  box->moveCursor(QTextCursor::End);
  QTest::keyClicks(box, "C,1,2,3,4");
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_GT(edited.count(), 0);
  const std::string typed = list + "C,1,2,3,4\r\n";
  EXPECT_EQ(edited.last().at(0).value<std::string>(), typed);
  EXPECT_EQ(page.list(), typed);
}

}  // namespace
}  // namespace corvane

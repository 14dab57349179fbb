/*
 * Drives the file-set dialog through its child widgets, looked up by object name. A missing widget
 * ends the helper that needed it with a fatal test failure.
 */
#include "support/widgets/file_set_dialog.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace corvane::testing {

void chooseMap(QWidget& openFile, const QString& map) {
  auto* files = openFile.findChild<QListWidget*>("File1");
  ASSERT_NE(files, nullptr);
  const auto found = files->findItems(map, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << map.toStdString();
  files->setCurrentItem(found.first());
}

void typeOver(QLineEdit* box, const QString& text) {
  ASSERT_NE(box, nullptr);
  box->clear();
  QTest::keyClicks(box, text);
}

void chooseGame(QWidget& openFile, const QString& map, const QString& gameYear) {
  chooseMap(openFile, map);
  // A fatal assertion in chooseMap returns from chooseMap alone; without this check the load would
  // go on with no map chosen.
  if (::testing::Test::HasFatalFailure()) return;
  typeOver(openFile.findChild<QLineEdit*>("txtGameYear"), gameYear);
  auto* load = openFile.findChild<QPushButton*>("Command1");
  ASSERT_NE(load, nullptr);
  load->click();
}

}  // namespace corvane::testing

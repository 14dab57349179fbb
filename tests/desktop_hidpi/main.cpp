// The desktop program on a screen of a display scale of 2 (a 4K screen): Qt's scale factor is
// set before the application starts, so every window of this program has a device pixel
// ratio of 2. The offscreen platform, and a user configuration of its own.
#include <gtest/gtest.h>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "2");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  const QTemporaryDir config;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  return RUN_ALL_TESTS();
}

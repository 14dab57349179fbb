// The dialog tests need a QApplication on the offscreen platform, made before any widget,
// and a user configuration of their own.
#include <gtest/gtest.h>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // The user's configuration (the hab rule) goes to a scratch folder, never the real one.
  const QTemporaryDir config;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  return RUN_ALL_TESTS();
}

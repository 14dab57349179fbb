// The desktop tests need a QApplication on the offscreen platform, made before any widget,
// and a user configuration of their own.
#include <gtest/gtest.h>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "widgets/user_settings.h"

namespace {

// Every test starts with an empty configuration, whichever tests ran before it in the same
// process: what one window kept at its close (recent games, places, layers) reaches no other.
class FreshConfiguration : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { corvane::widgets::UserSettings().clear(); }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // The user's configuration (the hab rule) goes to a scratch folder, never the real one.
  const QTemporaryDir config;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshConfiguration);
  return RUN_ALL_TESTS();
}

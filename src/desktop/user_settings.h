// The user's configuration of the desktop program: QSettings in the user's scope under the
// organisation and application "Corvane", where the hab rule is kept too. CV.INI is the
// game's tools' file and keeps only what it always held.
#pragma once

#include <QSettings>

namespace corvane::desktop {

class UserSettings : public QSettings {
 public:
  UserSettings() : QSettings(QSettings::NativeFormat, QSettings::UserScope, "Corvane", "Corvane") {}
};

}  // namespace corvane::desktop

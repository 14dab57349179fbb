// The user's configuration of the desktop program: QSettings in the user's scope under the
// organisation and application "Corvane", whatever names the application was given (the hab
// rule, the recent games, the windows' places, the layers). CV.INI is the game's tools' file
// and keeps only what it always held.
#pragma once

#include <QSettings>

namespace corvane::widgets {

class UserSettings : public QSettings {
 public:
  UserSettings() : QSettings(QSettings::NativeFormat, QSettings::UserScope, "Corvane", "Corvane") {}
};

}  // namespace corvane::widgets

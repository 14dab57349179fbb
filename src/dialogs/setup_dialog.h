// The `Setup` form: asks for the directory of the user's Stars! games and keeps it in CV.INI,
// and how hab values are computed and how near a foreign armed fleet may come before it is a
// threat, both kept in the user's configuration (CV.INI's layout is fixed: it holds the
// directory and nothing else, and its reader keeps nothing beside it). Shown on the first run
// (no CV.INI yet) and from Tools -> Options.
#pragma once

#include <string>

#include <QDialog>

#include "load/program_settings.h"
#include "model/hab_rule.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace corvane::toolkit {
class Prompter;
}

namespace corvane::dialogs {

class SetupDialog : public QDialog {
  Q_OBJECT

 public:
  // The form's Load runs here: txtPath shows CV.INI's first item, or on a first run the
  // proposal from the game's STARS.INI. Keep one instance for the run, so a later showing
  // keeps the text as it was left. Messages go through `prompter`, which must outlive it.
  SetupDialog(load::ProgramSettings settings, toolkit::Prompter& prompter, QWidget* parent = nullptr);

  // Run it with exec(); it can be left only with OK, so it always returns Accepted.
  // StarsDir: the text of txtPath at the last OK (before one, the directory loaded). May be
  // "", which the caller turns into the fallback (nonEmptyStarsDir).
  const std::string& starsDir() const { return starsDir_; }
  // The hab rule chosen at the last OK (before one, the one kept in the user's configuration).
  model::HabRule habRule() const { return habRule_; }
  // The threat distance in ly at the last OK (before one, the one kept).
  int threatDistance() const { return threatDistance_; }

  // Escape does nothing: there is no cancel.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void confirm();  // the Click of butOK

  load::ProgramSettings settings_;
  toolkit::Prompter& prompter_;
  std::string starsDir_;
  model::HabRule habRule_ = model::HabRule::Classic;
  int threatDistance_ = 100;
  QLabel* prompt_ = nullptr;
  QLineEdit* path_ = nullptr;
  QRadioButton* habGame_ = nullptr;
  QRadioButton* habClassic_ = nullptr;
  QSpinBox* threatDistanceBox_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// The hab rule kept in the user's configuration: QSettings of organisation and application
// "Corvane", key "Habitability", "game" or "classic". The classic formula when nothing (or
// nothing known) is kept.
model::HabRule savedHabRule();
// Keeps `rule` there; false when the configuration could not be written.
bool saveHabRule(model::HabRule rule);

// The threat distance, in ly, as the options offer it: 1 to 5000, 100 unless the user chose.
inline constexpr int kDefaultThreatDistance = 100;
inline constexpr int kMinThreatDistance = 1;
inline constexpr int kMaxThreatDistance = 5000;
// The threat distance kept in the user's configuration (key "ThreatDistance"); the default
// when nothing, or nothing in range, is kept.
int savedThreatDistance();
// Keeps `ly` there; false when the configuration could not be written.
bool saveThreatDistance(int ly);

// The desktop's settings: CV.INI beside the executable on Windows when that folder is
// writable (or already holds one), otherwise in the user's configuration folder
// (QStandardPaths::AppConfigLocation); STARS.INI where the game keeps it
// (defaultStarsIniCandidates of the home folder); as the fallback proposal the user's copy of
// the demo game in the user's data folder (QStandardPaths::AppDataLocation, "demo"), copied
// there when missing from the bundled demo: the installation's (installedDemoDir of the
// executable's folder), else `sourceTreeDemo` for a run from the build tree.
load::ProgramSettings desktopProgramSettings(const std::string& sourceTreeDemo);

// The start of the program: CV.INI's directory, or, when there is no CV.INI, the one the
// user confirms in the Setup dialog shown modally over `parent`; an empty one becomes the
// fallback. The result is the file-set dialog's first folder (StarsDir).
std::string startUpStarsDir(const load::ProgramSettings& settings, toolkit::Prompter& prompter,
                            QWidget* parent = nullptr);

}  // namespace corvane::dialogs

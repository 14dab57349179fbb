// The file-set dialog `OpenFile`: the user picks a map, the reports beside it to use, which
// of them is their own, the report years, the game year and the sphere-of-influence limit.
// The decisions are those of load/file_set.h; this form only shows them and reacts to clicks.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "load/file_set.h"
#include "load/load_game.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace corvane::toolkit {
class Prompter;
}

namespace corvane::dialogs {

class OpenFileDialog : public QDialog {
  Q_OBJECT

 public:
  // `starsDir` is the folder the dialog opens in (from the program settings); every message
  // and question goes through `prompter`, which must outlive the dialog.
  OpenFileDialog(toolkit::Prompter& prompter, const std::string& starsDir, QWidget* parent = nullptr);
  ~OpenFileDialog() override;

  // Run it with exec(). Afterwards: the confirmed file set, or nothing when it was cancelled.
  const std::optional<load::LoadRequest>& request() const { return request_; }
  bool cancelled() const { return !request_.has_value(); }

  // The folder the next showing opens in: the one given, then the folder of the last map
  // chosen. The caller keeps it for the next run of the program.
  const std::string& starsDir() const { return starsDir_; }
  void setStarsDir(const std::string& dir) { starsDir_ = dir; }

  // The next showing opens in the folder of `mapPath` instead of StarsDir and chooses the map
  // there, as a click on it in File1 would (a folder given opens with nothing chosen). Once:
  // the showings after it open in StarsDir again.
  void openOnMap(const std::string& mapPath) { startMap_ = mapPath; }

  // The folder Dir1 and File1 show.
  const std::string& currentDir() const { return currentDir_; }

  // Called with each map chosen that has player files, while the dialog stays open: what the
  // load will need of it can be got ready meanwhile.
  void setOnMapChosen(std::function<void(const std::string& mapPath)> hook) { onMapChosen_ = std::move(hook); }

  // The places Drive1 offers: "/", the home folder, Wine's drive C when there is one, and
  // what is mounted under /media and /mnt.
  static std::vector<std::string> drives();

  void reject() override;  // Cancel, and the Escape key

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const std::string&)> onMapChosen_;
  void buildControls();
  QWidget* buildFolderColumn();
  QLayout* buildReportRows();
  QWidget* buildSettingsColumn();
  void connectControls();
  void fixSize();
  void activate();
  bool enterMapFolder(const std::string& mapPath);
  bool enterDirectory(const std::string& dir, bool reportFailure);
  void fillDrives();
  void selectDriveOf(const std::string& dir);
  void fillDirList();
  void fillFileList(const QString& keepSelected);
  void directoryChanged();
  void mapChosen(const std::string& mapPath);
  void clearRows();
  void showChoice();
  static void fitCaption(QCheckBox& box, const QString& caption);
  void confirm();
  void saveYears();
  void rememberRace();
  void soiChanged();
  std::array<std::string, model::kMaxPlayers + 1> yearBoxTexts() const;

  toolkit::Prompter& prompter_;
  std::string starsDir_;
  std::string currentDir_;
  std::string mapPath_;   // "" while no map of the current folder is chosen
  std::string startMap_;  // the map the next showing chooses
  load::FileDiscovery found_;
  load::FileSetChoice choice_;
  std::optional<load::LoadRequest> request_;
  int rowAtPress_ = -1;   // File1's current row when the mouse was pressed on it
  bool filling_ = false;  // the controls are being filled, not changed by the user

  QComboBox* driveBox_ = nullptr;
  QListWidget* folderList_ = nullptr;
  QListWidget* mapList_ = nullptr;
  QLabel* folderPath_ = nullptr;
  QLabel* rowsHelp_ = nullptr;
  QLabel* oldReportName_ = nullptr;
  QLineEdit* gameYear_ = nullptr;
  QLineEdit* soi_ = nullptr;
  QPushButton* saveYearsButton_ = nullptr;
  QPushButton* loadButton_ = nullptr;
  QPushButton* rememberRaceButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  std::array<QRadioButton*, model::kMaxPlayers + 1> ownRaceButtons_{};
  std::array<QCheckBox*, model::kMaxPlayers + 1> useReportBoxes_{};
  std::array<QLineEdit*, model::kMaxPlayers + 1> yearBox_{};
};

}  // namespace corvane::dialogs

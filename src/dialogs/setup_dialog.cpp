#include "dialogs/setup_dialog.h"

#include <algorithm>
#include <optional>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include "base/file_writer.h"
#include "load/demo_game.h"
#include "toolkit/prompter.h"
#include "widgets/user_settings.h"

namespace corvane::dialogs {

using load::ProgramSettings;

using model::HabRule;

namespace {

// The form is 6285 x 1965 twips; at 15 twips a pixel that is 419 x 131.
constexpr int kWidth = 6285 / 15;
constexpr int kHeight = 1965 / 15;

constexpr const char* kCaption = "Corvane Setup";

constexpr const char* kHabRuleKey = "Habitability";
constexpr const char* kThreatDistanceKey = "ThreatDistance";

// Paths travel as the file system's own bytes, so the directory typed is the one opened.
std::string pathBytes(const QString& text) { return QFile::encodeName(text).toStdString(); }
QString pathText(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

}  // namespace

SetupDialog::SetupDialog(ProgramSettings settings, toolkit::Prompter& prompter, QWidget* parent)
    : QDialog(parent), settings_(std::move(settings)), prompter_(prompter) {
  setObjectName("Setup");
  setWindowTitle(kCaption);
  setModal(true);
  // Fixed border, no minimize, maximize or close box: OK is the only way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

  prompt_ = new QLabel("Enter Full path of Stars! Directory, or where your Stars! games are stored:", this);
  prompt_->setObjectName("Label1");
  QFont bold = prompt_->font();
  bold.setBold(true);
  prompt_->setFont(bold);
  prompt_->setWordWrap(true);

  path_ = new QLineEdit(this);
  path_->setObjectName("txtPath");

  // How hab values are computed, for every place that estimates one.
  auto* habLabel = new QLabel("Habitability:", this);
  habLabel->setObjectName("lblHabRule");
  habGame_ = new QRadioButton("as the game computes it", this);
  habGame_->setObjectName("optHabGame");
  habClassic_ = new QRadioButton("classic formula", this);
  habClassic_->setObjectName("optHabClassic");
  auto* habAbout = new QLabel(
      "The game's rule gives the hab values the game itself shows; the classic formula is a close estimate.",
      this);
  habAbout->setObjectName("lblHabAbout");
  habAbout->setWordWrap(true);

  // How near a foreign armed fleet may come to one of the user's planets before the threats
  // overlay rings it.
  auto* threatLabel = new QLabel("Threat distance:", this);
  threatLabel->setObjectName("lblThreatDistance");
  threatDistanceBox_ = new QSpinBox(this);
  threatDistanceBox_->setObjectName("ThreatDistance");
  threatDistanceBox_->setRange(kMinThreatDistance, kMaxThreatDistance);
  threatDistanceBox_->setSuffix(" ly");
  threatDistanceBox_->setToolTip("Foreign warships and bombers this near to one of your planets are threats");
  threatLabel->setBuddy(threatDistanceBox_);

  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("butOK");
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &SetupDialog::confirm);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  auto* habRow = new QHBoxLayout;
  habRow->addWidget(habLabel);
  habRow->addWidget(habGame_);
  habRow->addWidget(habClassic_);
  habRow->addStretch();
  auto* threatRow = new QHBoxLayout;
  threatRow->addWidget(threatLabel);
  threatRow->addWidget(threatDistanceBox_);
  threatRow->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(path_);
  layout->addLayout(habRow);
  layout->addWidget(habAbout);
  layout->addLayout(threatRow);
  layout->addStretch();
  layout->addLayout(buttons);

  // The form's size, grown only where the font would cut the label or the button off.
  const int width = std::max(kWidth, layout->totalMinimumSize().width());
  const int height = std::max(kHeight, layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                                   : layout->totalSizeHint().height());
  setFixedSize(width, height);

  // Load: the directory kept by the last OK; on a first run what the game's STARS.INI says.
  const std::optional<std::string> kept = load::readStarsDir(settings_.cvIniPath());
  starsDir_ = kept ? *kept : load::proposedStarsDir(settings_);
  path_->setText(pathText(starsDir_));
  habRule_ = savedHabRule();
  (habRule_ == HabRule::Game ? habGame_ : habClassic_)->setChecked(true);
  threatDistance_ = savedThreatDistance();
  threatDistanceBox_->setValue(threatDistance_);
}

void SetupDialog::reject() {}

void SetupDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

void SetupDialog::confirm() {
  const std::string dir = pathBytes(path_->text());
  if (!load::storableStarsDir(dir)) {
    // The file keeps the directory in double quotes; one inside would cut it short. The user
    // can correct the text, so the form stays open.
    prompter_.message("A directory name cannot contain a double quote (\"). Please correct the path.", kCaption,
                      toolkit::MessageIcon::Warning);
    return;
  }
  try {
    load::writeStarsDir(settings_.cvIniPath(), dir);
  } catch (const base::WriteError& e) {
    // Nothing the user types here can fix the file system, and the form has no cancel:
    // the directory is used for this run and the form closes.
    prompter_.message(std::string("The Stars! directory could not be saved (") + e.what() +
                          "). Corvane uses it until the program is closed.",
                      kCaption, toolkit::MessageIcon::Warning);
  }
  starsDir_ = dir;
  habRule_ = habGame_->isChecked() ? HabRule::Game : HabRule::Classic;
  if (!saveHabRule(habRule_))
    prompter_.message("The habitability choice could not be saved. Corvane uses it until the program is closed.",
                      kCaption, toolkit::MessageIcon::Warning);
  // A value typed but not yet taken by the box counts as the user sees it.
  threatDistanceBox_->interpretText();
  threatDistance_ = threatDistanceBox_->value();
  if (!saveThreatDistance(threatDistance_))
    prompter_.message("The threat distance could not be saved. Corvane uses it until the program is closed.",
                      kCaption, toolkit::MessageIcon::Warning);
  accept();
}

HabRule savedHabRule() {
  const widgets::UserSettings settings;
  return settings.value(kHabRuleKey).toString() == "game" ? HabRule::Game : HabRule::Classic;
}

bool saveHabRule(HabRule rule) {
  widgets::UserSettings settings;
  settings.setValue(kHabRuleKey, rule == HabRule::Game ? "game" : "classic");
  settings.sync();
  return settings.status() == QSettings::NoError;
}

int savedThreatDistance() {
  const widgets::UserSettings settings;
  bool whole = false;
  const int ly = settings.value(kThreatDistanceKey).toInt(&whole);
  // A configuration edited by hand, or of another version, may hold anything.
  if (!whole || ly < kMinThreatDistance || ly > kMaxThreatDistance) return kDefaultThreatDistance;
  return ly;
}

bool saveThreatDistance(int ly) {
  widgets::UserSettings settings;
  settings.setValue(kThreatDistanceKey, ly);
  settings.sync();
  return settings.status() == QSettings::NoError;
}

ProgramSettings desktopProgramSettings(const std::string& sourceTreeDemo) {
  ProgramSettings settings;
  const QString userConfig = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  settings.configDir = pathBytes(userConfig);
#ifdef _WIN32
  // As the game's own tools do, beside the executable, unless that folder is read-only (an
  // installation under Program Files): only a real test file tells.
  const QString programDir = QCoreApplication::applicationDirPath();
  QTemporaryFile probe(programDir + "/cv-XXXXXX.tmp");
  if (QFileInfo::exists(
          programDir + "/" +
          QString::fromLatin1(load::kProgramSettingsName.data(), load::kProgramSettingsName.size())) ||
      probe.open())
    settings.configDir = pathBytes(programDir);
#endif
  settings.starsIniCandidates = load::defaultStarsIniCandidates(pathBytes(QDir::homePath()));
  // The proposal is the user's own copy of the demo (made on the first start), never the bundled
  // one: the program writes companion files beside a game, and the bundled folder stays as
  // installed. Without a copy there is no demo to propose.
  const std::string bundled = load::findBundledDemo(
      {load::installedDemoDir(pathBytes(QCoreApplication::applicationDirPath())), sourceTreeDemo});
  const std::string userDemo =
      pathBytes(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/demo");
  if (load::provideUserDemo(bundled, userDemo)) settings.examplesDir = userDemo;
  return settings;
}

std::string startUpStarsDir(const ProgramSettings& settings, toolkit::Prompter& prompter, QWidget* parent) {
  if (std::optional<std::string> kept = load::readStarsDir(settings.cvIniPath()))
    return load::nonEmptyStarsDir(*kept, settings);
  SetupDialog setup(settings, prompter, parent);
  setup.exec();
  return load::nonEmptyStarsDir(setup.starsDir(), settings);
}

}  // namespace corvane::dialogs

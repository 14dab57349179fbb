#include "dialogs/open_file_dialog.h"

#include <algorithm>
#include <utility>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStorageInfo>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "base/file_writer.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/years_file.h"
#include "raster/qt_text.h"
#include "toolkit/prompter.h"

namespace corvane::dialogs {

using model::kMaxPlayers;

namespace {

// The form's size: 10725 x 6180 twips at 15 twips per pixel.
constexpr int kFormWidth = 10725 / 15;
constexpr int kFormHeight = 6180 / 15;

constexpr int kFolderColumnWidth = 200;
constexpr int kSettingsColumnWidth = 228;
constexpr int kYearBoxWidth = 52;

const char* const kLabel1Text =
    "Mark the option button next to the file which represents your race. Enter the Year of each "
    "report in the box next to the filename:";
const char* const kLabel4Text =
    "By altering this value, you can increase/decrease the SOI of each planet, thus changing the "
    "maximum radius of a planets border. Increasing the SOI will slow the loading and may cause an "
    "overflow in some universes. I recommend you stick with 100ly";

// Paths are the file system's bytes; typed texts and file contents are the game's Latin-1.
QString fromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
std::string toText(const QString& s) { return s.toLatin1().toStdString(); }

QString cleanDir(const QString& dir) { return QDir::cleanPath(QDir(dir).absolutePath()); }

// A directory Dir1 and File1 can show.
bool canOpen(const QString& dir) {
  QFileInfo info(dir);
  return info.isDir() && info.isReadable() && info.isExecutable();
}

// `dir` is `root` or lies below it.
bool isUnder(const QString& dir, const QString& root) {
  if (root == "/") return dir.startsWith('/');
  return dir == root || dir.startsWith(root + '/');
}

}  // namespace

OpenFileDialog::OpenFileDialog(toolkit::Prompter& prompter, const std::string& starsDir, QWidget* parent)
    : QDialog(parent), prompter_(prompter), starsDir_(starsDir) {
  setObjectName("OpenFile");
  setWindowTitle("Open Stars! game files");
  // Fixed border, no minimize, maximize or close box: the dialog is left with its buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  buildControls();
}

OpenFileDialog::~OpenFileDialog() = default;

void OpenFileDialog::buildControls() {
  auto* top = new QHBoxLayout(this);
  top->setContentsMargins(8, 8, 8, 8);
  top->setSpacing(10);
  top->addWidget(buildFolderColumn());
  top->addLayout(buildReportRows(), 1);
  top->addWidget(buildSettingsColumn());
  connectControls();
  fixSize();
}

// The folder column: drive, directory and map file lists.
QWidget* OpenFileDialog::buildFolderColumn() {
  auto* folders = new QVBoxLayout;
  folders->setSpacing(4);
  driveBox_ = new QComboBox(this);
  driveBox_->setObjectName("Drive1");
  folderPath_ = new QLabel(this);
  folderPath_->setObjectName("DirPath");
  folderList_ = new QListWidget(this);
  folderList_->setObjectName("Dir1");
  auto* label3 = new QLabel("Choose a MAP file:", this);
  label3->setObjectName("Label3");
  mapList_ = new QListWidget(this);
  mapList_->setObjectName("File1");
  label3->setBuddy(mapList_);
  // The lists share what height the column has; they scroll.
  folderList_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  mapList_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  folders->addWidget(driveBox_);
  folders->addWidget(folderPath_);
  folders->addWidget(folderList_, 1);
  folders->addSpacing(2);
  folders->addWidget(label3);
  folders->addWidget(mapList_, 1);
  auto* folderBox = new QWidget(this);
  folderBox->setLayout(folders);
  folders->setContentsMargins(0, 0, 0, 0);
  folderBox->setFixedWidth(kFolderColumnWidth);
  return folderBox;
}

// The report rows, one above the other in player order, under their explanation.
QLayout* OpenFileDialog::buildReportRows() {
  auto* reports = new QVBoxLayout;
  reports->setContentsMargins(0, 0, 0, 0);
  reports->setSpacing(4);
  // The old-style report is named where the explanation of the rows stands.
  auto* heading = new QGridLayout;
  heading->setContentsMargins(0, 0, 0, 0);
  rowsHelp_ = new QLabel(kLabel1Text, this);
  rowsHelp_->setObjectName("Label1");
  rowsHelp_->setWordWrap(true);
  // The rows keep their place whether or not the explanation is shown.
  QSizePolicy keep = rowsHelp_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  rowsHelp_->setSizePolicy(keep);
  rowsHelp_->hide();
  oldReportName_ = new QLabel(this);
  oldReportName_->setObjectName("PLALabelText");
  oldReportName_->setWordWrap(true);
  oldReportName_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A path breaks at its slashes; one that cannot must not widen the form (its tooltip has it).
  QSizePolicy narrow = oldReportName_->sizePolicy();
  narrow.setHorizontalPolicy(QSizePolicy::Ignored);
  oldReportName_->setSizePolicy(narrow);
  oldReportName_->hide();
  heading->addWidget(rowsHelp_, 0, 0);
  heading->addWidget(oldReportName_, 0, 0, Qt::AlignTop);
  reports->addLayout(heading);

  auto* rows = new QGridLayout;
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setHorizontalSpacing(4);
  rows->setVerticalSpacing(1);
  rows->setColumnStretch(1, 1);
  auto* players = new QButtonGroup(this);
  players->setExclusive(true);
  for (int n = 0; n <= kMaxPlayers; ++n) {
    ownRaceButtons_[n] = new QRadioButton(this);
    ownRaceButtons_[n]->setObjectName(QString("Player(%1)").arg(n));
    players->addButton(ownRaceButtons_[n], n);
    useReportBoxes_[n] = new QCheckBox(this);
    useReportBoxes_[n]->setObjectName(QString("Check1(%1)").arg(n));
    // A long map name must not widen the fixed form; the full path is in the tooltip.
    useReportBoxes_[n]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    yearBox_[n] = new QLineEdit(this);
    yearBox_[n]->setObjectName(QString("TxtPxYear(%1)").arg(n));
    yearBox_[n]->setFixedWidth(kYearBoxWidth);
    // Sixteen rows stand in the form's height: the boxes are as tall as the text needs.
    yearBox_[n]->setFixedHeight(yearBox_[n]->fontMetrics().height() + 6);
    yearBox_[n]->setMaxLength(6);
    // Slot 0 is never shown; the old-style report is named on Check1(0).
    if (n > 0) {
      rows->addWidget(ownRaceButtons_[n], n, 0);
      rows->addWidget(useReportBoxes_[n], n, 1);
      rows->addWidget(yearBox_[n], n, 2);
    }
    ownRaceButtons_[n]->hide();
    useReportBoxes_[n]->hide();
    yearBox_[n]->hide();
    connect(useReportBoxes_[n], &QCheckBox::toggled, this, [this, n](bool on) {
      if (!filling_) choice_.fileSet[n].selected = on;
    });
  }
  connect(players, &QButtonGroup::idToggled, this, [this](int n, bool on) {
    if (on && !filling_) choice_.myRace = static_cast<int16_t>(n);
  });
  reports->addLayout(rows);
  reports->addStretch(1);
  return reports;
}

// The game year, the SOI setting and the commands.
QWidget* OpenFileDialog::buildSettingsColumn() {
  auto* settings = new QVBoxLayout;
  settings->setContentsMargins(0, 0, 0, 0);
  settings->setSpacing(6);
  auto* yearRow = new QHBoxLayout;
  auto* label2 = new QLabel("Current Game Year:", this);
  label2->setObjectName("Label2");
  gameYear_ = new QLineEdit(this);
  gameYear_->setObjectName("txtGameYear");
  gameYear_->setFixedWidth(kYearBoxWidth + 8);
  gameYear_->setMaxLength(6);
  label2->setBuddy(gameYear_);
  yearRow->addWidget(label2);
  yearRow->addStretch(1);
  yearRow->addWidget(gameYear_);
  settings->addLayout(yearRow);
  saveYearsButton_ = new QPushButton("Save &Years", this);
  saveYearsButton_->setObjectName("SaveYears");
  saveYearsButton_->setEnabled(false);
  saveYearsButton_->setAutoDefault(false);
  settings->addWidget(saveYearsButton_);

  auto* frame1 = new QGroupBox("Sphere of Influence Setting", this);
  frame1->setObjectName("Frame1");
  auto* frameLayout = new QVBoxLayout(frame1);
  frameLayout->setSpacing(6);
  soi_ = new QLineEdit("100", frame1);
  soi_->setObjectName("txtSOI");
  soi_->setAlignment(Qt::AlignCenter);
  soi_->setFixedWidth(kYearBoxWidth + 8);
  soi_->setMaxLength(6);
  auto* soiRow = new QHBoxLayout;
  soiRow->addStretch(1);
  soiRow->addWidget(soi_);
  soiRow->addStretch(1);
  frameLayout->addLayout(soiRow);
  auto* label4 = new QLabel(kLabel4Text, frame1);
  label4->setObjectName("Label4");
  label4->setWordWrap(true);
  frameLayout->addWidget(label4);
  settings->addWidget(frame1);
  settings->addStretch(1);

  loadButton_ = new QPushButton("&Load && Generate Data", this);
  loadButton_->setObjectName("Command1");
  loadButton_->setDefault(true);
  loadButton_->setEnabled(false);
  rememberRaceButton_ = new QPushButton("&Remember My Race", this);
  rememberRaceButton_->setObjectName("RemRace");
  rememberRaceButton_->setAutoDefault(false);
  rememberRaceButton_->hide();
  cancelButton_ = new QPushButton("&Cancel", this);
  cancelButton_->setObjectName("Command2");
  cancelButton_->setAutoDefault(false);
  settings->addWidget(loadButton_);
  settings->addWidget(rememberRaceButton_);
  settings->addWidget(cancelButton_);
  auto* settingsBox = new QWidget(this);
  settingsBox->setLayout(settings);
  settingsBox->setFixedWidth(kSettingsColumnWidth);
  return settingsBox;
}

void OpenFileDialog::connectControls() {
  connect(driveBox_, &QComboBox::activated, this, [this](int index) {
    const std::string root = toPath(driveBox_->itemData(index).toString());
    if (!enterDirectory(root, true)) selectDriveOf(currentDir_);
  });
  connect(folderList_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { enterDirectory(toPath(item->data(Qt::UserRole).toString()), true); });
  // A map is chosen when the selection moves to it (mouse or keys), and again by a press on
  // the map already chosen.
  connect(mapList_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (filling_ || row < 0) return;
    mapChosen(currentDir_ + "/" + toPath(mapList_->item(row)->text()));
  });
  mapList_->viewport()->installEventFilter(this);
  connect(mapList_, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
    if (mapList_->row(item) == rowAtPress_) mapChosen(currentDir_ + "/" + toPath(item->text()));
  });
  connect(soi_, &QLineEdit::textChanged, this, [this] { soiChanged(); });
  connect(saveYearsButton_, &QPushButton::clicked, this, [this] { saveYears(); });
  connect(rememberRaceButton_, &QPushButton::clicked, this, [this] { rememberRace(); });
  connect(loadButton_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
}

// The form keeps its size, grown only where the texts of this system's font need more:
// measured with every row and every optional control shown.
void OpenFileDialog::fixSize() {
  for (int n = 1; n <= kMaxPlayers; ++n) {
    ownRaceButtons_[n]->setVisible(true);
    useReportBoxes_[n]->setVisible(true);
    yearBox_[n]->setVisible(true);
  }
  rememberRaceButton_->setVisible(true);
  rowsHelp_->setVisible(true);
  QLayout* form = layout();
  form->activate();
  const int width = std::max(kFormWidth, form->totalMinimumSize().width());
  const int height = std::max(
      kFormHeight, form->hasHeightForWidth() ? form->totalHeightForWidth(width) : form->totalSizeHint().height());
  setFixedSize(width, height);
  for (int n = 1; n <= kMaxPlayers; ++n) {
    ownRaceButtons_[n]->hide();
    useReportBoxes_[n]->hide();
    yearBox_[n]->hide();
  }
  rememberRaceButton_->hide();
  rowsHelp_->hide();
}

std::vector<std::string> OpenFileDialog::drives() {
  std::vector<std::string> out{"/"};
  auto add = [&out](const QString& dir) {
    std::string d = toPath(cleanDir(dir));
    if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  };
  const QString home = QDir::homePath();
  if (canOpen(home)) add(home);
  // Stars! runs under Wine here: its drive C is where the game and its files usually are.
  const QString wineC = home + "/.wine/drive_c";
  if (canOpen(wineC)) add(wineC);
  std::vector<QString> mounted;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    if (volume.isValid() && volume.isReady() && (root.startsWith("/media/") || root.startsWith("/mnt/")))
      mounted.push_back(root);
  }
  std::sort(mounted.begin(), mounted.end());
  for (const QString& root : mounted) add(root);
  return out;
}

bool OpenFileDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mapList_->viewport() && event->type() == QEvent::MouseButtonPress)
    rowAtPress_ = mapList_->currentRow();
  return QDialog::eventFilter(watched, event);
}

void OpenFileDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) activate();
}

// Each showing opens in StarsDir; a folder that is gone falls back to the home folder (or
// the root when there is no home folder).
void OpenFileDialog::activate() {
  request_.reset();
  fillDrives();
  if (!startMap_.empty() && enterMapFolder(std::exchange(startMap_, std::string()))) return;
  if (enterDirectory(starsDir_, false)) return;
  if (!enterDirectory(toPath(QDir::homePath()), false)) enterDirectory("/", false);
}

// The folder of a map given from outside, and the map chosen in File1 as a click chooses it:
// every step of the choice follows, its questions and messages included.
bool OpenFileDialog::enterMapFolder(const std::string& mapPath) {
  const QFileInfo map(fromPath(mapPath));
  if (map.isDir()) return enterDirectory(toPath(map.absoluteFilePath()), true);
  if (!enterDirectory(toPath(map.absolutePath()), true)) return false;
  const QList<QListWidgetItem*> items = mapList_->findItems(map.fileName(), Qt::MatchExactly);
  if (items.isEmpty()) return true;
  const int row = mapList_->row(items.first());
  mapList_->scrollToItem(items.first());
  if (mapList_->currentRow() == row)
    mapChosen(currentDir_ + "/" + toPath(map.fileName()));
  else
    mapList_->setCurrentRow(row);
  return true;
}

void OpenFileDialog::fillDrives() {
  driveBox_->clear();
  for (const std::string& d : drives()) driveBox_->addItem(fromPath(d), fromPath(d));
  selectDriveOf(currentDir_);
}

// Drive1 shows the drive that holds `dir`: the one with the longest root above it.
void OpenFileDialog::selectDriveOf(const std::string& dir) {
  const QString path = fromPath(dir);
  int best = 0;
  qsizetype bestLength = -1;
  for (int i = 0; i < driveBox_->count(); ++i) {
    const QString root = driveBox_->itemData(i).toString();
    if (isUnder(path, root) && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  driveBox_->setCurrentIndex(best);
}

bool OpenFileDialog::enterDirectory(const std::string& dir, bool reportFailure) {
  if (dir.empty() || !canOpen(fromPath(dir))) {
    if (reportFailure) prompter_.message("The folder " + dir + " cannot be opened");
    return false;
  }
  const std::string path = toPath(cleanDir(fromPath(dir)));
  const bool changed = path != currentDir_;
  currentDir_ = path;
  fillDirList();
  selectDriveOf(currentDir_);
  if (changed) {
    fillFileList(QString());
    directoryChanged();
  } else {
    // The same folder again: its lists are read afresh, the choice made in it stays.
    fillFileList(mapPath_.empty() ? QString() : QFileInfo(fromPath(mapPath_)).fileName());
  }
  return true;
}

void OpenFileDialog::fillDirList() {
  const QString here = fromPath(currentDir_);
  folderPath_->setToolTip(here);
  folderPath_->setText(folderPath_->fontMetrics().elidedText(here, Qt::ElideLeft, kFolderColumnWidth));
  folderList_->clear();
  QDir dir(here);
  if (here != "/") {
    auto* up = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogToParent), "..", folderList_);
    up->setData(Qt::UserRole, cleanDir(here + "/.."));
  }
  const QFileInfoList subfolders =
      dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& sub : subfolders) {
    auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), sub.fileName(), folderList_);
    item->setData(Qt::UserRole, sub.absoluteFilePath());
  }
}

void OpenFileDialog::fillFileList(const QString& keepSelected) {
  filling_ = true;
  mapList_->clear();
  // Map files whatever the case of their names.
  QDir dir(fromPath(currentDir_));
  dir.setNameFilters({"*.map"});
  dir.setFilter(QDir::Files);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  const QStringList maps = dir.entryList();
  mapList_->addItems(maps);
  for (int i = 0; i < mapList_->count(); ++i) mapList_->item(i)->setToolTip(mapList_->item(i)->text());
  filling_ = false;
  if (keepSelected.isEmpty()) return;
  const auto index = maps.indexOf(keepSelected);
  if (index < 0) {
    directoryChanged();  // the chosen map is gone: nothing is chosen any more
    return;
  }
  filling_ = true;
  mapList_->setCurrentRow(static_cast<int>(index));
  filling_ = false;
}

void OpenFileDialog::directoryChanged() {
  mapPath_.clear();
  found_ = load::FileDiscovery{};
  choice_ = load::FileSetChoice{};
  loadButton_->setEnabled(false);
  saveYearsButton_->setEnabled(false);
  rememberRaceButton_->hide();
  rowsHelp_->hide();
  oldReportName_->hide();  // it names a file of the folder left
  for (int n = 0; n <= kMaxPlayers; ++n) {
    ownRaceButtons_[n]->hide();
    useReportBoxes_[n]->hide();
    yearBox_[n]->hide();
  }
}

// All slots empty: rows hidden, option buttons and year boxes cleared.
void OpenFileDialog::clearRows() {
  filling_ = true;
  ownRaceButtons_[0]->setChecked(true);  // the hidden slot-0 button: no visible player is marked
  for (int n = 0; n <= kMaxPlayers; ++n) {
    ownRaceButtons_[n]->hide();
    useReportBoxes_[n]->hide();
    useReportBoxes_[n]->setChecked(false);
    useReportBoxes_[n]->setText(QString());
    useReportBoxes_[n]->setToolTip(QString());
    yearBox_[n]->hide();
    yearBox_[n]->clear();
  }
  filling_ = false;
}

void OpenFileDialog::mapChosen(const std::string& mapPath) {
  loadButton_->setEnabled(true);
  rememberRaceButton_->show();
  starsDir_ = currentDir_;
  mapPath_ = mapPath;
  choice_ = load::FileSetChoice{};
  try {
    found_ = load::discoverGameFiles(mapPath);
  } catch (const model::LoadError& e) {
    found_ = load::FileDiscovery{};
    clearRows();
    prompter_.message(e.what());
    return;
  }
  if (!found_.anyPlayerFile) {
    // The rows show the file set, which is now empty.
    oldReportName_->hide();
    rowsHelp_->hide();
    saveYearsButton_->setEnabled(false);
    clearRows();
    prompter_.message("No Player files found for this map");
    return;
  }
  oldReportName_->hide();
  rowsHelp_->hide();
  clearRows();
  bool oldStyle = !found_.plaPath.empty();
  if (oldStyle && found_.newStyleCount() > 0)
    oldStyle = !prompter_.yesNo(
        "PLA and P?? files have both been found for this map.\n\nImport New style P?? files? (NO will import PLA "
        "file)",
        "Map Error", toolkit::MessageIcon::Question);
  choice_ = *load::initialChoice(found_, oldStyle);
  showChoice();
  if (onMapChosen_) onMapChosen_(mapPath);
}

// The controls for the choice just made.
void OpenFileDialog::showChoice() {
  filling_ = true;
  const QFileInfo map(fromPath(mapPath_));
  const QString base = map.fileName().left(map.fileName().size() - 4);
  if (choice_.dataMode == model::DataMode::Basic) {
    rememberRaceButton_->hide();
    saveYearsButton_->setEnabled(false);
    // The report's file name; its path is in the tooltip.
    const QString text = "Old Report game using " + base + ".PLA";
    useReportBoxes_[0]->setText(text);
    useReportBoxes_[0]->setChecked(true);
    oldReportName_->setText(text);
    oldReportName_->setToolTip(fromPath(choice_.fileSet[1].path));
    oldReportName_->show();
  } else {
    rememberRaceButton_->show();
    saveYearsButton_->setEnabled(true);
    rowsHelp_->show();
    // A years file from an earlier run names the years its reports were made; with no game
    // year typed yet, the newest of them is offered as the game year (the user may change it).
    double newest = 0;
    for (int n = 1; n <= kMaxPlayers; ++n) newest = std::max(newest, model::leadingNumber(choice_.yearBoxes[n]));
    if (gameYear_->text().trimmed().isEmpty() && newest > 0)
      gameYear_->setText(raster::fromLatin1(model::numberText(newest)));
    for (int n = 1; n <= kMaxPlayers; ++n) {
      yearBox_[n]->setText(raster::fromLatin1(choice_.yearBoxes[n]));
      if (choice_.fileSet[n].path.empty()) continue;
      useReportBoxes_[n]->setToolTip(fromPath(choice_.fileSet[n].path));
      useReportBoxes_[n]->setChecked(choice_.fileSet[n].selected);
      ownRaceButtons_[n]->show();
      useReportBoxes_[n]->show();
      yearBox_[n]->show();
    }
    ownRaceButtons_[choice_.myRace]->setChecked(true);
    // A caption longer than its row is shortened in the middle, so the player number shows.
    layout()->activate();
    for (int n = 1; n <= kMaxPlayers; ++n)
      if (!choice_.fileSet[n].path.empty()) fitCaption(*useReportBoxes_[n], base + ".P" + QString::number(n));
  }
  filling_ = false;
}

void OpenFileDialog::fitCaption(QCheckBox& box, const QString& caption) {
  QStyleOptionButton option;
  option.initFrom(&box);
  const QRect text = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
  box.setText(box.fontMetrics().elidedText(caption, Qt::ElideMiddle, text.width()));
}

void OpenFileDialog::soiChanged() {
  if (auto refusal = load::checkTypedSoi(toText(soi_->text()))) {
    prompter_.message(refusal->message);
    soi_->setText(raster::fromLatin1(*refusal->soiText));
  }
}

std::array<std::string, kMaxPlayers + 1> OpenFileDialog::yearBoxTexts() const {
  std::array<std::string, kMaxPlayers + 1> years;
  for (int n = 1; n <= kMaxPlayers; ++n) years[n] = toText(yearBox_[n]->text());
  return years;
}

void OpenFileDialog::saveYears() {
  try {
    model::writeYearsFile(found_.yearsPath, yearBoxTexts());
  } catch (const base::WriteError& e) {
    prompter_.message(std::string("The years could not be saved. ") + e.what());
    return;
  }
  prompter_.message("Year Information saved");
}

void OpenFileDialog::rememberRace() {
  try {
    load::rememberMyRace(mapPath_, choice_.myRace);
  } catch (const std::exception& e) {  // WriteError, or LoadError for an unreadable old file
    prompter_.message(std::string("Your Race number could not be remembered. ") + e.what());
    return;
  }
  prompter_.message("Your Race number has been remembered");
}

void OpenFileDialog::confirm() {
  choice_.yearBoxes = yearBoxTexts();
  load::LoadRequest out;
  if (auto refusal = load::checkFileSet(choice_, mapPath_, toText(soi_->text()), toText(gameYear_->text()), out)) {
    prompter_.message(refusal->message);
    if (refusal->soiText) soi_->setText(raster::fromLatin1(*refusal->soiText));
    if (refusal->chooseMapAgain) mapChosen(mapPath_);
    return;
  }
  const bool borders =
      prompter_.yesNo("Do you wish to calculate Borders + Territory?\nAnswering No will speed loading of data",
                      std::string("Calculate Borders for ") +
                          (choice_.dataMode == model::DataMode::Advanced ? "Advanced Data" : "Basic Data") + "?",
                      toolkit::MessageIcon::Question);
  out.loadMode.borders = borders;
  request_ = std::move(out);
  QDialog::accept();
}

void OpenFileDialog::reject() {
  request_.reset();
  QDialog::reject();
}

}  // namespace corvane::dialogs

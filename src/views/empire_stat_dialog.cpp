#include "views/empire_stat_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/file_writer.h"
#include "model/allied_file.h"
#include "raster/qt_text.h"
#include "toolkit/prompter.h"

namespace corvane::views {

using model::Attr;
using model::Cell;

namespace {

// The form is 6000 x 6765 twips; at 15 twips a pixel that is 400 x 451.
constexpr int kWidth = 6000 / 15;
constexpr int kHeight = 6765 / 15;
// The preview box: the 65-pixel picture inside a one-pixel black rim.
constexpr int kPreviewBox = kPreviewSide + 2;

// The statistics rows of the first tab: caption and the attribute whose total it shows;
// the averages belong to the rows from "Population:" on.
struct StatRow {
  const char* caption;
  int attr;
  int average;  // AvgData index, -1 for none
};
constexpr StatRow kStatRows[] = {
    {"Total Planets:", 3, -1}, {"Major Planets:", 2, -1}, {"Territory:", 14, -1}, {"Population:", 4, 0},
    {"Mines:", 5, 1},          {"Factories:", 6, 2},      {"Resources:", 7, 3},   {"Ironium (k):", 15, 4},
    {"Boranium (k):", 16, 5},  {"Germanium (k):", 17, 6},
};

constexpr const char* kPrimaryTraits[] = {"HE", "SS", "WM", "CA", "IS", "SD", "PP", "IT", "AR", "JoaT"};

constexpr const char* kLesserTraitCaptions[kLesserTraits] = {
    "Improved Fuel Efficiency", "Total Terraforming",   "Advanced Remote Mining",
    "Improved Starbases",       "Generalized Research", "Ultimate Recycling",
    "Mineral Alchemy",          "No Ram Scoop Engines", "Cheap Engines",
    "Only Basic Remote Mining", "No Advanced Scanners", "Low Starting Population",
    "Bleeding Edge Technology", "Regenerating Shields",
};

QString indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }

QLabel* label(QWidget* parent, const QString& name, const QString& caption, bool bold = false) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

QPixmap blackPreview() {
  QPixmap p(kPreviewSide, kPreviewSide);
  p.fill(Qt::black);
  return p;
}

// Notes keep the line ends of the game's text files; the text box works with line feeds.
QString notesForBox(std::string notes) {
  QString text = raster::fromLatin1(notes);
  text.replace("\r\n", "\n");
  return text;
}
std::string notesForTable(QString text) { return raster::toLatin1(text.replace("\n", "\r\n")); }

}  // namespace

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) Q_EMIT clicked();
}

EmpireStatDialog::EmpireStatDialog(model::Game& game, toolkit::Prompter& prompter, QWidget* parent)
    : QDialog(parent), game_(&game), prompter_(prompter) {
  setObjectName("EmpireStat");
  setWindowTitle("Empire Statistics");
  // Not modal: the dialog stands beside the map, which goes on taking clicks and keys.
  // Fixed border, no minimize, maximize or close box: "Close" is the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

  buildRaceChooserAndButtons();
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("SSTab1");
  tabs_->addTab(buildStatisticsTab(), "Empire Infomation");
  tabs_->addTab(buildRaceTab(), " Race Information");
  tabs_->addTab(buildNotesTab(), "Notes");
  tabs_->setCurrentIndex(0);
  layOutForm();
  connectFormButtons();
}

// Always visible: the race chooser, Save and Close.
void EmpireStatDialog::buildRaceChooserAndButtons() {
  raceListCaption_ = label(this, "Label18", "Select an Empire:");
  raceList_ = new QComboBox(this);
  raceList_->setObjectName("Combo1");
  raceList_->setToolTip("Select an Empire");
  raceList_->setEditable(true);
  // The list holds the races of the load and nothing typed.
  raceList_->setInsertPolicy(QComboBox::NoInsert);
  raceList_->setMinimumContentsLength(16);
  raceListCaption_->setBuddy(raceList_);

  // An allied race's fleets are no threat to the user's planets. The user's own race is
  // never foreign, so its box stays off and cannot be checked.
  alliedMark_ = new QCheckBox("Allied", this);
  alliedMark_->setObjectName("AlliedMark");
  alliedMark_->setToolTip("Fleets of an allied Empire are no threat to your planets");
  alliedMark_->setEnabled(false);
  connect(alliedMark_, &QCheckBox::toggled, this, &EmpireStatDialog::alliedToggled);

  saveButton_ = new QPushButton("Save", this);
  saveButton_->setObjectName("SaveInfo");
  saveButton_->setToolTip("Save information for all Empires to file");
  saveButton_->setAutoDefault(false);
  ok_ = new QPushButton("Close", this);
  ok_->setObjectName("OK");
  ok_->setAutoDefault(false);
}

// "Empire Infomation": the totals and averages of the statistics rows, the territory preview
// at the right.
QWidget* EmpireStatDialog::buildStatisticsTab() {
  auto* page = new QWidget;
  auto* stats = new QGridLayout(page);
  stats->setHorizontalSpacing(12);
  stats->setVerticalSpacing(4);
  stats->addWidget(label(page, "Label10", "Total:"), 0, 1);
  stats->addWidget(label(page, "Label11", "Average:"), 0, 2);
  int row = 1;
  for (const StatRow& r : kStatRows) {
    stats->addWidget(label(page, indexed("Caption", r.attr), r.caption, true), row, 0);
    raceValues_[r.attr] = label(page, indexed("ShowData", r.attr), "");
    stats->addWidget(raceValues_[r.attr], row, 1);
    if (r.average >= 0) {
      averages_[r.average] = label(page, indexed("AvgData", r.average), "");
      stats->addWidget(averages_[r.average], row, 2);
    }
    ++row;
  }
  raceValues_[2]->setToolTip("Planets with a population more then 245000");
  raceValues_[14]->setToolTip("Total Territory in ly");

  previewCaption_ = label(page, "Label23", "Empire Preview:");
  previewBox_ = label(page, "EmpPrev", "");
  previewBox_->setFixedSize(kPreviewBox, kPreviewBox);
  previewBox_->setAlignment(Qt::AlignCenter);
  previewBox_->setAutoFillBackground(true);
  QPalette black = previewBox_->palette();
  black.setColor(QPalette::Window, Qt::black);
  previewBox_->setPalette(black);
  auto* preview = new QVBoxLayout;
  preview->setSpacing(4);
  preview->addWidget(previewCaption_);
  preview->addWidget(previewBox_);
  preview->addStretch();
  stats->addLayout(preview, 0, 3, row, 1, Qt::AlignTop | Qt::AlignRight);
  stats->setColumnStretch(2, 1);
  stats->setRowStretch(row, 1);
  return page;
}

// " Race Information": ranges and immunities, the hab note and its button, the traits.
QWidget* EmpireStatDialog::buildRaceTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // The page is full: the two columns of traits need most of its width.
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  layout->addLayout(buildRangeGrid(page));
  auto* label19 = label(page, "Label19",
                        "Hab ranges calculated from supplied data. Click on a value to change. This effects the "
                        "estimated hab % display/calculations.");
  label19->setWordWrap(true);
  layout->addWidget(label19);
  recalcButton_ = new QPushButton("Re-Calc Hab Ranges", page);
  recalcButton_->setObjectName("ReCalcHab");
  recalcButton_->setAutoDefault(false);
  connect(recalcButton_, &QPushButton::clicked, this, &EmpireStatDialog::recalcClicked);
  layout->addWidget(recalcButton_, 0, Qt::AlignLeft);

  auto* line1 = new QFrame(page);
  line1->setObjectName("Line1");
  line1->setFrameShape(QFrame::HLine);
  line1->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line1);
  layout->addWidget(label(page, "Label21", "PRT / LRTs", true));

  layout->addLayout(buildPrimaryTraitRow(page));
  layout->addLayout(buildLesserTraitGrid(page));
  layout->addStretch();
  return page;
}

// Low and high of each habitat range, each a value to click, and its immunity box.
QGridLayout* EmpireStatDialog::buildRangeGrid(QWidget* page) {
  auto* ranges = new QGridLayout;
  ranges->setHorizontalSpacing(12);
  ranges->setVerticalSpacing(2);
  ranges->addWidget(label(page, "Label16", "Low:"), 0, 1, Qt::AlignHCenter);
  ranges->addWidget(label(page, "Label17", "High:"), 0, 2, Qt::AlignHCenter);
  ranges->addWidget(label(page, "Label20", "Immune?"), 0, 3, Qt::AlignHCenter);
  const char* rangeCaptions[kImmunities][2] = {
      {"Label13", "Gravity:"}, {"Label14", "Temperature:"}, {"Label15", "Radiation:"}};
  for (int k = 0; k < kImmunities; ++k) {
    ranges->addWidget(label(page, rangeCaptions[k][0], rangeCaptions[k][1], true), k + 1, 0);
    for (int side = 0; side < 2; ++side) {
      const int n = kFirstRangeAttr + 2 * k + side;
      auto* value = new ClickLabel(page);
      value->setObjectName(indexed("ShowData", n));
      value->setAlignment(Qt::AlignCenter);
      value->setFrameShape(QFrame::Panel);
      value->setFrameShadow(QFrame::Sunken);
      value->setCursor(Qt::PointingHandCursor);
      value->setMinimumWidth(80);
      connect(value, &ClickLabel::clicked, this, [this, n] { rangeClicked(n); });
      raceValues_[n] = value;
      ranges->addWidget(value, k + 1, 1 + side);
    }
    immunityBoxes_[k] = new QCheckBox(page);
    immunityBoxes_[k]->setObjectName(indexed("ImmuneMark", k));
    connect(immunityBoxes_[k], &QCheckBox::toggled, this, [this, k](bool on) { immuneToggled(k, on); });
    ranges->addWidget(immunityBoxes_[k], k + 1, 3, Qt::AlignHCenter);
  }
  ranges->setColumnStretch(4, 1);
  return ranges;
}

// The primary trait, chosen from a list.
QHBoxLayout* EmpireStatDialog::buildPrimaryTraitRow(QWidget* page) {
  auto* prtRow = new QHBoxLayout;
  prtRow->addWidget(label(page, "Label22", "PRT:"));
  primaryTraitList_ = new QComboBox(page);
  primaryTraitList_->setObjectName("RacePRT");
  primaryTraitList_->setMinimumContentsLength(5);
  for (const char* prt : kPrimaryTraits) primaryTraitList_->addItem(prt);
  primaryTraitList_->setCurrentIndex(-1);
  connect(primaryTraitList_, &QComboBox::activated, this, [this](int) { prtChosen(); });
  prtRow->addWidget(primaryTraitList_);
  prtRow->addStretch();
  return prtRow;
}

// The lesser traits, a box each, in two columns.
QGridLayout* EmpireStatDialog::buildLesserTraitGrid(QWidget* page) {
  auto* traits = new QGridLayout;
  traits->setVerticalSpacing(1);
  traits->setHorizontalSpacing(4);
  constexpr int kTraitRows = kLesserTraits / 2;
  for (int i = 0; i < kLesserTraits; ++i) {
    lesserTraitBoxes_[i] = new QCheckBox(kLesserTraitCaptions[i], page);
    lesserTraitBoxes_[i]->setObjectName(indexed("LRT", i));
    connect(lesserTraitBoxes_[i], &QCheckBox::toggled, this, [this, i](bool on) { lrtToggled(i, on); });
    traits->addWidget(lesserTraitBoxes_[i], i % kTraitRows, i / kTraitRows);
  }
  return traits;
}

// "Notes": the race's notes in one text box.
QWidget* EmpireStatDialog::buildNotesTab() {
  auto* page = new QWidget;
  auto* notesLayout = new QVBoxLayout(page);
  raceNotes_ = new QPlainTextEdit(page);
  raceNotes_->setObjectName("RaceNotes");
  raceNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(raceNotes_, &QPlainTextEdit::textChanged, this, &EmpireStatDialog::notesChanged);
  notesLayout->addWidget(raceNotes_);
  return page;
}

// The chooser above the tabs, Save and Close under them, at the form's fixed size.
void EmpireStatDialog::layOutForm() {
  auto* top = new QHBoxLayout;
  top->addWidget(raceListCaption_);
  top->addWidget(raceList_);
  top->addSpacing(12);
  top->addWidget(alliedMark_);
  top->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton_);
  buttons->addWidget(ok_);
  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(8, 8, 8, 8);
  form->addLayout(top);
  form->addWidget(tabs_, 1);
  form->addLayout(buttons);
  setFixedSize(kWidth, kHeight);
}

// Choosing a race shows it; Save writes every race, Close leaves.
void EmpireStatDialog::connectFormButtons() {
  connect(raceList_, &QComboBox::editTextChanged, this, &EmpireStatDialog::showRaceNamed);
  connect(raceList_, &QComboBox::activated, this, [this](int) { showRaceNamed(raceList_->currentText()); });
  connect(saveButton_, &QPushButton::clicked, this, &EmpireStatDialog::saveClicked);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // Ctrl+W closes it as it closes the other windows beside the map; Escape does already.
  auto* closeKey = new QAction(this);
  closeKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  connect(closeKey, &QAction::triggered, this, &QDialog::reject);
  addAction(closeKey);
}

void EmpireStatDialog::follow(model::Game& game) {
  const QString shown = raceList_->currentText();
  const int tab = tabs_->currentIndex();
  game_ = &game;
  {
    const QSignalBlocker block(raceList_);
    raceList_->clear();
    for (int r = 1; r <= model::kMaxPlayers; ++r)
      if (game_->races.exists(r)) raceList_->addItem(raster::fromLatin1(game_->races.name(r)));
    raceList_->setCurrentIndex(-1);
    raceList_->clearEditText();
  }
  current_ = -1;
  // The race on show stays while the game still has it; its figures are those of the game now.
  if (!shown.isEmpty() && raceNamed(game_->races, raster::toLatin1(shown)))
    raceList_->setEditText(shown);
  else
    start();
  tabs_->setCurrentIndex(tab);
}

void EmpireStatDialog::start() {
  {
    // Filling the list picks no race yet: the text stays empty until the own race is put in.
    const QSignalBlocker block(raceList_);
    raceList_->clear();
    for (int r = 1; r <= model::kMaxPlayers; ++r)
      if (game_->races.exists(r)) raceList_->addItem(raster::fromLatin1(game_->races.name(r)));
    raceList_->setCurrentIndex(-1);
    raceList_->clearEditText();
  }
  const int own = game_->myRace;
  // An own race no report named leaves the text empty, and so nothing is shown.
  if (own < 1 || own > model::kMaxPlayers || !game_->races.exists(own)) return;
  raceList_->setEditText(raster::fromLatin1(game_->races.name(own)));
}

void EmpireStatDialog::showRaceNamed(const QString& text) {
  if (const std::optional<int> race = raceNamed(game_->races, raster::toLatin1(text))) showRace(*race);
}

void EmpireStatDialog::showRace(int race) {
  filling_ = true;
  current_ = race;
  const RaceView view = raceView(*game_, race);
  for (int n = kFirstShownAttr; n <= kLastShownAttr; ++n)
    raceValues_[n]->setText(raster::fromLatin1(view.shown[n]));
  for (int i = 0; i < kAverages; ++i) averages_[i]->setText(raster::fromLatin1(view.averages[i]));
  for (int k = 0; k < kImmunities; ++k) immunityBoxes_[k]->setChecked(view.immune[k]);
  // A trait text the list does not hold shows as no choice.
  primaryTraitList_->setCurrentIndex(primaryTraitList_->findText(raster::fromLatin1(view.prt)));
  for (int i = 0; i < kLesserTraits; ++i) lesserTraitBoxes_[i]->setChecked(view.lrt[i]);
  raceNotes_->setPlainText(notesForBox(view.notes));
  showPreview(view);
  const bool foreign = race >= 1 && race <= model::kMaxPlayers && race != game_->myRace;
  alliedMark_->setEnabled(foreign);
  alliedMark_->setChecked(foreign && game_->allied[static_cast<size_t>(race)]);
  filling_ = false;
}

void EmpireStatDialog::showPreview(const RaceView& view) {
  // A load without borders has no territory to picture, whichever race is shown first.
  const bool shown = previewAvailable(*game_);
  previewCaption_->setVisible(shown);
  previewBox_->setVisible(shown);
  if (!view.hasPlanets)
    previewBox_->setPixmap(blackPreview());
  else if (shown)
    previewBox_->setPixmap(QPixmap::fromImage(empirePreview(*game_, view.race)));
}

void EmpireStatDialog::rangeClicked(int n) {
  if (!editable()) return;
  const std::optional<std::string> shown =
      editRange(game_->races, current_, n, raster::toLatin1(raceValues_[n]->text()), prompter_);
  if (!shown) return;
  raceValues_[n]->setText(raster::fromLatin1(*shown));
  habChanged_ = true;
  Q_EMIT habInputsEdited();
}

void EmpireStatDialog::immuneToggled(int k, bool checked) {
  if (!editable()) return;
  game_->races.at(model::attrAt(static_cast<int>(Attr::GravImmune) + k), current_) =
      Cell::fromInt16(checked ? 1 : 0);
  habChanged_ = true;
  Q_EMIT habInputsEdited();
  setRangeLabels(k, checked);
}

void EmpireStatDialog::setRangeLabels(int k, bool immune) {
  for (int side = 0; side < 2; ++side) {
    const int n = kFirstRangeAttr + 2 * k + side;
    raceValues_[n]->setText(immune ? raster::fromLatin1(kImmune)
                                   : raster::fromLatin1(game_->races.at(model::attrAt(n), current_).textValue()));
  }
}

void EmpireStatDialog::lrtToggled(int i, bool checked) {
  if (!editable()) return;
  game_->races.at(model::lrt(i + 1), current_) = Cell::fromInt16(checked ? 1 : 0);
}

void EmpireStatDialog::prtChosen() {
  if (!editable()) return;
  game_->races.at(Attr::PRT, current_) = Cell::fromText(raster::toLatin1(primaryTraitList_->currentText()));
}

void EmpireStatDialog::notesChanged() {
  if (!editable()) return;
  game_->races.at(Attr::RaceNotes, current_) = Cell::fromText(notesForTable(raceNotes_->toPlainText()));
}

void EmpireStatDialog::recalcClicked() {
  if (current_ < 0) return;
  const std::string name = raster::toLatin1(raceList_->currentText());
  // A race without a name is not named by an empty text.
  const int race = name.empty() ? 0 : game_->races.findFirst(name);
  if (race == 0) return;
  recalcHabRanges(*game_, race);
  showRaceNamed(raceList_->currentText());
  // The new ranges are meant to be used, so the immunities go as if the user had cleared
  // each box.
  for (int k = 0; k < kImmunities; ++k) {
    filling_ = true;
    immunityBoxes_[k]->setChecked(false);
    filling_ = false;
    game_->races.at(model::attrAt(static_cast<int>(Attr::GravImmune) + k), current_) = Cell::fromInt16(0);
    setRangeLabels(k, false);
  }
  habChanged_ = true;
  Q_EMIT habInputsEdited();
}

void EmpireStatDialog::saveClicked() {
  const SaveOutcome outcome = saveRaceInformation(*game_);
  prompter_.message(outcome.message, "",
                    outcome.saved ? toolkit::MessageIcon::None : toolkit::MessageIcon::Warning);
}

void EmpireStatDialog::alliedToggled(bool checked) {
  if (!editable() || current_ < 1 || current_ > model::kMaxPlayers || current_ == game_->myRace) return;
  game_->allied[static_cast<size_t>(current_)] = checked;
  alliesChanged_ = true;
  try {
    model::saveAllies(*game_);
  } catch (const base::WriteError& e) {
    // The mark holds for this run; the user hears that the next load will not know it.
    prompter_.message("The allied races could not be saved: " + std::string(e.what()), "Empire Statistics",
                      toolkit::MessageIcon::Warning);
  }
  Q_EMIT alliedChanged();
}

}  // namespace corvane::views

#include "desktop/find_planet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "interaction/hover.h"
#include "raster/qt_text.h"

namespace corvane::desktop {

FindPlanetDialog::FindPlanetDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName("FindPlanet");
  setWindowTitle(raster::fromLatin1(interaction::kFindCaption));
  setModal(true);

  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  auto* label1 = new QLabel(raster::fromLatin1(interaction::kFindPrompt), this);
  label1->setObjectName("Label1");
  grid->addWidget(label1, 0, 0, 1, 2);

  planetList_ = new QComboBox(this);
  planetList_->setObjectName("PlanetList");
  // When an edit ends (the focus leaves the box, as on the way to Goto, or Enter is pressed)
  // with a text equal to an item, the combo box makes that item current and reports it as
  // chosen. The user typed a name, though: it is looked up by name alone, so "Aqua
  // (Humanoids)" finds nothing and a name two planets share finds the first. Slots run in the
  // order they were connected, so these two, one before and one after the combo box's own,
  // mark the time during which an activation is only that match.
  auto* edit = new QLineEdit(planetList_);
  connect(edit, &QLineEdit::editingFinished, this, [this] { finishingEdit_ = true; });
  planetList_->setLineEdit(edit);
  connect(edit, &QLineEdit::editingFinished, this, [this] { finishingEdit_ = false; });
  // The box is a name to look up, never a new item, and it is not completed while typing.
  planetList_->setInsertPolicy(QComboBox::NoInsert);
  planetList_->setCompleter(nullptr);
  planetList_->setMinimumContentsLength(24);
  grid->addWidget(planetList_, 1, 0, 1, 2);
  connect(planetList_, &QComboBox::activated, this, [this](int index) {
    if (!finishingEdit_) chosen_ = index;
  });
  connect(edit, &QLineEdit::textEdited, this, [this] { chosen_ = -1; });

  showDetailsBox_ = new QCheckBox(raster::fromLatin1(interaction::kFindDetails), this);
  showDetailsBox_->setObjectName("Check1");
  grid->addWidget(showDetailsBox_, 2, 0, 1, 2);

  auto* command1 = new QPushButton(raster::fromLatin1(interaction::kFindGoto), this);
  command1->setObjectName("Command1");
  command1->setDefault(true);
  auto* command2 = new QPushButton(raster::fromLatin1(interaction::kFindCancel), this);
  command2->setObjectName("Command2");
  command2->setAutoDefault(false);
  grid->addWidget(command1, 3, 0);
  grid->addWidget(command2, 3, 1);
  connect(command1, &QPushButton::clicked, this, &QDialog::accept);
  connect(command2, &QPushButton::clicked, this, &QDialog::reject);
}

void FindPlanetDialog::setItems(const std::vector<std::string>& items) {
  planetList_->clear();
  for (const std::string& item : items) planetList_->addItem(raster::fromLatin1(item));
  planetList_->setCurrentIndex(-1);
  planetList_->setEditText(QString());
  chosen_ = -1;
  needsReload_ = false;
}

std::string FindPlanetDialog::typedText() const { return planetList_->currentText().toLatin1().toStdString(); }

bool FindPlanetDialog::showDetails() const { return showDetailsBox_->isChecked(); }

void FindPlanetDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing starts in the name box with its text selected, so typing replaces it.
  planetList_->lineEdit()->setFocus(Qt::OtherFocusReason);
  planetList_->lineEdit()->selectAll();
}

void FindPlanetDialog::closeEvent(QCloseEvent* event) {
  // The close box unloads the dialog: it acts as Cancel, and the list is built again next time.
  needsReload_ = true;
  QDialog::closeEvent(event);
}

}  // namespace corvane::desktop

#include "dialogs/player_setup_dialog.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "base/file_writer.h"
#include "model/settings_file.h"
#include "toolkit/prompter.h"

namespace corvane::dialogs {

using model::kMaxPlayers;

namespace {

constexpr const char* kAdd = "< Add <";
constexpr const char* kRemove = "> Remove >";

// Race names are the game's 8-bit text.
QString nameText(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string nameBytes(const QString& text) { return text.toLatin1().toStdString(); }

QString indexed(const char* name, int c) { return QString("%1(%2)").arg(name).arg(c); }

}  // namespace

PlayerSetupDialog::PlayerSetupDialog(model::RaceTable& races, std::vector<std::string> newNames, QWidget* parent)
    : QDialog(parent), races_(races), newNames_(std::move(newNames)) {
  setObjectName("PlayerSetup");
  setWindowTitle("Player Setup");
  setModal(true);
  // Fixed border and no control box: OK is the only way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

  explanation_ = new QLabel(
      "Some new races have been discovered which Corvane is unable to work out the player numbers "
      "for. Please assign each race to a player number. When you click OK, this information is "
      "saved and you will not see this screen again unless you encounter a new race.",
      this);
  explanation_->setObjectName("Label1");
  explanation_->setWordWrap(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(explanation_, 0, 0, 1, 4);
  for (int c = 0; c < kMaxPlayers; ++c) {
    number_[c] = new QLabel(this);
    number_[c]->setObjectName(indexed("PNum", c));
    number_[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    name_[c] = new QLabel(this);
    name_[c]->setObjectName(indexed("PName", c));
    name_[c]->setMinimumWidth(150);
    name_[c]->setFrameShape(QFrame::Panel);
    name_[c]->setFrameShadow(QFrame::Sunken);
    assign_[c] = new QPushButton(kAdd, this);
    assign_[c]->setObjectName(indexed("Assign", c));
    assign_[c]->setAutoDefault(false);
    connect(assign_[c], &QPushButton::clicked, this, [this, c] { assign(c); });
    grid->addWidget(number_[c], c + 1, 0);
    grid->addWidget(name_[c], c + 1, 1);
    grid->addWidget(assign_[c], c + 1, 2);
  }

  list_ = new QListWidget(this);
  list_->setObjectName("PlayerList");
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setMinimumWidth(160);
  grid->addWidget(list_, 1, 3, kMaxPlayers, 1);

  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("OK");
  ok_->setEnabled(false);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  grid->addWidget(ok_, kMaxPlayers + 1, 3, Qt::AlignRight);

  const int width = grid->totalMinimumSize().width();
  setFixedSize(width,
               grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->totalSizeHint().height());
}

void PlayerSetupDialog::reject() {}

void PlayerSetupDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

void PlayerSetupDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window restored by the window system is no new activation: the list stays as it is.
  if (!event->spontaneous()) activate();
}

void PlayerSetupDialog::activate() {
  list_->clear();
  ok_->setEnabled(false);
  for (int c = 0; c < kMaxPlayers; ++c) {
    const int player = c + 1;
    number_[c]->setText(QString::number(player));
    const bool known = races_.exists(player);
    // A player the reports or the settings file already name keeps that name.
    name_[c]->setText(known ? nameText(races_.name(player)) : QString());
    assign_[c]->setText(known ? kRemove : kAdd);
    assign_[c]->setEnabled(!known);
  }
  for (const std::string& name : newNames_)
    if (!name.empty()) list_->addItem(nameText(name));
  updateOk();
}

void PlayerSetupDialog::assign(int c) {
  const int player = c + 1;
  if (assign_[c]->text().startsWith('<')) {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    QListWidgetItem* item = selected.front();
    name_[c]->setText(item->text());
    races_.at(model::Attr::RaceName, player) = model::Cell::fromText(nameBytes(item->text()));
    assign_[c]->setText(kRemove);
    delete list_->takeItem(list_->row(item));
    // As after any removal from the list, no entry is chosen until the user picks one.
    list_->clearSelection();
  } else {
    if (!name_[c]->text().isEmpty()) list_->addItem(name_[c]->text());
    name_[c]->clear();
    races_.at(model::Attr::RaceName, player) = model::Cell::fromText("");
    assign_[c]->setText(kAdd);
  }
  updateOk();
}

void PlayerSetupDialog::updateOk() {
  // A game has 16 players; names beyond the free rows cannot all be placed, and the form has
  // no other way out, so OK opens once every free row is taken.
  const bool freeRow = std::any_of(assign_.begin(), assign_.end(), [](const QPushButton* b) {
    return b->isEnabled() && b->text().startsWith('<');
  });
  ok_->setEnabled(list_->count() == 0 || !freeRow);
}

std::vector<std::string> PlayerSetupDialog::unassigned() const {
  std::vector<std::string> names;
  for (int i = 0; i < list_->count(); ++i) names.push_back(nameBytes(list_->item(i)->text()));
  return names;
}

void PlayerSetupResolver::resolve(const std::vector<std::string>& unplaced, model::RaceTable& races,
                                  model::Game& game) {
  {
    PlayerSetupDialog dialog(races, unplaced, parent_);
    dialog.exec();
  }
  // Let the window beneath repaint before the load goes on. The window system holds back what
  // the user clicks or types meanwhile; the load's caller decides what becomes of it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  try {
    model::writeSettingsFile(game.settingsPath, races, game.myRace);
  } catch (const base::WriteError& e) {
    prompter_.message(
        std::string("The player numbers could not be saved (") + e.what() + "). They are used for this load only.",
        "Player Setup", toolkit::MessageIcon::Warning);
  }
}

}  // namespace corvane::dialogs

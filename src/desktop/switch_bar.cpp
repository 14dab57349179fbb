#include "desktop/switch_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include "desktop/main_layout.h"
#include "desktop/menu_items.h"
#include "desktop/toolbar_icons.h"
#include "toolkit/qt_text.h"

namespace corvane::desktop {

namespace {

struct ButtonText {
  const char* tooltip;
  const char* caption;  // buttons 10 and 11 show a caption, the others a picture
};
constexpr ButtonText kButtons[12] = {
    {"Clear Map", nullptr},
    {"Zoom In (Keeps existing Overlays)", nullptr},
    {"Show Universe", nullptr},
    {"Show Safe Stargate Travel", nullptr},
    {"Show Borders/Territories", nullptr},
    {"Show Hab values for your Race", nullptr},
    {"Show Planets Owned", nullptr},
    {"Show Current Scanned Planets", nullptr},
    {"Show Difficulty of Attack", nullptr},
    {"Show Growth", nullptr},
    {"Display CVL", "CVL"},
    {nullptr, "Show Est Hab >"},
};

struct MenuText {
  const char* caption;
  QKeyCombination key;
};
// The mirror items of buttons 2..11 in the "Toolbar Views" submenu.
const MenuText kToolbarViews[12] = {
    {"", kNoKey},
    {"", kNoKey},
    {"Planets", Qt::CTRL | Qt::Key_F1},
    {"Safe Startgate Distances", Qt::CTRL | Qt::Key_F2},
    {"Influence Borders", Qt::CTRL | Qt::Key_F3},
    {"Current Hab Values", Qt::CTRL | Qt::Key_F4},
    {"Owned Planets", Qt::CTRL | Qt::Key_F5},
    {"Current Scanned and Scan Ranges", Qt::CTRL | Qt::Key_F6},
    {"Difficulty of Attack", Qt::CTRL | Qt::Key_F7},
    {"Growth for your Race", Qt::CTRL | Qt::Key_F8},
    {"CVL Drawing", Qt::CTRL | Qt::Key_F9},
    {"Estimate Hab Values", kNoKey},
};

struct OtherViewText {
  const char* name;
  const char* caption;
  QKeyCombination key;
  bool map::MapSwitches::*flag;
};
const OtherViewText kOtherViews[] = {
    {"mnuIron", "Ironium Concentration", Qt::SHIFT | Qt::Key_F2, &map::MapSwitches::iron},
    {"mnuBora", "Boranium Concentration", Qt::SHIFT | Qt::Key_F3, &map::MapSwitches::bora},
    {"mnuGerm", "Germanium Concentration", Qt::SHIFT | Qt::Key_F4, &map::MapSwitches::germ},
    {"MnuAvgMC", "Average Mineral MC", kNoKey, &map::MapSwitches::avgMC},
    {"mnuAge", "Report Age", Qt::SHIFT | Qt::Key_F5, &map::MapSwitches::age},
    {"mnuTerra", "Value after Terraforming", Qt::SHIFT | Qt::Key_F6, &map::MapSwitches::terra},
    {"mnuTerrEdge", "Territory Edges", Qt::SHIFT | Qt::Key_F7, &map::MapSwitches::territoryEdges},
    {"mnuGPR", "Empire Expansion", Qt::SHIFT | Qt::Key_F9, &map::MapSwitches::expansion},
    {"mnuOrbRad", "Orbital Radius", kNoKey, &map::MapSwitches::orbitalRadius},
    {"mnuStarGate", "Complete Stargate Network", Qt::SHIFT | Qt::Key_F11, &map::MapSwitches::completeStargates},
    {"mnuStarGate2", "Low Risk Stargate Network", Qt::SHIFT | Qt::Key_F12, &map::MapSwitches::lowRiskStargates},
};

}  // namespace

SwitchBar::SwitchBar(map::MapSwitches& switches, QMenu* overlays, QWidget* parent)
    : QWidget(parent), switches_(switches) {
  buildButtons();
  buildMenu(overlays);
  // Nothing to switch before a game is loaded.
  setMenuEnabled(overlaysMenu_, overlayItems_, false);
}

void SwitchBar::buildButtons() {
  for (int i = 0; i < 12; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(indexed("OvButt", i));
    b->setCheckable(true);
    b->setEnabled(false);
    if (kButtons[i].tooltip) b->setToolTip(kButtons[i].tooltip);
    if (kButtons[i].caption) {
      b->setText(kButtons[i].caption);
    } else {
      const int pixels = toPixels(550) - 8;
      b->setIcon(toolbarIcon(i, pixels));
      b->setIconSize(QSize(pixels, pixels));
    }
    const double left = i < 10 ? 550.0 * i : (i == 10 ? 5565 : 6180);
    const double width = i == 11 ? 1875 : 550;
    place(b, {left, 0, width, 550});
    connect(b, &QToolButton::clicked, this, [this, i] { buttonClicked(i); });
    buttons_[i] = b;
  }

  raceSelector_ = new QComboBox(this);
  raceSelector_->setObjectName("Combo1");
  raceSelector_->setToolTip("Select a Race, then click Show Boundary");
  raceSelector_->setEnabled(false);
  raceSelector_->setGeometry(toPixels(8160), toPixels(90), toPixels(1770), raceSelector_->sizeHint().height());
  connect(raceSelector_, &QComboBox::currentIndexChanged, this, [this] { raceChosen(); });

  // The bar stands in the window's top left corner and takes the clicks on its controls
  // only: what lies under the gaps between them stays reachable.
  const QRect controls = childrenRect();
  resize(controls.right() + 1, controls.bottom() + 1);
  setMask(childrenRegion());
}

void SwitchBar::buildMenu(QMenu* overlays) {
  overlaysMenu_ = overlays;
  overlayItems_ = new QActionGroup(this);
  overlayItems_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  mirrors_[map::kClearMap] = menuItem(overlays, "mnuToolBarButClear", "Clear Map", Qt::CTRL | Qt::Key_X, true);
  mirrors_[map::kZoom] = menuItem(overlays, "mnuToolBarButZoom", "Zoom", Qt::CTRL | Qt::Key_Z, true);
  QMenu* toolbarViews = overlays->addMenu("Toolbar Views");
  toolbarViews->setObjectName("mnuToolbarOverlays");
  for (int i = 2; i < 12; ++i)
    mirrors_[i] =
        menuItem(toolbarViews, indexed("mnuToolBarBut", i), kToolbarViews[i].caption, kToolbarViews[i].key, true);
  for (int i = 0; i < 12; ++i) {
    overlayItems_->addAction(mirrors_[i]);
    connect(mirrors_[i], &QAction::triggered, this, [this, i] { mirrorTriggered(i); });
  }

  QMenu* otherViews = overlays->addMenu("Other Views");
  otherViews->setObjectName("mnuOtherOverlays");
  nameItems_[0] = menuItem(otherViews, "mnuNames(0)", "Show Names (Coloured)", Qt::SHIFT | Qt::Key_F1, true);
  nameItems_[1] = menuItem(otherViews, "mnuNames(1)", "Show Names (White)", kNoKey, true);
  for (int k = 0; k < 2; ++k) {
    overlayItems_->addAction(nameItems_[k]);
    connect(nameItems_[k], &QAction::triggered, this, [this, k] { namesTriggered(k); });
  }
  for (const OtherViewText& t : kOtherViews) {
    QAction* a = menuItem(otherViews, t.name, t.caption, t.key, true);
    overlayItems_->addAction(a);
    otherViews_.push_back({a, t.flag});
    if (t.flag == &map::MapSwitches::terra) terraformingItem_ = a;
    if (t.flag == &map::MapSwitches::completeStargates) completeStargatesItem_ = a;
    if (t.flag == &map::MapSwitches::territoryEdges) territoryEdgesItem_ = a;
  }
  for (const MenuOnlySwitch& v : otherViews_)
    connect(v.item, &QAction::triggered, this, [this, v] {
      switches_.*v.flag = v.item->isChecked();
      Q_EMIT overlaySwitched();
    });
}

void SwitchBar::withdraw() {
  for (QToolButton* b : buttons_) {
    b->setEnabled(false);
    b->setChecked(false);
  }
  switches_.button.fill(false);
  {
    const QSignalBlocker quiet(raceSelector_);
    raceSelector_->clear();
  }
  raceSelector_->setEnabled(false);
  terraformingItem_->setEnabled(false);
  completeStargatesItem_->setEnabled(false);
  setMenuEnabled(overlaysMenu_, overlayItems_, false);
}

void SwitchBar::offer(const Game& game) {
  {
    const QSignalBlocker quiet(raceSelector_);
    for (int r = 1; r <= kMaxPlayers; ++r)
      if (game.races.exists(r)) raceSelector_->addItem(toolkit::fromLatin1(game.races.name(r)));
    if (raceSelector_->count() > 0) raceSelector_->setCurrentIndex(0);
  }

  for (QToolButton* b : buttons_) b->setEnabled(true);
  raceSelector_->setEnabled(true);
  setMenuEnabled(overlaysMenu_, overlayItems_, true);
  if (game.advanced()) {
    terraformingItem_->setEnabled(true);
    completeStargatesItem_->setEnabled(true);
  }
  const bool borders = game.withBorders();
  buttons_[map::kBorders]->setEnabled(borders);
  territoryEdgesItem_->setEnabled(borders);
  mirrors_[map::kBorders]->setEnabled(borders);

  // These overlays start off with every game; the others keep their check marks.
  switches_.namesColoured = switches_.namesWhite = false;
  switches_.iron = switches_.bora = switches_.germ = switches_.avgMC = false;
  switches_.age = switches_.terra = switches_.completeStargates = false;
  showSwitches();
}

void SwitchBar::disableButtons() {
  for (QToolButton* b : buttons_) b->setEnabled(false);
}

void SwitchBar::enableButtons(bool borders) {
  for (QToolButton* b : buttons_) b->setEnabled(true);
  buttons_[map::kBorders]->setEnabled(borders);
}

void SwitchBar::showSwitches() {
  for (int i = 0; i < 12; ++i) {
    buttons_[i]->setChecked(switches_.button[i]);
    mirrors_[i]->setChecked(switches_.button[i]);
  }
  nameItems_[0]->setChecked(switches_.namesColoured);
  nameItems_[1]->setChecked(switches_.namesWhite);
  for (const MenuOnlySwitch& v : otherViews_) v.item->setChecked(switches_.*v.flag);
}

std::string SwitchBar::selectedRace() const { return raceSelector_->currentText().toLatin1().toStdString(); }

void SwitchBar::buttonClicked(int i) {
  switches_.button[i] = buttons_[i]->isChecked();
  mirrors_[i]->setChecked(switches_.button[i]);
  Q_EMIT buttonSwitched(i);
}

void SwitchBar::mirrorTriggered(int i) {
  // The menu item flips its button, which then acts as if clicked.
  buttons_[i]->setChecked(!buttons_[i]->isChecked());
  mirrors_[i]->setChecked(buttons_[i]->isChecked());
  buttonClicked(i);
}

void SwitchBar::namesTriggered(int k) {
  // The item has flipped its own check mark; the other one goes off, so the names are
  // drawn in one style at most.
  if (nameItems_[1 - k]->isChecked()) nameItems_[1 - k]->setChecked(false);
  switches_.namesColoured = nameItems_[0]->isChecked();
  switches_.namesWhite = nameItems_[1]->isChecked();
  Q_EMIT overlaySwitched();
}

void SwitchBar::raceChosen() {
  // Only the estimated hab values depend on the chosen race.
  if (buttons_[map::kEstimatedHab]->isChecked()) Q_EMIT overlaySwitched();
}

}  // namespace corvane::desktop

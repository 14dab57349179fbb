/*
 * Builds the overlay buttons, the race selector and the Overlays menu, and keeps the shared
 * switches, the buttons' check marks and the items' check marks in step. All three are indexed by
 * switch id, with the toolbar's ids first, below kToolbarButtons. User actions write the switches
 * before a signal asks for the redraw; showSwitches goes the other way, from switches to check
 * marks. A load calls withdraw and then offer, while follow refreshes the controls for another
 * year without that reset.
 */
#include "desktop/switch_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

#include "desktop/main_layout.h"
#include "desktop/menu_items.h"
#include "desktop/toolbar_icons.h"
#include "map/layer_table.h"
#include "raster/qt_text.h"

namespace corvane::desktop {

namespace {

// Only the first key combination of the text is used; an item without a shortcut gets kNoKey.
QKeyCombination shortcut(const map::MenuItem& item) {
  if (!item.shortcut) return kNoKey;
  return QKeySequence(QString::fromLatin1(item.shortcut), QKeySequence::PortableText)[0];
}

// Whether the game shown has what a layer needs.
bool gameHas(map::Needs needs, const model::Game& game) {
  switch (needs) {
    case map::Needs::Borders: return game.withBorders();
    case map::Needs::AdvancedData: return game.advanced();
    case map::Needs::Nothing: break;
  }
  return true;
}

}  // namespace

SwitchBar::SwitchBar(map::MapSwitches& switches, QMenu* overlays, QWidget* parent)
    : QWidget(parent), switches_(switches) {
  buildButtons();
  buildMenu(overlays);
  // Nothing to switch before a game is loaded.
  setMenuEnabled(overlaysMenu_, overlayItems_, false);
}

void SwitchBar::buildButtons() {
  for (int i = 0; i < map::kToolbarButtons; ++i) {
    const map::ToolbarButton& t = map::layerEntry(map::Switch(i)).button;
    auto* b = new QToolButton(this);
    b->setObjectName(t.name);
    b->setCheckable(true);
    b->setEnabled(false);
    if (t.tooltip) b->setToolTip(t.tooltip);
    if (t.caption) {
      b->setText(t.caption);
    } else {
      // The icon is eight pixels smaller than the button's height of 550 twips, which leaves a
      // margin around it.
      const int pixels = toPixels(550) - 8;
      b->setIcon(toolbarIcon(i, pixels));
      b->setIconSize(QSize(pixels, pixels));
    }
    place(b, {t.left, 0, t.width, 550});
    // clicked comes from the user only, not from setChecked, so showSwitches can set check marks
    // without starting a redraw.
    connect(b, &QToolButton::clicked, this, [this, i] { buttonClicked(i); });
    buttons_[i] = b;
  }

  raceSelector_ = new QComboBox(this);
  raceSelector_->setObjectName("Combo1");
  raceSelector_->setToolTip("Select a Race, then click Show Boundary");
  raceSelector_->setEnabled(false);
  raceSelector_->setGeometry(toPixels(8160), toPixels(90), toPixels(1770), raceSelector_->sizeHint().height());
  // Unlike clicked, this signal also fires when code changes the selection, so the methods that
  // refill or clear the selector block its signals first.
  connect(raceSelector_, &QComboBox::currentIndexChanged, this, [this] { raceChosen(); });

  // The bar stands in the window's top left corner and takes the clicks on its controls
  // only: what lies under the gaps between them stays reachable.
  const QRect controls = childrenRect();
  // QRect's right and bottom are the last pixels inside, hence the 1: controls spanning pixels 4
  // to 103 need a bar 104 wide, counted from the bar's own left edge.
  resize(controls.right() + 1, controls.bottom() + 1);
  setMask(childrenRegion());
}

void SwitchBar::buildMenu(QMenu* overlays) {
  overlaysMenu_ = overlays;
  overlayItems_ = new QActionGroup(this);
  // The group is there to handle the items together. Its default policy is exclusive and would let
  // only one overlay be checked at a time.
  overlayItems_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  // The items in the order of the switches' ids; each submenu where its first item goes.
  QMenu* toolbarViews = nullptr;
  QMenu* otherViews = nullptr;
  // Creates a submenu the first time an item asks for it and returns the same one afterwards, so
  // the order of the ids also decides where the submenus stand.
  auto menuOf = [&](map::MenuGroup group) {
    switch (group) {
      case map::MenuGroup::ToolbarViews:
        if (!toolbarViews) {
          toolbarViews = overlays->addMenu("Toolbar Views");
          toolbarViews->setObjectName("mnuToolbarOverlays");
        }
        return toolbarViews;
      case map::MenuGroup::OtherViews:
        if (!otherViews) {
          otherViews = overlays->addMenu("Other Views");
          otherViews->setObjectName("mnuOtherOverlays");
        }
        return otherViews;
      case map::MenuGroup::Overlays: break;
    }
    return overlays;
  };
  for (int i = 0; i < map::kSwitchCount; ++i) {
    const map::Switch id = map::Switch(i);
    const map::MenuItem& m = map::layerEntry(id).menu;
    QAction* a = menuItem(menuOf(m.group), m.name, m.caption, shortcut(m), true);
    overlayItems_->addAction(a);
    items_[id] = a;
    // Items with a button act through that button; the rest write their own switch.
    if (id < map::kToolbarButtons)
      connect(a, &QAction::triggered, this, [this, i] { mirrorTriggered(i); });
    else
      connect(a, &QAction::triggered, this, [this, id] { itemTriggered(id); });
  }
}

void SwitchBar::withdraw() {
  for (QToolButton* b : buttons_) {
    b->setEnabled(false);
    b->setChecked(false);
  }
  // Only the toolbar's switches are cleared. The others keep their values until offer decides
  // which of them survive into the next game.
  std::fill_n(switches_.on.begin(), map::kToolbarButtons, false);
  {
    const QSignalBlocker quiet(raceSelector_);
    raceSelector_->clear();
  }
  raceSelector_->setEnabled(false);
  for (const map::LayerEntry& e : map::layerTable())
    if (e.needs != map::Needs::Nothing) items_[e.id]->setEnabled(false);
  setMenuEnabled(overlaysMenu_, overlayItems_, false);
}

void SwitchBar::offer(const model::Game& game) {
  {
    // Names are appended without clearing the selector first, so withdraw must have emptied it or
    // the races would be listed twice.
    const QSignalBlocker quiet(raceSelector_);
    for (int r = 1; r <= model::kMaxPlayers; ++r)
      if (game.races.exists(r)) raceSelector_->addItem(raster::fromLatin1(game.races.name(r)));
    if (raceSelector_->count() > 0) raceSelector_->setCurrentIndex(0);
  }

  for (QToolButton* b : buttons_) b->setEnabled(true);
  raceSelector_->setEnabled(true);
  setMenuEnabled(overlaysMenu_, overlayItems_, true);
  // This runs after everything has been enabled, so that it can take back the controls whose data
  // the game lacks; the other order would lose that.
  for (const map::LayerEntry& e : map::layerTable()) {
    if (e.needs != map::Needs::Nothing) {
      const bool has = gameHas(e.needs, game);
      items_[e.id]->setEnabled(has);
      if (e.id < map::kToolbarButtons) buttons_[e.id]->setEnabled(has);
    }
    // Some overlays start off with every game; the others keep their check marks.
    if (e.id >= map::kToolbarButtons && !e.keptAcrossGames) switches_.on[e.id] = false;
  }
  showSwitches();
}

void SwitchBar::follow(const model::Game& game) {
  {
    const QSignalBlocker quiet(raceSelector_);
    // The choice is remembered by name, not by index, because the list may be shorter this year.
    // It must be read before clear empties the selector.
    const QString chosen = raceSelector_->currentText();
    raceSelector_->clear();
    for (int r = 1; r <= model::kMaxPlayers; ++r)
      if (game.races.exists(r)) raceSelector_->addItem(raster::fromLatin1(game.races.name(r)));
    const int kept = raceSelector_->findText(chosen);
    // findText gives -1 for a race that is gone, and max(-1, 0) then picks the first entry. An
    // empty selector is left without a selection.
    if (raceSelector_->count() > 0) raceSelector_->setCurrentIndex(std::max(kept, 0));
  }
  for (const map::LayerEntry& e : map::layerTable()) {
    if (e.needs == map::Needs::Nothing) continue;
    const bool has = gameHas(e.needs, game);
    items_[e.id]->setEnabled(has);
    if (e.id < map::kToolbarButtons) buttons_[e.id]->setEnabled(has);
    // A layer switched off here stays off when a later year has its data again; only its controls
    // are enabled then.
    if (!has) switches_.on[e.id] = false;
  }
  showSwitches();
}

void SwitchBar::disableButtons() {
  for (QToolButton* b : buttons_) b->setEnabled(false);
}

void SwitchBar::enableButtons(bool borders) {
  for (QToolButton* b : buttons_) b->setEnabled(true);
  for (int i = 0; i < map::kToolbarButtons; ++i)
    if (map::layerEntry(map::Switch(i)).needs == map::Needs::Borders) buttons_[i]->setEnabled(borders);
}

void SwitchBar::showSwitches() {
  for (int i = 0; i < map::kToolbarButtons; ++i) buttons_[i]->setChecked(switches_.on[i]);
  for (int i = 0; i < map::kSwitchCount; ++i) items_[i]->setChecked(switches_.on[i]);
}

// The item's state tells whether the game has what the layer needs, the menu's whether the menu as
// a whole is in use; both must hold.
bool SwitchBar::offers(map::Switch id) const { return items_[id]->isEnabled() && overlaysMenu_->isEnabled(); }

// Turns the text back into the Latin-1 bytes the names were read from. An empty selector gives an
// empty string.
std::string SwitchBar::selectedRace() const { return raceSelector_->currentText().toLatin1().toStdString(); }

// The button has already flipped when clicked arrives, so its check mark is the new state. The
// switch and the item follow before the signal, whose receivers then find all three in agreement.
void SwitchBar::buttonClicked(int i) {
  switches_.on[i] = buttons_[i]->isChecked();
  items_[i]->setChecked(switches_.on[i]);
  Q_EMIT buttonSwitched(i);
}

void SwitchBar::mirrorTriggered(int i) {
  // The menu item flips its button, which then acts as if clicked.
  buttons_[i]->setChecked(!buttons_[i]->isChecked());
  // The item is set from the button, whatever mark it gave itself. With the button off, choosing
  // the item checks both, and buttonClicked then stores true; it is called directly because
  // setChecked emits no clicked.
  items_[i]->setChecked(buttons_[i]->isChecked());
  buttonClicked(i);
}

void SwitchBar::itemTriggered(map::Switch id) {
  // The item has flipped its own check mark. The other one of a pair goes off, so the layer
  // is drawn one way at most.
  const map::Switch other = map::layerEntry(id).excludes;
  // kSwitchCount as the partner means the layer has none. If a layer is turned on while its
  // partner is on, the partner's mark and switch go off first, and a single signal covers both
  // changes.
  if (other != map::kSwitchCount) {
    if (items_[other]->isChecked()) items_[other]->setChecked(false);
    switches_.on[other] = items_[other]->isChecked();
  }
  switches_.on[id] = items_[id]->isChecked();
  Q_EMIT overlaySwitched();
}

void SwitchBar::raceChosen() {
  // Only the layers drawn for the chosen race are drawn again.
  for (const map::LayerEntry& e : map::layerTable()) {
    // One signal is enough however many such layers are on, so the search ends at the first one
    // shown. With none shown, a new choice causes no redraw.
    if (!e.followsRace) continue;
    const bool shown = e.id < map::kToolbarButtons ? buttons_[e.id]->isChecked() : items_[e.id]->isChecked();
    if (shown) {
      Q_EMIT overlaySwitched();
      return;
    }
  }
}

}  // namespace corvane::desktop

// The switch bar: the toolbar's overlay buttons OvButt(0..11) and the race selector Combo1,
// with the Overlays menu, whose items mirror the buttons' check marks or switch the layers
// that have no button. Every switch it changes is written to the window's MapSwitches; the
// window redraws when told.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "map/map_switches.h"
#include "model/game.h"

class QAction;
class QActionGroup;
class QComboBox;
class QMenu;
class QToolButton;

namespace corvane::desktop {

class SwitchBar : public QWidget {
  Q_OBJECT
 public:
  // The buttons and the race selector stand on the bar, the items go into `overlays`
  // (mnuOver). Until a game is offered everything is disabled. `switches` must outlive the bar.
  SwitchBar(map::MapSwitches& switches, QMenu* overlays, QWidget* parent);

  // The start of a load: every button off and disabled, the race selector empty and
  // disabled, the Overlays menu off.
  void withdraw();
  // The controls for the game shown: its named races in the selector in player order, the
  // first chosen; everything enabled as its load mode allows (borders, advanced data); and
  // the overlays that start off with every game switched off.
  void offer(const model::Game& game);

  // Another year of the game shown: the race selector filled from its races with the race
  // chosen kept where it is still there, the switches as they are but for the layers the
  // year has nothing for (an old-style year has no advanced data), which go off.
  void follow(const model::Game& game);

  // While the zoom square is being picked no switch may change under it.
  void disableButtons();
  // Every button back; the borders button only when the game has borders.
  void enableButtons(bool borders);

  // Every button's and item's check mark from the switches (Clear Map and some layers
  // change the switches while they draw).
  void showSwitches();
  // True when the game shown lets the switch be used (its item is enabled).
  bool offers(map::Switch id) const;
  // The race chosen in the selector, in the game's code page.
  std::string selectedRace() const;

 Q_SIGNALS:
  // A toolbar switch changed, by its button or by its menu item: the map takes the focus and
  // is redrawn.
  void buttonSwitched(int button);
  // An Other Views item changed, or the race whose estimated hab values are on show: the
  // map is redrawn.
  void overlaySwitched();

 private:
  void buildButtons();
  void buildMenu(QMenu* overlays);
  void buttonClicked(int i);
  void mirrorTriggered(int i);
  void itemTriggered(map::Switch id);
  void raceChosen();

  map::MapSwitches& switches_;
  std::array<QToolButton*, map::kToolbarButtons> buttons_{};
  QComboBox* raceSelector_ = nullptr;
  QMenu* overlaysMenu_ = nullptr;
  QActionGroup* overlayItems_ = nullptr;  // every item of the menu, for its enabled state
  // Every switch's menu item: a button's mirror (Clear, Zoom, Toolbar Views) or a layer of
  // Other Views.
  std::array<QAction*, map::kSwitchCount> items_{};
};

}  // namespace corvane::desktop

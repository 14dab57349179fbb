// The overlay legend: a dock beside the map with the colour scale of every overlay switched
// on that colours by value, each colour with what it stands for. Hidden at the start (the
// window's layout is the game's familiar one until the player asks for the key) and shown or
// hidden by its item in the Overlays menu or its own close button.
#pragma once

#include <QDockWidget>
#include <QPixmap>
#include <functional>
#include <vector>

#include "map/map_switches.h"
#include "map/overlay_legend.h"

class QLabel;
class QVBoxLayout;

namespace corvane::desktop {

class OverlayLegend : public QDockWidget {
  Q_OBJECT
 public:
  explicit OverlayLegend(QWidget* parent);

  // The scales of the overlays `switches` has on; built again only when they differ from
  // those shown.
  void showSwitches(const map::MapSwitches& switches);
  const std::vector<map::LegendScale>& scales() const { return scales_; }

  // The menu item that shows and hides the dock (checked while it is shown).
  QAction* menuAction() const { return toggleViewAction(); }

 private:
  void rebuild();

  QWidget* key_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  std::vector<map::LegendScale> scales_;
  bool built_ = false;
};

// The legend's swatch of one colour, as a picture `width` x `height` pixels with a grey
// frame, so a black or dark colour still shows as a box.
QPixmap legendSwatch(toolkit::Colour colour, int width, int height);

// Calls `then` after each resize of `widget` (the main window's client area, which a dock
// shown, hidden or moved resizes while the window keeps its size).
void followResize(QWidget* widget, std::function<void()> then);

}  // namespace corvane::desktop

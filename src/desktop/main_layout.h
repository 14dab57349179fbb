// Where the controls of the main window stand, in twips, and the follow-the-window-size rule.
#pragma once

#include <QRect>
#include <optional>

#include "toolkit/twips.h"

class QWidget;

namespace corvane::desktop {

using toolkit::kTwipsPerPixel;
using toolkit::toPixels;

struct TwipsRect {
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TwipsRect&) const = default;
};

struct MainLayout {
  TwipsRect universe;                         // the map canvas (square)
  TwipsRect detail;                           // the details tab control
  TwipsRect xyCoord, thePlanet, progressBar;  // the status row
  // Lefts of the legend columns: [0] for races 1..8, [1] for races 9..16.
  double raceLeft[2] = {0, 0};
  double swatchLeft[2] = {0, 0};
  bool operator==(const MainLayout&) const = default;
};

// Fixed sizes and the legend rows, which a resize does not change.
constexpr double kDetailWidth = 4515, kDetailHeight = 3705;
constexpr double kStatusHeight = 285;
constexpr double kSwatchWidth = 645, kSwatchHeight = 330;
double legendRowTop(int row);  // row 0..7

// Puts a control at a place given in twips (relative to its parent).
void place(QWidget* widget, const TwipsRect& r);

// The layout the window opens with, before its first resize to a usable size.
MainLayout designLayout();

// The layout for a window whose outer size is `height` x `width` twips; nothing when the
// window is too small to lay out (5000 high or less, 3000 wide or less): the last layout stays.
std::optional<MainLayout> layoutForSize(int height, int width);

// Where the main window stands when it is not maximised, on a screen whose free area (the
// desktop less its panels) is `available`: centred, a tenth of it left on every side, so the
// frame and title bar the window manager puts around it stay on the screen.
QRect normalWindowGeometry(const QRect& available);

}  // namespace corvane::desktop

// What the map shows and how: the view window and scale, the zoom state and the selection.
// Owned by the main window (or the render command) and reset from the game at every load.
#pragma once

#include <cstdint>

#include "model/game.h"

namespace corvane::map {

// How far the user has got with picking a zoom square: the zoom button arms it, the first
// click on the map starts dragging the square, the second makes it the view.
enum class ZoomState {
  Idle,      // no square being picked: the full view, or a zoom in force
  Armed,     // the next click fixes the square's first corner
  Dragging,  // the pointer sizes the square, the next click makes it the view
};

struct ViewState {
  model::ViewWindow window;  // x0, x1, y0, y1 in stored coordinates
  double drawScale = 1;      // canvas units per light-year
  bool zoomActive = false;   // while a zoom is armed or in force
  ZoomState zoomState = ZoomState::Idle;
  int16_t selectedX = 0;  // stored coordinates of the selected planet; 0, 0 = none
  int16_t selectedY = 0;

  // The full view of the game's universe, nothing selected.
  static ViewState forGame(const model::Game& game);
  void setFullView(const model::Game& game);
  // A zoomed view: the window and DrawScale 10000 / (x1 - x0), so the window's width spans
  // the canvas. The window must be wider than nothing (x1 > x0).
  void setWindow(const model::ViewWindow& zoomed);
  // The view counts as the full view whenever its width equals MaxCoord.
  bool isFullWidth(const model::Game& game) const { return window.x1 - window.x0 == game.geometry.maxCoord; }
};

}  // namespace corvane::map

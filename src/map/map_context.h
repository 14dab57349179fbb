// What a layer draws from and on: the game, the view, the switches, the canvas, the
// prompter for the one layer that asks, and the progress bar.
#pragma once

#include <functional>
#include <string>

#include "map/map_switches.h"
#include "map/view_state.h"
#include "model/game.h"
#include "toolkit/canvas.h"
#include "toolkit/prompter.h"

namespace corvane::map {

using Progress = std::function<void(int value, int maximum)>;

struct MapContext {
  const Game& game;
  ViewState& view;
  MapSwitches& switches;
  toolkit::Canvas& canvas;
  toolkit::Prompter& prompter;
  std::string selectedRace;  // the text of the race selector Combo1
  Progress progress;         // ProgressBar1; may be empty
  std::function<void()> stopDrawing;  // selects the "X" drawing tool; may be empty
  // Makes colour 1 (white) the drawing tools' colour again, as the annotation layer does
  // after every pass; may be empty.
  std::function<void()> resetDrawingColour = {};
  // The annotation list the annotation layer rebuilds from the file it draws (the window
  // passes &game.annotationList; the game itself is read-only here). Null: the list is
  // left alone and the file is only drawn.
  std::string* annotationList = nullptr;
};

}  // namespace corvane::map

// What the redraw works on, and the narrower part of it every layer draws from.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <vector>

#include "analysis/year_changes.h"
#include "map/map_switches.h"
#include "map/territory_cache.h"
#include "map/view_state.h"
#include "model/game.h"
#include "toolkit/canvas.h"
#include "toolkit/prompter.h"

namespace corvane::map {

using Progress = std::function<void(int value, int maximum)>;

// An earlier year of the game shown, loaded from its history, and what changed since.
struct ComparedYear {
  const model::Game& game;
  const std::vector<analysis::PlanetChange>& changes;
};

// A layer reads the game, the view and the switches and draws on the canvas; it changes
// none of the three. The prompter is for the layers that ask or tell the user something,
// the progress for the one slow layer.
struct LayerContext {
  const model::Game& game;
  const ViewState& view;
  const MapSwitches& switches;
  toolkit::Canvas& canvas;
  toolkit::Prompter& prompter;
  std::string_view selectedRace = {};  // the text of the race selector Combo1
  Progress progress = {};              // ProgressBar1; may be empty
  // The year the changes are told against, and the changes from it to `game`; null while
  // no year is compared with.
  const ComparedYear* compared = nullptr;
};

// The redraw itself resets or keeps the view, may switch everything off (Clear Map) or a
// layer that found nothing to show, and keeps or reuses the territory picture.
struct MapContext {
  const model::Game& game;
  ViewState& view;
  MapSwitches& switches;
  TerritoryCache& territory;
  toolkit::Canvas& canvas;
  toolkit::Prompter& prompter;
  std::string selectedRace;           // the text of the race selector Combo1
  Progress progress;                  // ProgressBar1; may be empty
  std::function<void()> stopDrawing;  // selects the "X" drawing tool; may be empty
  // Makes colour 1 (white) the drawing tools' colour again after every pass of the
  // annotation layer; may be empty.
  std::function<void()> resetDrawingColour = {};
  // Where the redraw puts the annotation list rebuilt from the file the annotation layer
  // drew (the window passes &game.annotationList; the game itself is read-only here). Null:
  // the list is left alone and the file is only drawn.
  std::string* annotationList = nullptr;
  const ComparedYear* compared = nullptr;  // see LayerContext::compared

  // The part of this the layers see.
  LayerContext layers() const {
    return {game, view, switches, canvas, prompter, selectedRace, progress, compared};
  }
};

}  // namespace corvane::map

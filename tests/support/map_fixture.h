// A small game built in code, with a recording canvas and a scripted prompter, for the map
// layer tests.
#pragma once

#include <string>

#include "map/map_context.h"
#include "model/game.h"
#include "toolkit/prompter.h"
#include "toolkit/recording_canvas.h"

namespace corvane::testing {

class MapFixture {
 public:
  // A universe with MaxCoord `maxCoord` (full view, DrawScale 10000 / (maxCoord - 1000)) and
  // `planets` rows, all Empty but PlanetNo, PosX, PosY (0) and PlanetName ("P<row>").
  explicit MapFixture(int planets = 0, int maxCoord = 2000);

  // Sets a planet's stored position.
  void place(int row, int x, int y);
  void set(int row, model::Col c, model::Cell v) { game.planets.at(row, c) = std::move(v); }
  void setRace(int race, model::Attr a, model::Cell v) { game.races.at(a, race) = std::move(v); }
  void name(int race, const std::string& n) { setRace(race, model::Attr::RaceName, model::Cell::fromText(n)); }
  // Zooms the view to the square window x0..x0+w, y0..y0+w (DrawScale 10000 / w).
  void zoom(int x0, int y0, int w);

  // What the redraw works on: the fixture's game, view, switches, territory cache, canvas
  // and prompter. Its callbacks and list target stay set from one call to the next.
  map::MapContext& ctx();
  // What a layer sees of it.
  map::LayerContext layer() { return ctx().layers(); }

  model::Game game;
  map::ViewState view;
  map::MapSwitches switches;
  map::TerritoryCache territory;
  toolkit::RecordingCanvas canvas{1024};
  toolkit::ScriptedPrompter prompter;
  std::string selectedRace;

 private:
  std::unique_ptr<map::MapContext> ctx_;
};

// Leaves a canvas in a drawing state no layer would leave, so that a test sees a layer set
// every value it relies on: pen mode and outline the opposite of the layer's own (copy with
// outlines for most layers, merge without them for the habitability discs), no fill, fill
// colour RGB(1, 2, 3) and a line width of 9, which no layer uses.
void scramble(toolkit::Canvas& c, toolkit::PenMode layerDrawsWith = toolkit::PenMode::Copy);

}  // namespace corvane::testing

/*
 * Builds a game in memory and ties it to a view, switches, canvas and prompter that map layers can
 * draw with. Tests adjust the public members or call the setters, then take a context through
 * ctx() or layer().
 */
#include "support/map_fixture.h"

#include "model/map_file.h"

namespace corvane::testing {

using model::Cell;
using model::Col;

MapFixture::MapFixture(int planets, int maxCoord) {
  game.geometry = model::geometryForExtent(maxCoord - 1);
  game.planetCount = planets;
  game.planets = model::PlanetTable(planets);
  game.loadMode = {model::DataMode::Advanced, false};
  // Rows count from 1, so planet 3 sits in row 3 and is named "P3".
  for (int r = 1; r <= planets; ++r) {
    game.planets.at(r, Col::PlanetNo) = Cell::fromInt16(static_cast<int16_t>(r));
    game.planets.at(r, Col::PosX) = Cell::fromInt32(0);
    game.planets.at(r, Col::PosY) = Cell::fromInt32(0);
    game.planets.at(r, Col::PlanetName) = Cell::fromText("P" + std::to_string(r));
  }
  for (int r = 1; r <= model::kMaxPlayers; ++r)
    game.races.at(model::Attr::PlayerNo, r) = Cell::fromInt16(static_cast<int16_t>(r));
  // Comes last because the view is derived from the game filled in above.
  view = map::ViewState::forGame(game);
}

void MapFixture::place(int row, int x, int y) {
  game.planets.at(row, Col::PosX) = Cell::fromInt32(x);
  game.planets.at(row, Col::PosY) = Cell::fromInt32(y);
}

void MapFixture::zoom(int x0, int y0, int w) {
  // Both edges must fit in 16 bits: zoom(1000, 1200, 500) spans 1000..1500 by 1200..1700.
  view.setWindow(model::ViewWindow{static_cast<int16_t>(x0), static_cast<int16_t>(x0 + w),
                                   static_cast<int16_t>(y0), static_cast<int16_t>(y0 + w)});
  view.zoomActive = true;
  switches.on[map::kZoom] = true;
}

void scramble(toolkit::Canvas& c, toolkit::PenMode layerDrawsWith) {
  const bool copy = layerDrawsWith == toolkit::PenMode::Copy;
  // For a layer drawing in Copy this leaves Merge without outlines; for any other mode, Copy with
  // solid ones.
  c.setPenMode(copy ? toolkit::PenMode::Merge : toolkit::PenMode::Copy);
  c.setOutlineStyle(copy ? toolkit::OutlineStyle::None : toolkit::OutlineStyle::Solid);
  c.setFillStyle(toolkit::FillStyle::None);
  c.setFillColour({1, 2, 3});
  c.setLineWidth(9);
}

map::MapContext& MapFixture::ctx() {
  // Built once, so callbacks a test sets on the context survive later calls.
  if (!ctx_)
    ctx_ = std::make_unique<map::MapContext>(
        map::MapContext{game, view, switches, territory, canvas, prompter, {}, {}, {}});
  // Copied on every call: change the fixture's selectedRace, not the context's, which is
  // overwritten here.
  ctx_->selectedRace = selectedRace;
  return *ctx_;
}

}  // namespace corvane::testing

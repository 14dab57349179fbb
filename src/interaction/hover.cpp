/*
 * Produces the texts for a pointer position and finds a planet by name or by list choice.
 * hoverReadout combines the planet hits with the point's map coordinates. gotoPlanet stores the
 * found planet's position in the view, and foundDetailsClick later turns that stored position into
 * a canvas point. A stored position of (0, 0) stands for no selection. Table rows count from 1,
 * list indices from 0.
 */
#include "interaction/hover.h"

#include <algorithm>
#include <cctype>

#include "interaction/annotation_tools.h"
#include "interaction/hit_test.h"
#include "model/numbers.h"

namespace corvane::interaction {

using model::Col;
using model::Game;

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, so each byte is made unsigned
    // first.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::string coordText(int x, int y) { return " X:" + std::to_string(x) + " Y:" + std::to_string(y); }

HoverReadout hoverReadout(const Game& game, map::ViewState& view, double x, double y) {
  // This changes the caller's view as well; the conversion to map coordinates below divides by the
  // scale.
  if (view.drawScale == 0) view.drawScale = 1;
  HoverReadout out;
  // In other zoom states the planet text stays unset, and addFleets then leaves the readout alone.
  if (view.zoomState == map::ZoomState::Idle) {
    out.planet = std::string(kDeepSpace);
    out.tooltip = std::string();
    // Each hit overwrites the one before, so the highest row wins, as in clickSelection.
    for (int row : planetsAt(game, view, x, y)) {
      const std::string name = game.planets.at(row, Col::PlanetName).textValue();
      out.planet = " " + name;
      out.tooltip = std::string(kTooltipPrefix) + name;
      out.row = row;
    }
  }
  out.coords = coordText(mapXFromCanvas(x, view), mapYFromCanvas(y, view, game.geometry.maxCoord));
  return out;
}

std::vector<std::string> planetListItems(const Game& game) {
  std::vector<std::string> items;
  const int rows = game.planetRows();
  items.reserve(rows > 0 ? rows : 0);
  // No row is skipped, even one with an empty name, because findPlanetRow takes item i to be row i
  // + 1.
  for (int row = 1; row <= rows; ++row) {
    std::string item = game.planets.at(row, Col::PlanetName).textValue();
    const model::Cell& owner = game.planets.at(row, Col::Owner);
    if (owner.length() > 0) item += " (" + owner.textValue() + ")";
    items.push_back(std::move(item));
  }
  return items;
}

int findPlanetRow(const Game& game, std::string_view typed, int chosenIndex) {
  const int rows = game.planetRows();
  // A list choice overrides the typed text: with 5 rows, index 4 gives row 5 and index 5 gives 0.
  // A negative index means search by name, where the first match wins.
  if (chosenIndex >= 0) return chosenIndex < rows ? chosenIndex + 1 : 0;
  for (int row = 1; row <= rows; ++row) {
    if (equalsIgnoringCase(typed, game.planets.at(row, Col::PlanetName).textValue())) return row;
  }
  return 0;
}

std::string notFoundMessage(std::string_view typed) { return "Planet " + std::string(typed) + " not found!"; }

std::optional<std::string> gotoPlanet(const Game& game, map::ViewState& view, std::string_view typed,
                                      int chosenIndex) {
  // Cleared before the lookup, so a failed search leaves no earlier planet selected.
  view.selectedX = 0;
  view.selectedY = 0;
  const int row = findPlanetRow(game, typed, chosenIndex);
  if (row == 0) return notFoundMessage(typed);
  view.selectedX = model::toInt16(game.planets.num(row, Col::PosX));
  view.selectedY = model::toInt16(game.planets.num(row, Col::PosY));
  return std::nullopt;
}

std::optional<CanvasPoint> foundDetailsClick(const map::ViewState& view, bool showFoundDetails) {
  // Both coordinates must be zero to mean no selection; a planet at (0, 50) still counts.
  if (!showFoundDetails || (view.selectedX == 0 && view.selectedY == 0)) return std::nullopt;
  return CanvasPoint{(view.selectedX - view.window.x0) * view.drawScale,
                     (view.selectedY - view.window.y0) * view.drawScale};
}

}  // namespace corvane::interaction

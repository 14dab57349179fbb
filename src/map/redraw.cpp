#include "map/redraw.h"

#include <cmath>

#include "map/layers.h"
#include "model/numbers.h"

namespace corvane::map {

namespace {

struct LayerStep {
  const char* name;
  bool (*on)(const MapSwitches&);
  void (*draw)(MapContext&);
};

// The fixed order of the layers: later ones paint over earlier ones. The borders layer comes
// first and is handled on its own (unchecked, it removes the background picture).
constexpr LayerStep kLayers[] = {
    {"orbital radius", [](const MapSwitches& s) { return s.orbitalRadius; }, drawOrbitalRadius},
    {"scanning", [](const MapSwitches& s) { return s.button[kScanning]; }, drawScanning},
    {"stargates", [](const MapSwitches& s) { return s.button[kSafeStargates] || s.completeStargates || s.lowRiskStargates; }, drawStargates},
    {"planets", [](const MapSwitches& s) { return s.button[kPlanets]; }, drawPlanets},
    {"current hab", [](const MapSwitches& s) { return s.button[kCurrentHab]; }, drawCurrentHab},
    {"owned planets", [](const MapSwitches& s) { return s.button[kOwned]; }, drawOwnedPlanets},
    {"attack", [](const MapSwitches& s) { return s.button[kAttack]; }, drawAttack},
    {"growth", [](const MapSwitches& s) { return s.button[kGrowth]; }, drawGrowth},
    {"annotations", [](const MapSwitches& s) { return s.button[kAnnotations]; }, drawAnnotations},
    {"estimated hab", [](const MapSwitches& s) { return s.button[kEstimatedHab]; }, drawEstimatedHab},
    {"planet names", [](const MapSwitches& s) { return s.namesColoured || s.namesWhite; }, drawPlanetNames},
    {"ironium", [](const MapSwitches& s) { return s.iron; }, drawIronConcentration},
    {"boranium", [](const MapSwitches& s) { return s.bora; }, drawBoraConcentration},
    {"germanium", [](const MapSwitches& s) { return s.germ; }, drawGermConcentration},
    {"average concentration", [](const MapSwitches& s) { return s.avgMC; }, drawAverageConcentration},
    {"report age", [](const MapSwitches& s) { return s.age; }, drawReportAge},
    {"terraforming", [](const MapSwitches& s) { return s.terra; }, drawTerraformValue},
    {"expansion", [](const MapSwitches& s) { return s.expansion; }, drawExpansion},
    {"territory edges", [](const MapSwitches& s) { return s.territoryEdges; }, drawTerritoryEdges},
};

}  // namespace

void redrawUniverse(MapContext& ctx, std::vector<StepTime>* times) {
  ViewState& view = ctx.view;
  MapSwitches& sw = ctx.switches;

  // Checking the zoom button only arms the zoom: the picture stays while the user picks
  // the square.
  if (sw.button[kZoom] && view.zoomActive == 0) {
    view.zoomState = 1;
    view.zoomActive = 1;
    if (ctx.stopDrawing) ctx.stopDrawing();
    return;
  }
  if (!sw.button[kZoom]) {
    view.setFullView(ctx.game);
    view.zoomState = 0;
    view.zoomActive = 0;
    if (ctx.stopDrawing) ctx.stopDrawing();
  }

  ctx.canvas.removeBackground();
  ctx.canvas.clear();
  // Each redraw starts from the state of a new canvas, so one set of switches always gives
  // one picture: a fill or pen mode left by a layer shown before (or by a drawing tool) would
  // otherwise turn the orbital rings into discs or merge the mineral discs over the dots.
  // Within the redraw the state carries from layer to layer.
  ctx.canvas.resetState();

  if (sw.button[kClearMap]) {
    sw.clearOverlays();
    ctx.canvas.clear();
    sw.button[kClearMap] = false;
    view.selectedX = 0;
    view.selectedY = 0;
  }

  if (sw.button[kBorders]) {
    timeStep(times, "borders", [&] { drawBorders(ctx); });
  } else {
    ctx.canvas.removeBackground();
    ctx.canvas.clear();
  }
  for (const LayerStep& step : kLayers)
    if (step.on(sw)) timeStep(times, step.name, [&] { step.draw(ctx); });
}

std::optional<SelectorBox> positionSelector(const ViewState& view, int x, int y) {
  if (x == 0 || y == 0) return std::nullopt;
  // In double: a point far outside the view simply lands off the canvas.
  const double cx = roundHalfEven((x - view.window.x0) * view.drawScale);
  const double cy = roundHalfEven((y - view.window.y0) * view.drawScale);
  const double size = 45 * view.drawScale;
  const double half = std::floor(roundHalfEven(size) / 2);
  SelectorBox box;
  box.width = toInt32(size);
  box.height = box.width;
  box.top = toInt32(cy - half);
  box.left = toInt32(cx - half);
  return box;
}

}  // namespace corvane::map

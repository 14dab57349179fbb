#include "map/redraw.h"

#include <cmath>
#include <optional>
#include <utility>

#include "map/layers.h"
#include "model/numbers.h"

namespace corvane::map {

namespace {

struct LayerStep {
  const char* name;
  bool (*on)(const MapSwitches&);
  // The layer drawn, and what the redraw does with its answer where it gives one.
  void (*draw)(const LayerContext& layer, MapContext& ctx);
};

// Most layers only draw.
template <void (*Draw)(const LayerContext&)>
void justDraw(const LayerContext& layer, MapContext&) {
  Draw(layer);
}

// An answer that leaves no ring switches the orbital radius off.
void orbitalRadiusStep(const LayerContext& layer, MapContext& ctx) {
  if (!drawOrbitalRadius(layer)) ctx.switches.orbitalRadius = false;
}

// Without a file the overlay goes off; with one, the list becomes what the file holds. The
// drawing tools start again in white either way.
void annotationsStep(const LayerContext& layer, MapContext& ctx) {
  std::optional<std::string> list = drawAnnotations(layer);
  if (!list) {
    ctx.switches.button[kAnnotations] = false;
  } else if (ctx.annotationList) {
    *ctx.annotationList = std::move(*list);
  }
  if (ctx.resetDrawingColour) ctx.resetDrawingColour();
}

// The fixed order of the layers: later ones paint over earlier ones. The borders layer comes
// first and is handled on its own (unchecked, it removes the background picture).
constexpr LayerStep kLayers[] = {
    {"orbital radius", [](const MapSwitches& s) { return s.orbitalRadius; }, orbitalRadiusStep},
    {"scanning", [](const MapSwitches& s) { return s.button[kScanning]; }, justDraw<drawScanning>},
    {"stargates",
     [](const MapSwitches& s) { return s.button[kSafeStargates] || s.completeStargates || s.lowRiskStargates; },
     justDraw<drawStargates>},
    {"planets", [](const MapSwitches& s) { return s.button[kPlanets]; }, justDraw<drawPlanets>},
    {"current hab", [](const MapSwitches& s) { return s.button[kCurrentHab]; }, justDraw<drawCurrentHab>},
    {"owned planets", [](const MapSwitches& s) { return s.button[kOwned]; }, justDraw<drawOwnedPlanets>},
    {"attack", [](const MapSwitches& s) { return s.button[kAttack]; }, justDraw<drawAttack>},
    {"growth", [](const MapSwitches& s) { return s.button[kGrowth]; }, justDraw<drawGrowth>},
    {"annotations", [](const MapSwitches& s) { return s.button[kAnnotations]; }, annotationsStep},
    {"estimated hab", [](const MapSwitches& s) { return s.button[kEstimatedHab]; }, justDraw<drawEstimatedHab>},
    {"planet names", [](const MapSwitches& s) { return s.namesColoured || s.namesWhite; },
     justDraw<drawPlanetNames>},
    {"ironium", [](const MapSwitches& s) { return s.iron; }, justDraw<drawIronConcentration>},
    {"boranium", [](const MapSwitches& s) { return s.bora; }, justDraw<drawBoraConcentration>},
    {"germanium", [](const MapSwitches& s) { return s.germ; }, justDraw<drawGermConcentration>},
    {"average concentration", [](const MapSwitches& s) { return s.avgMC; }, justDraw<drawAverageConcentration>},
    {"report age", [](const MapSwitches& s) { return s.age; }, justDraw<drawReportAge>},
    {"terraforming", [](const MapSwitches& s) { return s.terra; }, justDraw<drawTerraformValue>},
    {"expansion", [](const MapSwitches& s) { return s.expansion; }, justDraw<drawExpansion>},
    {"territory edges", [](const MapSwitches& s) { return s.territoryEdges; }, justDraw<drawTerritoryEdges>},
};

}  // namespace

void redrawUniverse(MapContext& ctx, std::vector<base::StepTime>* times) {
  ViewState& view = ctx.view;
  MapSwitches& sw = ctx.switches;

  // Checking the zoom button only arms the zoom: the picture stays while the user picks
  // the square.
  if (sw.button[kZoom] && !view.zoomActive) {
    view.zoomState = ZoomState::Armed;
    view.zoomActive = true;
    if (ctx.stopDrawing) ctx.stopDrawing();
    return;
  }
  if (!sw.button[kZoom]) {
    view.setFullView(ctx.game);
    view.zoomState = ZoomState::Idle;
    view.zoomActive = false;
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

  const LayerContext layer = ctx.layers();
  if (sw.button[kBorders]) {
    base::timeStep(times, "borders", [&] { drawBorders(layer, ctx.territory); });
  } else {
    ctx.canvas.removeBackground();
    ctx.canvas.clear();
  }
  for (const LayerStep& step : kLayers)
    if (step.on(sw)) base::timeStep(times, step.name, [&] { step.draw(layer, ctx); });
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

#include "map/redraw.h"

#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "map/layer_table.h"
#include "model/numbers.h"

namespace corvane::map {

namespace {

bool sameLayer(const LayerEntry& a, const LayerEntry& b) {
  return a.layer && b.layer ? std::string_view(a.layer) == b.layer : a.layer == b.layer;
}

}  // namespace

void redrawUniverse(MapContext& ctx, std::vector<base::StepTime>* times) {
  ViewState& view = ctx.view;
  MapSwitches& sw = ctx.switches;

  // Checking the zoom button only arms the zoom: the picture stays while the user picks
  // the square.
  if (sw.on[kZoom] && !view.zoomActive) {
    view.zoomState = ZoomState::Armed;
    view.zoomActive = true;
    if (ctx.stopDrawing) ctx.stopDrawing();
    return;
  }
  if (!sw.on[kZoom]) {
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

  if (sw.on[kClearMap]) {
    sw.clearOverlays();
    ctx.canvas.clear();
    sw.on[kClearMap] = false;
    view.selectedX = 0;
    view.selectedY = 0;
  }

  // The table in its order; the switches of one layer stand together, and the layer is
  // drawn once when any of them is on (after the layers before it, which may switch
  // themselves off).
  const LayerContext layer = ctx.layers();
  const std::span<const LayerEntry> table = layerTable();
  for (size_t i = 0; i < table.size();) {
    const LayerEntry& first = table[i];
    bool on = false;
    for (; i < table.size() && sameLayer(table[i], first); ++i) on = on || sw.on[table[i].id];
    if (!first.draw) continue;
    if (on)
      base::timeStep(times, first.layer, [&] { first.draw(layer, ctx); });
    else if (first.whenOff)
      first.whenOff(ctx);
  }
}

std::optional<SelectorBox> positionSelector(const ViewState& view, int x, int y) {
  if (x == 0 || y == 0) return std::nullopt;
  // In double: a point far outside the view simply lands off the canvas.
  const double cx = model::roundHalfEven((x - view.window.x0) * view.drawScale);
  const double cy = model::roundHalfEven((y - view.window.y0) * view.drawScale);
  const double size = 45 * view.drawScale;
  const double half = std::floor(model::roundHalfEven(size) / 2);
  SelectorBox box;
  box.width = model::toInt32(size);
  box.height = box.width;
  box.top = model::toInt32(cy - half);
  box.left = model::toInt32(cx - half);
  return box;
}

}  // namespace corvane::map

#include "map/layers.h"

#include <algorithm>

#include "map/overlay_values.h"
#include "map/planet_marks.h"

namespace corvane::map {

// What the players see now: scanner discs in dark red, penetrating scanner discs in dark
// yellow over them (advanced data only), and a yellow dot on every planet reported this year.
void drawScanning(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  canvas.setFillStyle(toolkit::FillStyle::Solid);
  canvas.setLineWidth(1);

  const model::PlanetTable& t = ctx.game.planets;
  const int count = planetRows(ctx);
  const double scale = ctx.view.drawScale;

  if (ctx.game.advanced()) {
    // All scanner discs first, so the penetrating discs cover them where they overlap.
    canvas.setFillColour(kScannerColour);
    for (int p = 1; p <= count; ++p) {
      const double range = t.num(p, model::Col::ScanRange);
      if (range > 0 && inView(ctx, p)) disc(ctx, p, range * scale, kScannerColour);
    }
    canvas.setFillColour(kPenScannerColour);
    for (int p = 1; p <= count; ++p) {
      const double range = t.num(p, model::Col::PenScanRange);
      if (range > 0 && inView(ctx, p)) disc(ctx, p, range * scale, kPenScannerColour);
    }
  }

  canvas.setLineWidth(4);
  for (int p = 1; p <= count; ++p) {
    if (!t.at(p, model::Col::AgeText).textEquals("Current") || !inView(ctx, p)) continue;
    const CanvasPoint c = canvasPosition(ctx, p);
    canvas.point(c.x, c.y, kReportedNowColour);
  }
}

}  // namespace corvane::map

// The fleets that threaten the user's planets: a red ring around each point where one
// stands, just outside the fleets' mark there, and beside it the soonest of their arrivals
// where the reports tell it ("ETA 2": two years to its destination).
#include <optional>
#include <string>
#include <vector>

#include "analysis/threats.h"
#include "map/fleet_marks.h"
#include "map/layers.h"

namespace corvane::map {

namespace {

constexpr toolkit::Colour kThreatRed{255, 0, 0};
// Room between the fleets' mark and the ring, at marker scale 1.
constexpr double kRingGap = 30;

}  // namespace

void drawThreats(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  canvas.setFillStyle(toolkit::FillStyle::None);
  const model::Game& game = ctx.game;
  const int k = markerScale(game, ctx.view);
  canvas.setLineWidth(zoomedIn(game, ctx.view) && k >= 2 ? k : 2);

  const std::vector<analysis::Threat> threats = analysis::findThreats(game);
  if (threats.empty()) return;
  std::vector<bool> threatening(game.fleets.size(), false);
  for (const analysis::Threat& t : threats) threatening[static_cast<size_t>(t.fleet)] = true;

  // The ring goes round the mark of every fleet at the point, as the fleets overlay draws it.
  const FleetStacks stacked = stackFleets(game.fleets);
  struct Eta {
    CanvasPoint at;
    int years;
  };
  std::vector<Eta> etas;
  for (const FleetStack& s : stacked.stacks) {
    bool any = false;
    std::optional<int> soonest;
    for (int i = s.first; i < s.first + s.count; ++i) {
      const int fleet = stacked.order[static_cast<size_t>(i)];
      if (!threatening[static_cast<size_t>(fleet)]) continue;
      any = true;
      const std::optional<int32_t>& eta = game.fleets[static_cast<size_t>(fleet)].eta;
      if (eta && *eta >= 0 && (!soonest || *eta < *soonest)) soonest = *eta;
    }
    if (!any) continue;
    const StoredPoint p = storedPoint(game, s.x, s.y);
    if (!inView(ctx.view, p)) continue;
    const CanvasPoint c = toCanvas(ctx.view, p.x, p.y);
    const double r = (stackMarkRadius(s.ships) + kRingGap) * k;
    canvas.circle(c.x, c.y, static_cast<float>(r), kThreatRed);
    if (soonest) etas.push_back({{static_cast<float>(c.x + r), c.y}, *soonest});
  }
  if (etas.empty()) return;
  canvas.setTextColour(kThreatRed);
  canvas.setFontSize(planetNameFontSize(game, ctx.view));
  for (const Eta& e : etas) canvas.text(e.at.x, e.at.y, "ETA " + std::to_string(e.years));
}

}  // namespace corvane::map

// The fleets that threaten the user's planets: a red ring around each point where one
// stands, just outside the fleets' mark there, crossed by four ticks on its diagonals like a
// gun sight, so that it reads as a threat whatever the colours of the races' own rings; and
// beside it the soonest of their arrivals where the reports tell it ("ETA 2": two years to
// its destination).
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/threats.h"
#include "map/fleet_marks.h"
#include "map/layers.h"

namespace corvane::map {

namespace {

constexpr toolkit::Colour kThreatRed{255, 0, 0};
constexpr toolkit::Colour kEtaWhite{255, 255, 255};
constexpr toolkit::Colour kShadow{0, 0, 0};
// Room between the fleets' mark and the ring, and how far the ticks reach inside and outside
// it, at marker scale 1.
constexpr double kRingGap = 30;
constexpr double kTickInside = 15, kTickOutside = 25;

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
  struct Sight {
    CanvasPoint at;
    double r;
  };
  std::vector<Sight> sights;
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
    sights.push_back({c, r});
    if (soonest) etas.push_back({{static_cast<float>(c.x + r), c.y}, *soonest});
  }
  // The ticks after every ring, as wide as the rings, so the rings are painted together and
  // then the lines.
  const double diagonal = std::sqrt(0.5);
  for (const Sight& s : sights) {
    const double from = (s.r - kTickInside * k) * diagonal, to = (s.r + kTickOutside * k) * diagonal;
    for (const auto& [dx, dy] : {std::pair{1, 1}, {1, -1}, {-1, 1}, {-1, -1}})
      canvas.line(static_cast<float>(s.at.x + dx * from), static_cast<float>(s.at.y + dy * from),
                  static_cast<float>(s.at.x + dx * to), static_cast<float>(s.at.y + dy * to), kThreatRed);
  }
  if (etas.empty()) return;
  // The threats lie by the user's planets, in the user's own territory colour, which may be
  // the ring's red: the arrival is written white over a black shadow, readable on any colour.
  canvas.setFontSize(planetNameFontSize(game, ctx.view));
  canvas.setTextColour(kShadow);
  for (const Eta& e : etas) canvas.text(e.at.x + 1, e.at.y + 1, "ETA " + std::to_string(e.years));
  canvas.setTextColour(kEtaWhite);
  for (const Eta& e : etas) canvas.text(e.at.x, e.at.y, "ETA " + std::to_string(e.years));
}

}  // namespace corvane::map

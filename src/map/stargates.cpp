#include "map/layers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "map/overlay_values.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

using model::roundHalfEven;

namespace {

// A planet with a stargate: its rounded stored position, the rounded range r (a source
// only when r > 0) and its table row (a gate never jumps to itself).
struct Gate {
  int row;
  int64_t x, y;
  int64_t range;
};

struct Segment {
  const LayerContext& ctx;
  void operator()(double x1, double y1, double x2, double y2, toolkit::Colour c) const {
    const CanvasPoint a = toCanvas(ctx.view, x1, y1);
    const CanvasPoint b = toCanvas(ctx.view, x2, y2);
    ctx.canvas.line(a.x, a.y, b.x, b.y, c);
  }
};

// Two arrowheads pointing from a to b, a third and two thirds of the way along: each arm
// 5 ly long, 135 degrees off the direction of travel. A north-south pair takes the
// direction as pi / 2 whichever way it goes.
void drawArrowheads(const Segment& segment, const Gate& a, const Gate& b) {
  const double pi = 4 * std::atan(1.0);
  const double t =
      a.x == b.x ? pi / 2 : std::atan(static_cast<double>(b.y - a.y) / static_cast<double>(b.x - a.x));
  const double c1 = roundHalfEven(5 * std::cos(3 * pi / 4 - t));
  const double s1 = roundHalfEven(5 * std::sin(3 * pi / 4 - t));
  const double c2 = roundHalfEven(5 * std::cos(pi / 4 - t));
  const double s2 = roundHalfEven(5 * std::sin(pi / 4 - t));
  for (int k = 1; k <= 2; ++k) {
    const double px = roundHalfEven(a.x + static_cast<double>((b.x - a.x) * k) / 3);
    const double py = roundHalfEven(a.y + static_cast<double>((b.y - a.y) * k) / 3);
    if (b.x < a.x) {
      segment(px, py, px - c1, py + s1, kJumpArrowColour);
      segment(px, py, px + c2, py - s2, kJumpArrowColour);
    } else {
      segment(px, py, px + c1, py - s1, kJumpArrowColour);
      segment(px, py, px - c2, py + s2, kJumpArrowColour);
    }
  }
}

}  // namespace

// Every ordered pair of stargates: arrowheads on each safe jump (destination within the
// source's range), and by the switches the safe lines in bright green and the risky ones in
// yellow to red, up to five (complete network) or two (low risk) times the range. Each pair
// is visited once from either end; the later visit paints over the earlier.
void drawStargates(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setLineWidth(1);

  // Only planets with a gate take part, as source or destination, so collect them once in
  // table order; the pair loop then visits exactly the pairs of the table-wide double loop.
  const model::PlanetTable& t = ctx.game.planets;
  const int count = planetRows(ctx);
  std::vector<Gate> gates;
  for (int p = 1; p <= count; ++p) {
    const double range = t.num(p, model::Col::GateRange);
    if (!(range > 0)) continue;
    gates.push_back({p, model::toInt32(t.num(p, model::Col::PosX)), model::toInt32(t.num(p, model::Col::PosY)),
                     model::toInt32(range)});
  }

  const bool safeLines = ctx.switches.on[kSafeStargates];
  const bool complete = ctx.switches.on[kCompleteStargates];
  const bool lowRisk = ctx.switches.on[kLowRiskStargates];
  const Segment segment{ctx};

  for (const Gate& a : gates) {
    const int64_t r = a.range;
    if (r <= 0) continue;  // a range below one half rounds to no gate as a source
    for (const Gate& b : gates) {
      if (b.row == a.row) continue;
      const double dy = static_cast<double>(a.y - b.y);
      const double dx = static_cast<double>(a.x - b.x);
      const auto d = static_cast<int64_t>(roundHalfEven(std::sqrt(dy * dy + dx * dx)));
      const bool safe = d <= r;
      if (safe) drawArrowheads(segment, a, b);
      // Each switch that is on draws this same segment in turn (the safe button, then the
      // complete network, then the low-risk one); with the copy pen the last of them is all
      // that shows, so only that one is drawn. Safe jumps are bright green under every switch,
      // and the two networks give a risky jump the same colour.
      bool draw = false;
      toolkit::Colour colour = kSafeJumpColour;
      if (safe) {
        draw = safeLines || complete || lowRisk;
      } else if ((complete && d <= 5 * r) || (lowRisk && d <= 2 * r)) {
        draw = true;
        colour = riskyJumpColour(d, r);
      }
      if (draw)
        segment(static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x),
                static_cast<double>(b.y), colour);
    }
  }
}

}  // namespace corvane::map

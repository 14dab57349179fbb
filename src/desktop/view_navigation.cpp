#include "desktop/view_navigation.h"

#include <algorithm>
#include <cmath>

#include "model/numbers.h"

namespace corvane::desktop {

int universeWidth(const model::Game& game) { return std::max(1, game.geometry.maxCoord - 1000); }

namespace {

bool showsWholeMap(const map::ViewState& view, const model::Game& game) {
  return !view.zoomActive || view.isFullWidth(game);
}

}  // namespace

ViewFrame ViewNavigation::frame(const map::ViewState& view, const model::Game& game) const {
  // The full view spans the universe's width (its DrawScale is 10000 over that width, not
  // over the window's nominal MaxCoord).
  if (showsWholeMap(view, game)) return {0, 0, static_cast<double>(universeWidth(game))};
  if (remembered_ && view.window == shown_) return exact_;
  const model::ViewWindow& w = view.window;
  return {static_cast<double>(w.x0), static_cast<double>(w.y0), static_cast<double>(w.x1 - w.x0)};
}

ViewChange ViewNavigation::windowFor(const model::Game& game, ViewFrame f) {
  const double universe = universeWidth(game);
  const int width = std::max(1, model::toInt32(model::roundHalfEven(f.width)));
  // The rounded window drawn with its own width puts the universe point of (ax, ay) there, as
  // the exact frame would, to within half a light-year.
  const auto rounded = [&](double from, double anchor) {
    const double room = std::max(0.0, universe - width);
    const double kept = from + anchor * (f.width - width) / 10000;
    // Inside the universe: no empty space beyond its edges where there is universe to show.
    const int at = model::toInt32(std::clamp(model::roundHalfEven(kept), 0.0, room));
    return std::pair{at, at - anchor * (f.width - width) / 10000};
  };
  const auto [x0, exactX0] = rounded(f.x0, f.ax);
  const auto [y0, exactY0] = rounded(f.y0, f.ay);
  // A window held back at an edge holds the exact frame back with it.
  if (std::fabs(exactX0 - f.x0) > 0.5) f.x0 = exactX0;
  if (std::fabs(exactY0 - f.y0) > 0.5) f.y0 = exactY0;
  ViewChange change{ViewChange::Kind::Window, model::ViewWindow{model::toInt16(x0), model::toInt16(x0 + width),
                                                                model::toInt16(y0), model::toInt16(y0 + width)}};
  exact_ = f;
  shown_ = change.window;
  remembered_ = true;
  return change;
}

ViewChange ViewNavigation::zoom(const map::ViewState& view, const model::Game& game, double cx, double cy,
                                int notches) {
  if (notches == 0 || view.drawScale <= 0) return {};
  const ViewFrame from = frame(view, game);
  const double universe = universeWidth(game);
  // 1.25 and its powers are exact in binary: a step out multiplies by what a step in divided.
  double width =
      notches > 0 ? from.width / std::pow(kZoomStep, notches) : from.width * std::pow(kZoomStep, -notches);
  // Out as far as the whole universe, but for the last bit the divisions and products left.
  if (width >= universe * (1 - 1e-9)) {
    if (showsWholeMap(view, game)) return {};
    remembered_ = false;
    return {ViewChange::Kind::WholeMap, {}};
  }
  const double narrowest = std::min<double>(kNarrowestWindow, universe);
  if (notches > 0 && width < narrowest) {
    if (from.width <= narrowest) return {};  // already as narrow as it goes
    width = narrowest;
  }
  // The universe point under (cx, cy): at the same pointer as the last step, the exact frame's,
  // so steps about one point never drift from it; at another, the one the picture shows there,
  // x0 + cx / DrawScale.
  const bool sameAnchor = remembered_ && view.window == shown_ && from.ax == cx && from.ay == cy;
  const double px = sameAnchor ? from.x0 + cx * from.width / 10000 : view.window.x0 + cx / view.drawScale;
  const double py = sameAnchor ? from.y0 + cy * from.width / 10000 : view.window.y0 + cy / view.drawScale;
  return windowFor(game, {px - cx * width / 10000, py - cy * width / 10000, width, cx, cy});
}

ViewChange ViewNavigation::pan(const map::ViewState& view, const model::Game& game, double dx, double dy) {
  if (showsWholeMap(view, game) || view.drawScale <= 0) return {};
  ViewFrame f = frame(view, game);
  // The picture is drawn at DrawScale canvas units per light-year.
  f.x0 -= dx / view.drawScale;
  f.y0 -= dy / view.drawScale;
  const ViewChange change = windowFor(game, f);
  if (change.window == view.window) return {};
  return change;
}

map::AnnotationShape shapeInView(const map::AnnotationShape& shape, const map::ViewState& from,
                                 const map::ViewState& to) {
  if (from.drawScale <= 0) return shape;
  const auto x = [&](double cx) { return (cx / from.drawScale + from.window.x0 - to.window.x0) * to.drawScale; };
  const auto y = [&](double cy) { return (cy / from.drawScale + from.window.y0 - to.window.y0) * to.drawScale; };
  map::AnnotationShape s = shape;
  s.x1 = x(shape.x1);
  s.y1 = y(shape.y1);
  s.x2 = x(shape.x2);
  s.y2 = y(shape.y2);
  s.radius = shape.radius * to.drawScale / from.drawScale;
  return s;
}

bool ViewNavigation::apply(map::UniverseMap& shown, const ViewChange& change) {
  map::ViewState& view = shown.view();
  switch (change.kind) {
    case ViewChange::Kind::None: return false;
    case ViewChange::Kind::WholeMap: shown.switches().on[map::kZoom] = false; return true;
    case ViewChange::Kind::Window:
      shown.switches().on[map::kZoom] = true;
      view.zoomActive = true;
      view.zoomState = map::ZoomState::Idle;
      view.setWindow(change.window);
      return true;
  }
  return false;
}

}  // namespace corvane::desktop

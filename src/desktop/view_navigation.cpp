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
  // Inside the universe: no empty space beyond its edges where there is universe to show.
  const double room = std::max(0.0, universe - width);
  f.x0 = std::clamp(f.x0, 0.0, room);
  f.y0 = std::clamp(f.y0, 0.0, room);
  const int x0 = model::toInt32(model::roundHalfEven(f.x0));
  const int y0 = model::toInt32(model::roundHalfEven(f.y0));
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
  double width = from.width / std::pow(kZoomStep, notches);
  if (width >= universe) {
    if (showsWholeMap(view, game)) return {};
    remembered_ = false;
    return {ViewChange::Kind::WholeMap, {}};
  }
  const double narrowest = std::min<double>(kNarrowestWindow, universe);
  if (notches > 0 && width < narrowest) {
    if (from.width <= narrowest) return {};  // already as narrow as it goes
    width = narrowest;
  }
  // The universe point under (cx, cy) as the picture shows it, x0 + cx / DrawScale, goes to
  // the same canvas point of the new window as it is drawn (its width rounded), so the
  // window's rounding moves it by half a light-year at most.
  const double px = view.window.x0 + cx / view.drawScale, py = view.window.y0 + cy / view.drawScale;
  const double drawn = std::max(1.0, model::roundHalfEven(width));
  ViewFrame to{px - cx * drawn / 10000, py - cy * drawn / 10000, width};
  return windowFor(game, to);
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

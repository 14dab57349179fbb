// Zooming with the wheel and the View menu, and panning by dragging the map. The view they
// leave is the one a zoom box leaves (the zoom button checked, ViewState::setWindow), so every
// layer, the arrow keys and `corvane render --view` take it as they take a zoom box's.
#pragma once

#include "map/annotations.h"
#include "map/universe_map.h"
#include "map/view_state.h"
#include "model/game.h"

namespace corvane::desktop {

// One wheel notch, or Zoom In, narrows the view by this factor; Zoom Out widens it by it.
constexpr double kZoomStep = 1.25;
// The narrowest window the wheel goes to, in light-years: a few planets across, enough to
// tell them apart, where a step further would show one marker filling the map.
constexpr int kNarrowestWindow = 20;
// The centre of the view, canvas units, about which the View menu zooms (the universe spans
// 10000 of the canvas's units).
constexpr double kViewCentre = 5000;

// The part of the universe a view shows: its left and top in stored coordinates and its
// width in light-years, before the window rounds them to whole light-years; and the canvas
// point (ax, ay) that rounding keeps in place, the pointer of the last zoom step.
struct ViewFrame {
  double x0 = 0, y0 = 0, width = 0;
  double ax = 0, ay = 0;
  bool operator==(const ViewFrame&) const = default;
};

// What a step asks of the view.
struct ViewChange {
  enum class Kind {
    None,      // nothing to change (the whole map widened, the narrowest narrowed)
    WholeMap,  // the full view, as when the zoom button is switched off
    Window,    // a zoomed window
  };
  Kind kind = Kind::None;
  model::ViewWindow window;
};

// The universe's width in stored light-years: MaxCoord - 1000.
int universeWidth(const model::Game& game);

// Where a drawing the tools made on the canvas of view `from` stands on the canvas of view
// `to`: the same universe points (a text keeps its size in points).
map::AnnotationShape shapeInView(const map::AnnotationShape& shape, const map::ViewState& from,
                                 const map::ViewState& to);

class ViewNavigation {
 public:
  // The frame the view shows: the one last asked for while the view still shows its window
  // (the fractions the rounding left out are kept, so steps in and out about one point come
  // back to the same window and many small pans add up), else the view's own.
  ViewFrame frame(const map::ViewState& view, const model::Game& game) const;

  // `notches` steps in (positive) or out about the canvas point (cx, cy): the universe point
  // there stays there, to within half a light-year (the window's rounding) and however many
  // steps, but where the window meets the edge of the universe: the window stays inside it.
  // Out to the universe's width or beyond is the whole map.
  ViewChange zoom(const map::ViewState& view, const model::Game& game, double cx, double cy, int notches);
  // The map dragged by (dx, dy) canvas units: the window moves the other way, inside the
  // universe, to within a light-year of the distance (the roundings before and after). The
  // full view does not move.
  ViewChange pan(const map::ViewState& view, const model::Game& game, double dx, double dy);

  // Puts the change into the map's view and switches, as the zoom box and the zoom button
  // would: a window checks the zoom button and is in force at once (no zoom square to pick);
  // the whole map unchecks it, and the redraw then restores the full view. False when there is
  // nothing to redraw.
  static bool apply(map::UniverseMap& shown, const ViewChange& change);

 private:
  ViewChange windowFor(const model::Game& game, ViewFrame frame);

  ViewFrame exact_;
  model::ViewWindow shown_;  // the window exact_ was rounded to
  bool remembered_ = false;
};

}  // namespace corvane::desktop

// The territory picture of the full view, kept between redraws. Painting every cell of the
// influence grid is the slow part of a redraw, and at full view the picture stays right
// until the game, a race colour or the canvas size changes: whoever owns the view owns this
// cache and drops it then. Only the borders layer keeps a picture in it.
#pragma once

#include <utility>

#include "toolkit/canvas.h"

namespace corvane::map {

class TerritoryCache {
 public:
  // A drawing made once (a picture written to a file) keeps nothing: taking the picture would
  // cost a copy of the whole canvas when the next layer draws on it, for nothing.
  enum class Use { Redraws, OneDrawing };
  explicit TerritoryCache(Use use = Use::Redraws) : keeps_(use == Use::Redraws) {}

  bool keepsPictures() const { return keeps_; }
  bool holdsPicture() const { return static_cast<bool>(picture_); }
  const toolkit::CanvasPicture& picture() const { return picture_; }
  // The canvas as the borders layer left it after painting the full view.
  void keep(toolkit::CanvasPicture picture) { picture_ = std::move(picture); }
  void drop() { picture_ = {}; }

 private:
  bool keeps_;
  toolkit::CanvasPicture picture_;
};

}  // namespace corvane::map

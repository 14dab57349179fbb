// The user's annotations on the canvas: the seven drawing colours, where a recorded item
// lands on the canvas in the current view, and how an item is painted. Shared by the
// annotation layer and the drawing tools so that an item drawn with a tool looks exactly
// as it does when the layer draws it again from the file.
#pragma once

#include <string>

#include "map/view_state.h"
#include "model/annotation_file.h"
#include "toolkit/canvas.h"

namespace corvane::map {

constexpr int kDrawColourCount = 7;

// DrawColours(1..7): white, red, green, blue, yellow, cyan, magenta. An index outside
// 1..7 gives white.
toolkit::Colour drawColour(int index);

// One item as the canvas draws it, in canvas units.
struct AnnotationShape {
  enum class Kind { None, Line, Circle, Text } kind = Kind::None;
  double x1 = 0, y1 = 0;  // line start, circle centre, text top-left corner
  double x2 = 0, y2 = 0;  // line end
  double radius = 0;      // circle
  std::string text;       // text
  double fontSize = 0;    // text, points
  int colour = 1;         // DrawColours index 1..7
  bool operator==(const AnnotationShape&) const = default;
};

// Map coordinates to canvas units in the current view: canvas x = (X - x0 - 1000) x
// DrawScale, canvas y = (MaxCoord - Y - y0) x DrawScale, a radius r x DrawScale.
double canvasXFromMap(double mapX, const ViewState& view);
double canvasYFromMap(double mapY, const ViewState& view, int maxCoord);
AnnotationShape shapeOnCanvas(const model::Annotation& a, const ViewState& view, int maxCoord);

// Paints one item: copy pen, line width 2, solid outline; circles unfilled, texts in the
// item's colour at its font size. A text with a font size of 0 or less and a circle with a
// negative radius (only a hand-edited file holds them) are not painted.
void paintAnnotation(toolkit::Canvas& canvas, const AnnotationShape& shape);

}  // namespace corvane::map

// The drawing tools of the map (X stop, C circle, L line, T text), the seven colour buttons,
// the rubber band and the Save CVL / Clear CVL buttons, as plain logic: the window feeds
// clicks and pointer moves in canvas units and paints what a click returns.
#pragma once

#include <string>

#include "map/annotations.h"
#include "map/map_switches.h"
#include "map/view_state.h"
#include "model/game.h"
#include "toolkit/canvas.h"
#include "toolkit/prompter.h"

namespace corvane::interaction {

// Pointer position (canvas units) to map coordinates in the current view:
// X = floor(x / DrawScale) + x0 + 1000, Y = (MaxCoord - y0) - floor(y / DrawScale).
int mapXFromCanvas(double canvasX, const map::ViewState& view);
int mapYFromCanvas(double canvasY, const map::ViewState& view, int maxCoord);

// The option buttons Draw(0..3).
enum class Tool { Stop, Circle, Line, Text };  // "X", "C", "L", "T"

// The line control DrawLine: the first point of a line or circle while the second is pending.
struct RubberBand {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // canvas units
  toolkit::Colour colour{255, 255, 255};
  bool visible = false;
  static constexpr int kLineWidth = 2;
};

class AnnotationTool {
 public:
  Tool tool() const { return tool_; }
  void selectTool(Tool t) { tool_ = t; }  // the rubber band stays as it is
  int colourIndex() const { return colourIndex_; }
  // A colour button DColour(index - 1): the next item's colour, and the rubber band's at once.
  // An index outside 1..7 is ignored.
  void selectColour(int index);
  const RubberBand& rubberBand() const { return band_; }

  // A click on the map with a drawing tool selected, at canvas (x, y). Appends the finished
  // item's record to game.annotationList and returns the item to paint (with
  // map::paintAnnotation); returns an empty shape when nothing is finished (the first point of
  // a line or circle, a refused text, the "X" tool). The text tool asks its two input boxes.
  map::AnnotationShape click(double x, double y, const map::ViewState& view, model::Game& game,
                             toolkit::Prompter& prompter);
  // The pointer moved to canvas (x, y): the rubber band's second end follows while visible.
  void move(double x, double y);

 private:
  map::AnnotationShape lineOrCircle(double x, double y, bool circle, const map::ViewState& view,
                                    model::Game& game);
  map::AnnotationShape text(double x, double y, const map::ViewState& view, model::Game& game,
                            toolkit::Prompter& prompter);

  Tool tool_ = Tool::Stop;
  int colourIndex_ = 1;
  RubberBand band_;
};

// Save CVL: writes the annotation list to the annotation file, replacing it, and says where
// (unless `tellWhere` is false, as when the save answers a question); a file that cannot be
// written is reported instead. True when saved.
bool saveAnnotations(const model::Game& game, toolkit::Prompter& prompter, bool tellWhere = true);

// Whether the list holds what the annotation file does not: items drawn or typed, or the
// list cleared, since the file was read or written. The list as it was saved and the list
// as a load reads the file back (each record in its standard form) both count as saved.
bool annotationsUnsaved(const model::Game& game);

// What would lose the drawings not saved yet.
enum class Leaving { Exit, Load };
// The question asked then, naming the annotation file.
std::string unsavedAnnotationsQuestion(const model::Game& game, Leaving leaving);

// Clear CVL: empties the list and switches the annotation overlay off; the file is left
// alone. The caller redraws the map.
void clearAnnotations(model::Game& game, map::MapSwitches& switches);

}  // namespace corvane::interaction

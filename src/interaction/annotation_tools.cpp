#include "interaction/annotation_tools.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/file_writer.h"
#include "model/annotation_file.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::interaction {

using model::Annotation;
using model::Game;

namespace {

constexpr double kMinFontSize = 8;
constexpr double kMaxFontSize = 32767;

}  // namespace

int mapXFromCanvas(double canvasX, const map::ViewState& view) {
  return model::toInt32(model::floorValue(canvasX / view.drawScale) + view.window.x0 + 1000);
}

int mapYFromCanvas(double canvasY, const map::ViewState& view, int maxCoord) {
  return model::toInt32((maxCoord - view.window.y0) - model::floorValue(canvasY / view.drawScale));
}

void AnnotationTool::selectColour(int index) {
  if (index < 1 || index > map::kDrawColourCount) return;
  colourIndex_ = index;
  band_.colour = map::drawColour(index);
}

void AnnotationTool::move(double x, double y) {
  if (!band_.visible) return;
  band_.x2 = x;
  band_.y2 = y;
}

map::AnnotationShape AnnotationTool::click(double x, double y, const map::ViewState& view, Game& game,
                                           toolkit::Prompter& prompter) {
  switch (tool_) {
    case Tool::Line: return lineOrCircle(x, y, false, view, game);
    case Tool::Circle: return lineOrCircle(x, y, true, view, game);
    case Tool::Text: return text(x, y, view, game, prompter);
    case Tool::Stop: break;
  }
  return {};
}

// The first click takes the start point and shows the rubber band; the second finishes the
// item, whichever of the two tools is selected by then.
map::AnnotationShape AnnotationTool::lineOrCircle(double x, double y, bool circle, const map::ViewState& view,
                                                  Game& game) {
  if (!band_.visible) {
    band_.x1 = band_.x2 = x;
    band_.y1 = band_.y2 = y;
    band_.colour = map::drawColour(colourIndex_);
    band_.visible = true;
    return {};
  }
  band_.x2 = x;
  band_.y2 = y;
  band_.visible = false;
  const int maxCoord = game.geometry.maxCoord;

  map::AnnotationShape shape;
  shape.colour = colourIndex_;
  shape.x1 = band_.x1;
  shape.y1 = band_.y1;
  Annotation record;
  record.colour = colourIndex_;
  record.x1 = mapXFromCanvas(band_.x1, view);
  record.y1 = mapYFromCanvas(band_.y1, view, maxCoord);
  if (circle) {
    const double dx = band_.x1 - band_.x2;
    const double dy = band_.y1 - band_.y2;
    // The radius is a whole number of canvas units; the file keeps whole light-years, so
    // a redraw shows the circle at most one light-year smaller.
    const double r = model::roundHalfEven(std::sqrt(dx * dx + dy * dy));
    shape.kind = map::AnnotationShape::Kind::Circle;
    shape.radius = r;
    record.kind = Annotation::Kind::Circle;
    record.radius = model::toInt32(model::floorValue(r / view.drawScale));
  } else {
    shape.kind = map::AnnotationShape::Kind::Line;
    shape.x2 = band_.x2;
    shape.y2 = band_.y2;
    record.kind = Annotation::Kind::Line;
    record.x2 = mapXFromCanvas(band_.x2, view);
    record.y2 = mapYFromCanvas(band_.y2, view, maxCoord);
  }
  game.annotationList += model::annotationRecord(record);
  return shape;
}

map::AnnotationShape AnnotationTool::text(double x, double y, const map::ViewState& view, Game& game,
                                          toolkit::Prompter& prompter) {
  // Both boxes are always asked, even when the first was left empty.
  const std::string text = prompter.input("Enter text to add here", "Enter Text", "");
  const std::string sizeAnswer = prompter.input("Enter size of font (minimum 8)", "Enter size", "8");
  const double typed = model::leadingNumber(sizeAnswer);
  if (!(typed >= kMinFontSize) || text.empty()) return {};

  // The size is drawn and recorded as typed ("8.5"); the file is read back in whole points,
  // as a 16-bit number, so a size beyond that range is kept to its top.
  const double points = std::min(typed, kMaxFontSize);
  Annotation record;
  record.kind = Annotation::Kind::Text;
  record.x1 = mapXFromCanvas(x, view);
  record.y1 = mapYFromCanvas(y, view, game.geometry.maxCoord);
  record.text = text;
  record.size = points;
  record.colour = colourIndex_;
  game.annotationList += model::annotationRecord(record);

  map::AnnotationShape shape;
  shape.kind = map::AnnotationShape::Kind::Text;
  shape.x1 = x;
  shape.y1 = y;
  shape.text = text;
  shape.fontSize = points;
  shape.colour = colourIndex_;
  return shape;
}

bool saveAnnotations(const Game& game, toolkit::Prompter& prompter, bool tellWhere) {
  try {
    base::replaceFile(game.annotationPath, game.annotationList);
  } catch (const std::exception& e) {
    // The error already names the file and the reason.
    prompter.message(std::string("The drawings were not saved. ") + e.what(), "Save CVL",
                     toolkit::MessageIcon::Warning);
    return false;
  }
  if (tellWhere) prompter.message("Saved to " + game.annotationPath);
  return true;
}

bool annotationsUnsaved(const Game& game) {
  const std::string& list = game.annotationList;
  if (!model::fileExists(game.annotationPath)) return !list.empty();
  std::string file;
  try {
    file = model::readFileBytes(game.annotationPath);
  } catch (const model::LoadError&) {
    // A file that cannot be read holds nothing the list could fall back on.
    return !list.empty();
  }
  if (list == file) return false;
  // A text size typed as 8.5 is saved so and read back as 8: the list a load makes of the
  // file is what the file holds, too.
  std::string read;
  for (const Annotation& a : model::parseAnnotations(file)) read += model::annotationRecord(a);
  return list != read;
}

std::string unsavedAnnotationsQuestion(const Game& game, Leaving leaving) {
  return "The drawings on the map have not been saved to " + game.annotationPath + ".\n\nSave them before " +
         (leaving == Leaving::Exit ? "the program ends?" : "the new game is loaded?");
}

void clearAnnotations(Game& game, map::MapSwitches& switches) {
  game.annotationList.clear();
  switches.on[map::kAnnotations] = false;
}

}  // namespace corvane::interaction

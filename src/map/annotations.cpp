#include "map/annotations.h"

#include <array>
#include <optional>

#include "map/layers.h"
#include "model/load_error.h"
#include "model/text_file.h"

namespace corvane::map {

using model::Annotation;

namespace {

constexpr std::array<toolkit::Colour, kDrawColourCount> kDrawColours{{
    {255, 255, 255},  // 1 white
    {255, 0, 0},      // 2 red
    {0, 255, 0},      // 3 green
    {0, 0, 255},      // 4 blue
    {255, 255, 0},    // 5 yellow
    {0, 255, 255},    // 6 cyan
    {255, 0, 255},    // 7 magenta
}};

// The file's bytes, or nothing when there is no file to draw. A file that exists but cannot
// be read counts as missing: the overlay has nothing to show either way.
std::optional<std::string> annotationFile(const std::string& path) {
  if (path.empty() || !model::fileExists(path)) return std::nullopt;
  try {
    return model::readFileBytes(path);
  } catch (const model::LoadError&) {
    return std::nullopt;
  }
}

}  // namespace

toolkit::Colour drawColour(int index) {
  if (index < 1 || index > kDrawColourCount) return kDrawColours[0];
  return kDrawColours[static_cast<size_t>(index - 1)];
}

double canvasXFromMap(double mapX, const ViewState& view) {
  return (mapX - view.window.x0 - 1000) * view.drawScale;
}

double canvasYFromMap(double mapY, const ViewState& view, int maxCoord) {
  return (maxCoord - mapY - view.window.y0) * view.drawScale;
}

AnnotationShape shapeOnCanvas(const Annotation& a, const ViewState& view, int maxCoord) {
  AnnotationShape s;
  s.colour = a.colour;
  s.x1 = canvasXFromMap(a.x1, view);
  s.y1 = canvasYFromMap(a.y1, view, maxCoord);
  switch (a.kind) {
    case Annotation::Kind::Line:
      s.kind = AnnotationShape::Kind::Line;
      s.x2 = canvasXFromMap(a.x2, view);
      s.y2 = canvasYFromMap(a.y2, view, maxCoord);
      break;
    case Annotation::Kind::Circle:
      s.kind = AnnotationShape::Kind::Circle;
      s.radius = static_cast<double>(a.radius) * view.drawScale;
      break;
    case Annotation::Kind::Text:
      s.kind = AnnotationShape::Kind::Text;
      s.text = a.text;
      s.fontSize = a.size;
      break;
  }
  return s;
}

void paintAnnotation(toolkit::Canvas& canvas, const AnnotationShape& s) {
  using Kind = AnnotationShape::Kind;
  if (s.kind == Kind::None) return;
  if (s.kind == Kind::Text && s.fontSize <= 0) return;
  if (s.kind == Kind::Circle && s.radius < 0) return;
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setLineWidth(2);
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  const toolkit::Colour colour = drawColour(s.colour);
  const auto f = [](double v) { return static_cast<float>(v); };
  switch (s.kind) {
    case Kind::Line: canvas.line(f(s.x1), f(s.y1), f(s.x2), f(s.y2), colour); break;
    case Kind::Circle:
      canvas.setFillStyle(toolkit::FillStyle::None);
      canvas.circle(f(s.x1), f(s.y1), f(s.radius), colour);
      break;
    case Kind::Text:
      canvas.setTextColour(colour);
      canvas.setFontSize(s.fontSize);
      canvas.text(f(s.x1), f(s.y1), s.text);
      break;
    case Kind::None: break;
  }
}

// The overlay draws the saved file, not the list: whatever was drawn since the last save
// is gone from the map, and from the list too, which is rebuilt from what is returned here.
std::optional<std::string> drawAnnotations(const LayerContext& ctx) {
  const std::optional<std::string> file = annotationFile(ctx.game.annotationPath);
  if (!file) {
    ctx.prompter.message("No file found for this map");
    return std::nullopt;
  }
  std::string list;
  const int maxCoord = ctx.game.geometry.maxCoord;
  for (const Annotation& a : model::parseAnnotations(*file)) {
    list += model::annotationRecord(a);
    paintAnnotation(ctx.canvas, shapeOnCanvas(a, ctx.view, maxCoord));
  }
  return list;
}

}  // namespace corvane::map

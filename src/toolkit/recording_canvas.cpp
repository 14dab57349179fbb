/*
 * Turns each drawing call into a DrawOp appended to one list, stamped with a copy of the drawing
 * state at that moment, so later state changes leave earlier entries as they were. Nothing is
 * painted: pictures are bare ids, and text is measured by a fixed formula instead of a font.
 */
#include "toolkit/recording_canvas.h"

namespace corvane::toolkit {

DrawOp RecordingCanvas::op(DrawOp::Kind k) const {
  DrawOp o;
  o.kind = k;
  o.state = state();
  return o;
}

void RecordingCanvas::clear() { ops_.push_back(op(DrawOp::Kind::Clear)); }

void RecordingCanvas::setBackground(const CanvasPicture& picture) {
  background_ = picture.id;
  DrawOp o = op(DrawOp::Kind::Background);
  o.picture = picture.id;
  ops_.push_back(o);
}

// Adds no entry to the list. Ids start at 1, which leaves 0 free to mean no background.
CanvasPicture RecordingCanvas::snapshot() {
  CanvasPicture p;
  p.id = nextPicture_++;
  return p;
}

void RecordingCanvas::point(float x, float y, Colour colour) {
  DrawOp o = op(DrawOp::Kind::Point);
  o.x1 = x;
  o.y1 = y;
  o.colour = colour;
  ops_.push_back(std::move(o));
}

void RecordingCanvas::line(float x1, float y1, float x2, float y2, Colour colour) {
  DrawOp o = op(DrawOp::Kind::Line);
  o.x1 = x1;
  o.y1 = y1;
  o.x2 = x2;
  o.y2 = y2;
  o.colour = colour;
  ops_.push_back(std::move(o));
}

void RecordingCanvas::circle(float cx, float cy, float r, Colour outline) {
  DrawOp o = op(DrawOp::Kind::Circle);
  o.x1 = cx;
  o.y1 = cy;
  o.r = r;
  o.colour = outline;
  ops_.push_back(std::move(o));
}

void RecordingCanvas::pie(float cx, float cy, float r, double start, double end, Colour outline) {
  DrawOp o = op(DrawOp::Kind::Pie);
  o.x1 = cx;
  o.y1 = cy;
  o.r = r;
  o.start = start;
  o.end = end;
  o.colour = outline;
  ops_.push_back(std::move(o));
}

void RecordingCanvas::text(float x, float y, std::string_view s) {
  DrawOp o = op(DrawOp::Kind::Text);
  o.x1 = x;
  o.y1 = y;
  o.text = std::string(s);
  // No colour is passed in for text, so the one in the state is recorded.
  o.colour = state().textColour;
  ops_.push_back(std::move(o));
}

double RecordingCanvas::textWidth(std::string_view s) {
  // Ten characters at 12 points give 10 * 12 * 96 / 72 * 0.6 = 96 pixels, which the next line
  // scales to canvas units.
  double pixels = static_cast<double>(s.size()) * state().fontSize * 96.0 / 72.0 * 0.6;
  return pixels * kCanvasUnits / pixels_;
}

std::vector<DrawOp> RecordingCanvas::ops(DrawOp::Kind kind) const {
  std::vector<DrawOp> out;
  for (const auto& o : ops_)
    if (o.kind == kind) out.push_back(o);
  return out;
}

}  // namespace corvane::toolkit

// A canvas that records every primitive with the drawing state in force, for tests.
#pragma once

#include <string>
#include <vector>

#include "toolkit/canvas.h"

namespace corvane::toolkit {

struct DrawOp {
  enum class Kind { Clear, Background, Point, Line, Circle, Pie, Text } kind = Kind::Clear;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // point/centre in x1, y1; line end in x2, y2
  float r = 0;
  double start = 0, end = 0;
  Colour colour;
  std::string text;
  int picture = 0;  // Background: the picture id, 0 = removed
  DrawState state;
};

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(int pixels = 1024) : pixels_(pixels) {}

  void clear() override;
  void setBackground(const CanvasPicture& picture) override;
  CanvasPicture snapshot() override;
  void point(float x, float y, Colour colour) override;
  void line(float x1, float y1, float x2, float y2, Colour colour) override;
  void circle(float cx, float cy, float r, Colour outline) override;
  void pie(float cx, float cy, float r, double start, double end, Colour outline) override;
  void text(float x, float y, std::string_view s) override;
  // Every character is 0.6 of the font size wide, in points at 96 dpi: a stable stand-in.
  double textWidth(std::string_view s) override;
  int pixelSize() const override { return pixels_; }

  const std::vector<DrawOp>& ops() const { return ops_; }
  // The operations of one kind, in order.
  std::vector<DrawOp> ops(DrawOp::Kind kind) const;
  void reset() { ops_.clear(); }
  int background() const { return background_; }
  // Pictures taken so far (reset() keeps the count).
  int snapshots() const { return nextPicture_ - 1; }

 private:
  DrawOp op(DrawOp::Kind k) const;
  int pixels_;
  std::vector<DrawOp> ops_;
  int background_ = 0;
  int nextPicture_ = 1;
};

}  // namespace corvane::toolkit

// The drawing surface every map layer draws through: a 10020 x 10020 unit square whatever
// its pixel size, with a drawing state that persists from one drawing call to the next (a
// layer that does not set a value draws with whatever the last setter left).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace corvane::toolkit {

// Canvas units per side.
constexpr double kCanvasUnits = 10020.0;

struct Colour {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Colour&) const = default;
};

enum class PenMode { Copy, Merge };  // merge: bitwise OR with the pixels beneath
enum class OutlineStyle { Solid, None };
enum class FillStyle { Solid, None };

struct DrawState {
  PenMode penMode = PenMode::Copy;
  OutlineStyle outlineStyle = OutlineStyle::Solid;
  int lineWidth = 1;  // pixels
  FillStyle fillStyle = FillStyle::None;
  Colour fillColour{0, 0, 0};
  Colour textColour{255, 255, 255};
  double fontSize = 8.25;  // points, in the canvas font (Arial)
  bool operator==(const DrawState&) const = default;
};

// One dot of a column drawn by Canvas::points: its canvas y and its colour.
struct ColumnDot {
  float y = 0;
  Colour colour;
};

// A picture taken of a canvas (the cached territory picture); opaque to the layers.
struct CanvasPicture {
  std::shared_ptr<const void> data;
  int id = 0;
  explicit operator bool() const { return data != nullptr || id != 0; }
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  const DrawState& state() const { return state_; }
  void setPenMode(PenMode m) { state_.penMode = m; }
  void setOutlineStyle(OutlineStyle s) { state_.outlineStyle = s; }
  void setLineWidth(int pixels) { state_.lineWidth = pixels < 1 ? 1 : pixels; }
  void setFillStyle(FillStyle s) { state_.fillStyle = s; }
  void setFillColour(Colour c) { state_.fillColour = c; }
  void setTextColour(Colour c) { state_.textColour = c; }
  void setFontSize(double points) { state_.fontSize = points; }
  // The drawing state of a new canvas.
  void resetState() { state_ = DrawState{}; }

  // Removes every drawing; the background picture stays.
  virtual void clear() = 0;
  // The background picture shown under the drawings; an empty picture removes it.
  virtual void setBackground(const CanvasPicture& picture) = 0;
  virtual void removeBackground() { setBackground(CanvasPicture{}); }
  // The current image (background and drawings).
  virtual CanvasPicture snapshot() = 0;

  // A filled round dot whose diameter is the line width, in `colour`.
  virtual void point(float x, float y, Colour colour) = 0;
  // Dots down the canvas column x, each exactly as point(x, dot.y, dot.colour) draws it, in
  // order; a canvas may stamp them together, with what every dot shares worked out once.
  virtual void points(float x, std::span<const ColumnDot> dots) {
    for (const ColumnDot& d : dots) point(x, d.y, d.colour);
  }
  // A straight line in `colour` with the line width.
  virtual void line(float x1, float y1, float x2, float y2, Colour colour) = 0;
  // A circle of radius r (canvas units): outline in `outline` unless the outline style is
  // none, inside painted in the fill colour when the fill style is solid.
  virtual void circle(float cx, float cy, float r, Colour outline) = 0;
  // A pie sector of the circle from angle `start` to `end` (radians, counter-clockwise from
  // east), outline and fill as for circle.
  virtual void pie(float cx, float cy, float r, double start, double end, Colour outline) = 0;
  // Text in the text colour and font size with its upper-left corner at (x, y); no background.
  virtual void text(float x, float y, std::string_view s) = 0;
  // Width of a text in canvas units with the current font size.
  virtual double textWidth(std::string_view s) = 0;

  // Side of the canvas in pixels and in twips (15 twips per pixel).
  virtual int pixelSize() const = 0;
  int twipsSize() const { return pixelSize() * 15; }

 private:
  DrawState state_;
};

}  // namespace corvane::toolkit

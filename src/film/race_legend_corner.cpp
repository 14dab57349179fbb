#include "film/race_legend_corner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace corvane::film {

namespace {

// Canvas text sizes are points at 96 dots per inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

}  // namespace

void drawRaceLegendCorner(toolkit::Canvas& canvas, const model::Game& game) {
  std::vector<int> races;
  for (int r = 1; r <= model::kMaxPlayers; ++r)
    if (game.races.exists(r)) races.push_back(r);
  if (races.empty()) return;
  const int pixels = canvas.pixelSize();
  const double unit = toolkit::kCanvasUnits / pixels;  // canvas units per pixel
  // Letters some fortieth of the picture high, never too small to read.
  const double points = std::max(7.0, pixels / 40.0 / kPixelsPerPoint);
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  canvas.setLineWidth(1);
  canvas.setFillStyle(toolkit::FillStyle::None);
  canvas.setFontSize(points);

  double widest = 0;
  for (const int r : races) widest = std::max(widest, canvas.textWidth(game.races.name(r)));
  const int margin = std::max(2, pixels / 200);
  const int line = static_cast<int>(std::ceil(points * kPixelsPerPoint * 1.25));
  const int boxWidth = static_cast<int>(std::ceil(widest / unit)) + 2 * margin;
  const int boxHeight = static_cast<int>(races.size()) * line + 2 * margin;
  const int left = std::max(0, pixels - boxWidth);
  // The box, one row of pixels a line, so the names read over any territory.
  for (int y = 0; y < boxHeight && y < pixels; ++y)
    canvas.line(static_cast<float>((left + 0.5) * unit), static_cast<float>((y + 0.5) * unit),
                static_cast<float>((pixels - 0.5) * unit), static_cast<float>((y + 0.5) * unit),
                toolkit::Colour{0, 0, 0});
  for (size_t i = 0; i < races.size(); ++i) {
    const model::Rgb c = game.colours.of(races[i]);
    canvas.setTextColour(toolkit::Colour{c.red, c.green, c.blue});
    canvas.text(static_cast<float>((left + margin) * unit),
                static_cast<float>((margin + static_cast<int>(i) * line) * unit), game.races.name(races[i]));
  }
}

}  // namespace corvane::film

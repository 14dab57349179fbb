#include <algorithm>
#include <array>
#include <cmath>

#include "map/concentration_marks.h"
#include "map/layers.h"
#include "map/overlay_values.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

namespace {

// A concentration as a colour channel: round(c x 2.55) with the product first brought to
// the 15 significant digits of its decimal text, so 50 x 2.55 counts as 127.5 and gives 128
// (the raw double product lies just below 127.5). Capped at 255.
int concentrationChannel(double c) {
  const double product = model::leadingNumber(model::numberText(c * 2.55));
  return channel(model::roundHalfEven(product));
}

// Concentrations are whole numbers in the reports; their channels are worked out once.
// Every whole number from 101 up gives 255.
constexpr int kTabled = 101;
const std::array<int, kTabled>& channelTable() {
  static const std::array<int, kTabled> table = [] {
    std::array<int, kTabled> t{};
    for (int c = 0; c < kTabled; ++c) t[c] = concentrationChannel(c);
    return t;
  }();
  return table;
}

int channelOf(double c, const std::array<int, kTabled>& table) {
  if (c >= 0 && c < kTabled && c == std::floor(c)) return table[static_cast<int>(c)];
  if (c >= kTabled && c == std::floor(c)) return 255;
  return concentrationChannel(c);
}

}  // namespace

toolkit::Colour averageConcentrationColour(double iron, double bora, double germ) {
  const auto& table = channelTable();
  return {channelOf(germ, table), channelOf(bora, table), channelOf(iron, table)};
}

// The mean of the three concentrations as the radius, the colour mixed from them: ironium
// blue, boranium green, germanium red.
void drawAverageConcentration(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setFillStyle(toolkit::FillStyle::Solid);
  canvas.setOutlineStyle(toolkit::OutlineStyle::None);
  canvas.setLineWidth(1);
  canvas.setPenMode(toolkit::PenMode::Copy);

  const model::PlanetTable& planets = ctx.game.planets;
  const int count = planetRows(ctx);
  for (int k = 1; k <= count; ++k) {
    if (!inView(ctx, k)) continue;
    const double b = planets.num(k, model::Col::BoraMC);
    // Without a boranium concentration the planet counts as unknown.
    if (b == 0) {
      greyMarker(ctx, k);
      continue;
    }
    const double i = planets.num(k, model::Col::IronMC);
    const double g = planets.num(k, model::Col::GermMC);
    const double r = model::roundHalfEven((i + b + g) / 3);
    const toolkit::Colour colour = averageConcentrationColour(i, b, g);
    canvas.setFillColour(colour);
    disc(ctx, k, r, colour);
  }
}

}  // namespace corvane::map

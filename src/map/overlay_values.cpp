/*
 * Computes overlay colours by plain arithmetic, without any shared state, so the layers and the
 * legend get the same colour for the same value.
 */
#include "map/overlay_values.h"

#include <cmath>

#include "model/numbers.h"

namespace corvane::map {

namespace {
// Population per step of red. Kept as this exact value: 1,000,000 people come out just
// below 205.
constexpr double kPeoplePerRedStep = 4878.0488;
}  // namespace

toolkit::Colour territoryColour(toolkit::Colour race, int strength) {
  const double share = strength / 100.0;
  return {model::toInt32(share * race.red), model::toInt32(share * race.green), model::toInt32(share * race.blue)};
}

toolkit::Colour reportAgeColour(double ageYears) {
  double red = model::roundHalfEven(ageYears * 10);
  if (red > 255) red = 255;
  return greenToRed(red);
}

// Floors first, then adds the starbase, then caps: 1,000,000 people with a starbase give 204 + 50
// = 254.
toolkit::Colour attackColour(double population, bool starbase) {
  double red = model::floorValue(population / kPeoplePerRedStep);
  if (starbase) red = red + 50;
  if (red > 255) red = 255;
  return greenToRed(red);
}

toolkit::Colour growthColour(double percentFull, double hab) {
  if (percentFull >= 0) {
    double red = model::roundHalfEven(std::fabs(percentFull) / 100 * 255);
    if (red > 254) red = 255;
    return greenToRed(red);
  }
  return {channel(model::roundHalfEven(255 - std::fabs(hab) * 5.65)), 0, 255};
}

// Worth 0 belongs to the lowest band and 24 to the middle one. channel() caps the rounded value:
// -50 gives 283, drawn as 255.
ExpansionMark expansionMark(double v) {
  using model::roundHalfEven;
  if (v <= 0) return {{255, 0, channel(roundHalfEven(std::fabs(v) * 5.66))}, 50};
  if (v <= 24) return {{255, channel(roundHalfEven(v * 5.1 + 128)), 0}, 100};
  return {{channel(roundHalfEven((v - 25) * 2.55)), 255, 0}, 125};
}

// Green falls evenly from 255 at d = r to 0 at d = 5 r; r must not be 0.
toolkit::Colour riskyJumpColour(int64_t d, int64_t r) {
  const double g = model::floorValue(255 - static_cast<double>(d - r) / static_cast<double>(4 * r) * 255);
  return {255, static_cast<int>(g), 0};
}

}  // namespace corvane::map

#include "analysis/habitability.h"

#include <algorithm>
#include <cmath>

#include "model/numbers.h"

namespace corvane {

int gravityClick(double g) {
  // The scale has no value for 0 g or less (1/g); such a gravity counts as the lowest
  // gravity the game knows, 0.12 g, which is click -1.
  if (!(g > 0)) return -1;
  double click;
  if (g < 0.5)
    click = 100 - (1 / g + 16) / 0.24;
  else if (g < 1)
    click = 100 - (1 / g + 1) / 0.04;
  else if (g < 2)
    click = (g + 1) / 0.04;
  else
    click = (g + 16) / 0.24;
  // Rounded half to even; clamped so an absurd gravity cannot overflow.
  return toInt32(click);
}

namespace {

// One environment axis of a race: its two ends and the centre between them, all in the
// axis's own units (clicks for gravity, degrees, mR).
struct Axis {
  double low;
  double high;
  double mid;
};

// How the points of one axis are counted from the distance beyond a range end.
enum class Points { Clicks, Degrees, Rads };

double pointsBeyond(Points kind, double distance) {
  switch (kind) {
    case Points::Clicks: return distance;
    case Points::Degrees: return floorValue(distance / 4);  // one temperature click is 4 degrees
    case Points::Rads: return roundHalfEven(distance);
  }
  return distance;
}

// The factor of one axis (1 at the centre, 0 at an end, negative outside) and the penalty
// points it adds when the value lies outside the range.
double axisFactor(const Axis& a, double value, Points kind, double& penalty) {
  const bool highHalf = value > a.mid;  // a value at the centre uses the low half
  if (a.mid == a.low || a.mid == a.high) {
    // The centre sits on an end (ends equal or one unit apart): the linear factor would
    // divide by zero. Inside the ends the planet is as good as the centre, outside it is
    // at best at an end; the points beyond the end count as usual.
    const bool inside = value >= std::min(a.low, a.high) && value <= std::max(a.low, a.high);
    if (inside) return 1.0;
    const double distance = highHalf ? value - a.high : a.low - value;
    penalty += std::min(pointsBeyond(kind, distance), 15.0);
    return 0.0;
  }
  if (highHalf) {
    const double f = (a.high - value) / (a.high - a.mid);
    if (f < 0) penalty += std::min(pointsBeyond(kind, value - a.high), 15.0);
    return f;
  }
  const double f = (value - a.low) / (a.mid - a.low);
  if (f < 0) penalty += std::min(pointsBeyond(kind, a.low - value), 15.0);
  return f;
}

Axis axisOf(double low, double high) { return {low, high, floorValue((low + high) / 2)}; }

bool isImmune(const RaceTable& races, Attr flag, int race) { return races.num(flag, race) == 1; }

}  // namespace

int calcHabValue(const RaceTable& races, const PlanetTable& planets, int race, int planet) {
  // An unreported environment reads as radiation 0.
  const double rad = planets.num(planet, Col::Rad);
  if (rad == 0) return -100;

  const Axis grav =
      axisOf(gravityClick(races.num(Attr::MinGrav, race)), gravityClick(races.num(Attr::MaxGrav, race)));
  const Axis temp = axisOf(races.num(Attr::MinTemp, race), races.num(Attr::MaxTemp, race));
  const Axis radiation = axisOf(races.num(Attr::MinRad, race), races.num(Attr::MaxRad, race));

  if (rad < 0) return 0;

  double penalty = 0;
  double fg = 1.0;
  double ft = 1.0;
  double fr = 1.0;
  if (!isImmune(races, Attr::GravImmune, race))
    fg = axisFactor(grav, gravityClick(planets.num(planet, Col::Grav)), Points::Clicks, penalty);
  if (!isImmune(races, Attr::TempImmune, race))
    ft = axisFactor(temp, planets.num(planet, Col::Temp), Points::Degrees, penalty);
  if (!isImmune(races, Attr::RadImmune, race)) fr = axisFactor(radiation, rad, Points::Rads, penalty);
  penalty = std::min(penalty, 45.0);

  if (penalty != 0) return -toInt32(penalty);

  // The distance from the ideal planet, then each poor axis cuts the value further, one
  // after the other on the rounded value.
  double v = roundHalfEven(std::sqrt(fg * fg + ft * ft + fr * fr) / std::sqrt(3.0) * 100);
  if (fg < 0.5) v = roundHalfEven((fg + 0.5) * v);
  if (ft < 0.5) v = roundHalfEven((ft + 0.5) * v);
  if (fr < 0.5) v = roundHalfEven((fr + 0.5) * v);
  return toInt32(v);
}

}  // namespace corvane

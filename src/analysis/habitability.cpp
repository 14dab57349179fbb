#include "analysis/habitability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "model/numbers.h"

namespace corvane::analysis {

using model::Attr;
using model::Col;
using model::roundHalfEven;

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
  return model::toInt32(click);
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
    case Points::Degrees: return model::floorValue(distance / 4);  // one temperature click is 4 degrees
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

Axis axisOf(double low, double high) { return {low, high, model::floorValue((low + high) / 2)}; }

bool isImmune(const model::RaceTable& races, Attr flag, int race) { return races.num(flag, race) == 1; }

}  // namespace

namespace {

// The gravities the game shows, click 0 to click 100.
constexpr std::array<double, 101> kShownGravity = {
    0.12, 0.12, 0.13, 0.13, 0.14, 0.14, 0.15, 0.15, 0.16, 0.17, 0.17, 0.18, 0.19, 0.20, 0.21, 0.22, 0.24,
    0.25, 0.27, 0.29, 0.31, 0.33, 0.36, 0.40, 0.44, 0.50, 0.51, 0.52, 0.53, 0.54, 0.55, 0.56, 0.58, 0.59,
    0.60, 0.62, 0.64, 0.65, 0.67, 0.69, 0.71, 0.73, 0.75, 0.78, 0.80, 0.83, 0.86, 0.89, 0.92, 0.96, 1.00,
    1.04, 1.08, 1.12, 1.16, 1.20, 1.24, 1.28, 1.32, 1.36, 1.40, 1.44, 1.48, 1.52, 1.56, 1.60, 1.64, 1.68,
    1.72, 1.76, 1.80, 1.84, 1.88, 1.92, 1.96, 2.00, 2.24, 2.48, 2.72, 2.96, 3.20, 3.44, 3.68, 3.92, 4.16,
    4.40, 4.64, 4.88, 5.12, 5.36, 5.60, 5.84, 6.08, 6.32, 6.56, 6.80, 7.04, 7.28, 7.52, 7.76, 8.00};

int clampClick(double click) {
  if (!(click > 0)) return 0;  // NaN too
  if (click > 100) return 100;
  return static_cast<int>(click);
}

// One axis of the game's rule, in clicks: the squared closeness it adds to the points, the
// red (penalty) it adds outside the range, and the cut of the ideality near an end.
struct GameHab {
  int64_t points = 0;
  int64_t red = 0;
  int64_t ideality = 10000;

  void axis(int a, int b, int v) {
    const int low = std::min(a, b), high = std::max(a, b);
    if (v < low || v > high) {
      red += std::min(v < low ? low - v : v - high, 15);
      return;
    }
    const int centre = (low + high) / 2;
    const int radius = v < centre ? centre - low : high - centre;
    if (radius == 0) {
      // The range ends at its centre on this side: nothing to divide by; the planet is as
      // good as the centre.
      points += 100 * 100;
      return;
    }
    const int d = std::abs(v - centre);
    const int64_t e = 100 - (static_cast<int64_t>(d) * 100) / radius;
    points += e * e;
    const int margin = 2 * d - radius;
    if (margin > 0) ideality = ideality * (2 * radius - margin) / (2 * radius);
  }
  void immune() { points += 10000; }

  int value() const {
    if (red > 0) return -static_cast<int>(red);
    const int64_t v = static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(points) / 3.0) + 0.9));
    return static_cast<int>(v * ideality / 10000);
  }
};

int gameHabValue(const model::RaceTable& races, const model::PlanetTable& planets, int race, int planet) {
  GameHab hab;
  auto axis = [&](Attr immuneFlag, Attr min, Attr max, Col col, int (*click)(double)) {
    if (isImmune(races, immuneFlag, race)) {
      hab.immune();
      return;
    }
    hab.axis(click(races.num(min, race)), click(races.num(max, race)), click(planets.num(planet, col)));
  };
  axis(Attr::GravImmune, Attr::MinGrav, Attr::MaxGrav, Col::Grav, gameGravityClick);
  axis(Attr::TempImmune, Attr::MinTemp, Attr::MaxTemp, Col::Temp, gameTemperatureClick);
  axis(Attr::RadImmune, Attr::MinRad, Attr::MaxRad, Col::Rad, gameRadiationClick);
  return hab.value();
}

}  // namespace

int gameGravityClick(double g) {
  if (!(g > kShownGravity.front())) return 0;  // NaN too
  if (g >= kShownGravity.back()) return 100;
  // The first click showing at least g; a value between two shown ones goes to the nearer.
  const auto at = std::lower_bound(kShownGravity.begin(), kShownGravity.end(), g);
  const int upper = static_cast<int>(at - kShownGravity.begin());
  if (*at == g) return upper;
  const int lower = upper - 1;
  // The lowest click of the lower shown value, should it be shown by several.
  int lowest = lower;
  while (lowest > 0 && kShownGravity[static_cast<size_t>(lowest) - 1] == kShownGravity[static_cast<size_t>(lower)])
    --lowest;
  return g - kShownGravity[static_cast<size_t>(lower)] <= *at - g ? lowest : upper;
}

double gameShownGravity(int click) { return kShownGravity[static_cast<size_t>(std::clamp(click, 0, 100))]; }

int gameTemperatureClick(double celsius) { return clampClick(std::floor((celsius + 200) / 4)); }

int gameRadiationClick(double mR) { return clampClick(std::floor(mR)); }

int calcHabValue(const model::RaceTable& races, const model::PlanetTable& planets, int race, int planet,
                 model::HabRule rule) {
  // An unreported environment reads as radiation 0.
  const double rad = planets.num(planet, Col::Rad);
  if (rad == 0) return -100;
  if (rule == model::HabRule::Game) return gameHabValue(races, planets, race, planet);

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

  if (penalty != 0) return -model::toInt32(penalty);

  // The distance from the ideal planet, then each poor axis cuts the value further, one
  // after the other on the rounded value.
  double v = roundHalfEven(std::sqrt(fg * fg + ft * ft + fr * fr) / std::sqrt(3.0) * 100);
  if (fg < 0.5) v = roundHalfEven((fg + 0.5) * v);
  if (ft < 0.5) v = roundHalfEven((ft + 0.5) * v);
  if (fr < 0.5) v = roundHalfEven((fr + 0.5) * v);
  return model::toInt32(v);
}

}  // namespace corvane::analysis

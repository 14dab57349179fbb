// Which foreign fleets threaten the user's planets: armed fleets of races neither the user's
// own nor counted as allied, heading for one of the user's planets or already within the
// threat distance of one.
#pragma once

#include <optional>
#include <vector>

#include "model/game.h"

namespace corvane::analysis {

// A fleet position or a planet in the game's own coordinates (the map file's and the fleet
// reports': light-years, both axes from 1000, y growing up the map).
struct GamePoint {
  double x = 0, y = 0;
};

// The planet at a row in the game's coordinates.
GamePoint planetPoint(const model::Game& game, int row);

// The planets of one race, found by position: a grid of buckets at least `within` ly wide,
// so the planets within that distance of a point are in the 3 x 3 buckets around it.
class NearbyPlanets {
 public:
  // The planets of `race` (its player number; none for 0) among the game's rows.
  NearbyPlanets(const model::Game& game, int race, double within);

  struct Nearest {
    int row = 0;          // the planet's row in the planet table
    double distance = 0;  // ly
  };
  // The race's planet nearest to the point, when one lies within the distance (the distance
  // itself counts as within); the lower row where two are as near.
  std::optional<Nearest> nearest(GamePoint p) const;

 private:
  struct Planet {
    GamePoint at;
    int row = 0;
  };
  double within_ = 0;
  double left_ = 0, bottom_ = 0, bucket_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<int> start_;  // bucket b holds planets_[start_[b] .. start_[b + 1])
  std::vector<Planet> planets_;
};

// A fleet of neither the user's race nor one the user counts as allied. An owner without a
// player number is taken by its race's name; a fleet whose owner cannot be told is not known
// to be a friend, so it is foreign.
bool isForeign(const model::Game& game, const model::Fleet& fleet);

// Whether a planet row is one of the user's planets.
bool isOwnPlanet(const model::Game& game, int row);

struct Threat {
  int fleet = 0;  // its index in game.fleets
  // The user's planet nearest to it within the threat distance; 0 when none is that near
  // (then it is heading for one).
  int nearestPlanet = 0;
  double distance = 0;         // ly to that planet
  bool headingForOwn = false;  // its destination is one of the user's planets
};

// The foreign armed fleets (with warships or bombers) whose destination is one of the
// user's planets or that lie within game.threatDistance ly of one, in the fleets' order.
// Nothing while the user's race is not known.
std::vector<Threat> findThreats(const model::Game& game);

}  // namespace corvane::analysis

/*
 * Checks which fleets findThreats reports against the user's planets, and which planet
 * NearbyPlanets gives as the nearest to a point. A small helper turns planets in game coordinates
 * into a Game whose table holds map positions, and another makes a fleet that is already in game
 * coordinates; the tests join the two, run the search and compare the results. Threats name a
 * fleet by its index in g.fleets, as the helper gives its fleets one and the same number. The last
 * test sets NearbyPlanets against a plain scan of the table, so both must agree on the distance
 * limit and on ties.
 */
#include "analysis/threats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace corvane::analysis {
using model::Cell;
using model::Col;
using model::Fleet;
using model::Game;
namespace {

constexpr int kMaxCoord = 3000;

// A game of the given planets, each at its game coordinates with its owner (0: none); the
// user is player 1.
struct PlacedPlanet {
  int x, y, owner;
};
Game gameOf(const std::vector<PlacedPlanet>& planets) {
  Game g;
  g.geometry.maxCoord = kMaxCoord;
  g.planetCount = static_cast<int>(planets.size());
  g.planets = model::PlanetTable(g.planetCount);
  for (int r = 1; r <= g.planetCount; ++r) {
    // Table rows count from 1 and the vector from 0; a planet's number is its row here.
    const PlacedPlanet& p = planets[static_cast<size_t>(r - 1)];
    g.planets.at(r, Col::PlanetNo) = Cell::fromInt16(static_cast<int16_t>(r));
    // The table holds map positions, the reverse of what planetPoint does: game point (1234, 2100)
    // is stored as (234, 900), and 234 + 1000 and 3000 - 900 bring it back.
    g.planets.at(r, Col::PosX) = Cell::fromInt32(p.x - 1000);
    g.planets.at(r, Col::PosY) = Cell::fromInt32(kMaxCoord - p.y);
    // An unowned planet has its owner cell left unset, not filled with 0.
    if (p.owner) g.planets.at(r, Col::OwnerNo) = Cell::fromInt16(static_cast<int16_t>(p.owner));
  }
  g.myRace = 1;
  return g;
}

// A warship count of 0 says there are none, nullopt that the count is not known. Unlike a planet's
// position, x and y are stored unshifted.
Fleet fleet(int owner, int x, int y, std::optional<int32_t> warships = 1) {
  Fleet f;
  f.ownerNo = static_cast<int16_t>(owner);
  f.number = 1;
  f.x = x;
  f.y = y;
  f.warship = warships;
  return f;
}

TEST(Threats, PlanetsAreTakenInTheGamesCoordinates) {
  const Game g = gameOf({{1234, 2100, 0}});
  const GamePoint p = planetPoint(g, 1);
  EXPECT_EQ(p.x, 1234);
  EXPECT_EQ(p.y, 2100);
}

// The user's planet 1 at (1500, 1500), a foreign race's planet 2 at (1900, 1500); the threat
// distance 100; player 4 is allied.
TEST(Threats, ForeignArmedFleetsNearOrHeadingForTheUsersPlanets) {
  struct Case {
    const char* what;
    Fleet f;
    bool threat;
    // Stays 0, as does the distance, when no planet of the user's is within the threat distance
    // and only the destination makes the threat.
    int nearest = 0;
    double distance = 0;
    bool heading = false;
  };
  auto heading = [](Fleet f, int planet) {
    f.destPlanetNo = planet;
    return f;
  };
  auto named = [](Fleet f, const char* owner) {
    f.owner = owner;
    return f;
  };
  auto bomber = [] {
    // No warships, so the bombers alone must make the fleet count as armed.
    Fleet f = fleet(2, 1500, 1450, 0);
    f.bomber = 2;
    return f;
  };
  auto unarmed = [] {
    // Known to have no warships, and placed in orbit so that distance cannot be what rules it out.
    Fleet f = fleet(2, 1500, 1500, 0);
    f.unarmed = 3;
    f.scout = 1;
    return f;
  };
  // The limit is inclusive: (1560, 1580) is 60 and 80 off, exactly 100 away, while (1600, 1501) is
  // about 100.005 away and out. From (2900, 100) planet 1 is about 1980 away, so there only the
  // destination can count.
  const Case cases[] = {
      {"a warship 50 ly away", fleet(2, 1550, 1500), true, 1, 50},
      {"in orbit", fleet(3, 1500, 1500), true, 1, 0},
      {"exactly at the distance", fleet(2, 1600, 1500), true, 1, 100},
      {"at the distance on a slant", fleet(2, 1560, 1580), true, 1, 100},
      {"just beyond it", fleet(2, 1600, 1501), false},
      {"an allied race's warship", fleet(4, 1510, 1500), false},
      {"the user's own warship", fleet(1, 1500, 1500), false},
      {"an unarmed fleet in orbit", unarmed(), false},
      {"ship kinds unknown: not known to be armed", fleet(2, 1500, 1500, std::nullopt), false},
      {"bombers are armed", bomber(), true, 1, 50},
      {"an owner not told is no friend", fleet(0, 1500, 1520), true, 1, 20},
      {"an owner known by name only: the user's race", named(fleet(0, 1500, 1520), "Humanoids"), false},
      {"an owner known by name only: an ally", named(fleet(0, 1500, 1520), "Allies"), false},
      {"an owner known by name only: a foe", named(fleet(0, 1500, 1520), "Raiders"), true, 1, 20},
      {"a name no race of the game has", named(fleet(0, 1500, 1520), "Strangers"), true, 1, 20},
      {"heading for the user's planet from far away", heading(fleet(2, 2900, 100), 1), true, 0, 0, true},
      {"heading for the user's planet from near", heading(fleet(2, 1500, 1530), 1), true, 1, 30, true},
      {"heading for another race's planet from far away", heading(fleet(2, 2900, 100), 2), false},
      {"near another race's planet only", fleet(2, 1900, 1520), false},
      {"a destination not of the map", heading(fleet(2, 2900, 100), 7), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The threat distance is not set here, so the expected results rest on the Game's default of
    // 100.
    Game g = gameOf({{1500, 1500, 1}, {1900, 1500, 3}});
    g.allied[4] = true;
    for (auto [player, name] : {std::pair{1, "Humanoids"}, {2, "Raiders"}, {4, "Allies"}})
      g.races.at(model::Attr::RaceName, player) = Cell::fromText(name);
    // A threat must therefore carry index 1; its fleet number is 1 too, but so is that of the
    // user's fleet at index 0.
    g.fleets = {fleet(1, 100, 100), c.f};  // the first one the user's, far from anything
    const std::vector<Threat> threats = findThreats(g);
    // Ends the test on a mismatch, since threats[0] below needs an element.
    ASSERT_EQ(threats.size(), c.threat ? 1u : 0u);
    if (!c.threat) continue;
    EXPECT_EQ(threats[0].fleet, 1);
    EXPECT_EQ(threats[0].nearestPlanet, c.nearest);
    EXPECT_DOUBLE_EQ(threats[0].distance, c.distance);
    EXPECT_EQ(threats[0].headingForOwn, c.heading);
  }
}

TEST(Threats, TheThreatDistanceAndTheUsersRaceDecide) {
  Game g = gameOf({{1500, 1500, 1}});
  // These are 0, 1 and 200 away from the planet, so each distance set below picks a different set
  // of indices.
  g.fleets = {fleet(2, 1500, 1500), fleet(2, 1501, 1500), fleet(2, 1700, 1500)};
  // Captures g by reference, so each call sees the settings changed just before it.
  auto threatened = [&] {
    std::vector<int> out;
    for (const Threat& t : findThreats(g)) out.push_back(t.fleet);
    return out;
  };
  g.threatDistance = 0;
  EXPECT_EQ(threatened(), (std::vector<int>{0}));
  g.threatDistance = 200;
  EXPECT_EQ(threatened(), (std::vector<int>{0, 1, 2}));
  // Below zero even the fleet in orbit, at distance 0, is out.
  g.threatDistance = -5;
  EXPECT_EQ(threatened(), std::vector<int>{});
  // Until the user's race is known no planet is the user's, and nothing threatens.
  g.threatDistance = 100;
  g.myRace = 0;
  EXPECT_EQ(threatened(), std::vector<int>{});
}

// The buckets find what a look at every planet finds, for distances from none to wider than
// the universe: the nearest planet within the distance, the lower row on a tie.
TEST(Threats, TheNearestPlanetAsAScanOfEveryPlanetFindsIt) {
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> coordinate(1000, kMaxCoord);
  std::vector<PlacedPlanet> planets;
  for (int i = 0; i < 300; ++i) planets.push_back({coordinate(random), coordinate(random), 1 + i % 3});
  planets.push_back(planets[3]);  // two of the user's planets at one point
  const Game g = gameOf(planets);
  for (double within : {0.0, 1.0, 7.5, 100.0, 250.0, 5000.0}) {
    SCOPED_TRACE(within);
    const NearbyPlanets near(g, 1, within);
    // Coordinates from 1000 to 3000 become 900 to 3300, past the edges on both sides.
    for (int i = 0; i < 2000; ++i) {
      // Some points beyond the universe's edges too.
      const GamePoint p{coordinate(random) * 1.2 - 300.0, coordinate(random) * 1.2 - 300.0};
      std::optional<NearbyPlanets::Nearest> expected;
      for (int r = 1; r <= g.planetCount; ++r) {
        if (planets[static_cast<size_t>(r - 1)].owner != 1) continue;
        const GamePoint q = planetPoint(g, r);
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        // The strict comparison keeps the earlier row when two planets are equally far, which is
        // the tie rule the search must follow.
        if (d <= within && (!expected || d < expected->distance)) expected = NearbyPlanets::Nearest{r, d};
      }
      const std::optional<NearbyPlanets::Nearest> found = near.nearest(p);
      ASSERT_EQ(found.has_value(), expected.has_value()) << p.x << "," << p.y;
      if (!found) continue;
      EXPECT_EQ(found->row, expected->row) << p.x << "," << p.y;
      EXPECT_NEAR(found->distance, expected->distance, 1e-9);
    }
    // The twin planets: the lower row.
    const GamePoint twin{static_cast<double>(planets[3].x), static_cast<double>(planets[3].y)};
    // A sure hit even for a distance of 0, which the random points seldom give. planets[3] has
    // owner 1 + 3 % 3 = 1 and is row 4; its copy is row 301.
    ASSERT_TRUE(near.nearest(twin));
    EXPECT_EQ(near.nearest(twin)->row, 4);
  }
}

}  // namespace
}  // namespace corvane::analysis

/*
 * Checks which fleets a canvas point picks out and how they are described in the hover labels and
 * the details table. Hits are passed on as indexes into the game's fleet table, so the text
 * functions depend on that table staying unchanged in between. For hovering, the planet readout
 * comes first, because its row decides how fleets are looked up and whether their text is appended
 * or replaces the deep space label.
 */
#include "interaction/fleet_details.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/hit_test.h"
#include "support/map_fixture.h"

namespace corvane::interaction {
namespace {

using corvane::testing::MapFixture;
using model::Fleet;

// Builds a fleet with a known owner; passing nullopt for ships means the count is unknown, which
// is not the same as 0.
Fleet fleet(std::string name, int32_t x, int32_t y, std::optional<int32_t> ships = 1) {
  Fleet f;
  f.ownerNo = 2;
  f.owner = "Hulk";
  f.name = std::move(name);
  f.x = x;
  f.y = y;
  f.ships = ships;
  return f;
}

// A 1000 ly universe at full view (DrawScale 10): map (1050, 1950) is canvas (500, 500).
TEST(FleetHit, TheNearestPositionWithinTheSquareAndEveryFleetStackedThere) {
  // On the canvas A and C share (500, 500), B is at (520, 500) and D at (700, 500). The nearest
  // position is chosen first, then every fleet exactly there is returned. At x 509 the pair is 9
  // units away and B 11; at 511 this is reversed.
  MapFixture f(1, 2000);
  f.game.fleets = {fleet("A #1", 1050, 1950), fleet("B #2", 1052, 1950), fleet("C #3", 1050, 1950),
                   fleet("D #4", 1070, 1950)};
  const double tol = 40;  // canvas units
  struct Case {
    double x, y;
    std::vector<size_t> fleets;
  };
  const std::vector<Case> cases = {
      {500, 500, {0, 2}},  // the stacked pair, in table order
      {509, 500, {0, 2}},  // nearer them than the fleet 20 units on
      {511, 500, {1}},    {540, 500, {1}},
      {540, 540, {1}},    {541, 500, {1}},  // beyond the pair's square, still in the next one's
      {661, 500, {3}},    {700, 540, {3}},  // the square's edge counts
      {500, 541, {}},     {741, 500, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(fleetsAt(f.game, f.view, c.x, c.y, tol), c.fleets) << c.x << "," << c.y;
}

// A planet row overrides the distance search. Away #1 lies exactly under the click at (580, 500),
// yet row 1 returns Home #2, which shares the planet's position. Row 0 means no planet, so the
// nearest fleet is taken.
TEST(FleetHit, APlanetHitListsTheFleetsAtItsPositionWhereverTheClickFell) {
  MapFixture f(1, 2000);
  f.place(1, 50, 50);  // map (1050, 1950)
  f.game.fleets = {fleet("Away #1", 1058, 1950), fleet("Home #2", 1050, 1950)};
  // 8 ly off the planet: still the planet's square, and its own fleet, not the nearer one.
  EXPECT_EQ(fleetsPointedAt(f.game, f.view, 580, 500, 40, 1), std::vector<size_t>{1});
  EXPECT_EQ(fleetsPointedAt(f.game, f.view, 580, 500, 40, 0), std::vector<size_t>{0});
}

// The result is in canvas units. A canvas 1002 wide has 10 units to a pixel and one 10020 wide has
// 1, so the tolerance grows as the canvas shrinks.
TEST(FleetHit, TheToleranceIsAFewPixelsWhateverTheCanvasSize) {
  EXPECT_DOUBLE_EQ(fleetHitTolerance(1002), kFleetHitPixels * 10.0);
  EXPECT_DOUBLE_EQ(fleetHitTolerance(10020), kFleetHitPixels * 1.0);
  EXPECT_DOUBLE_EQ(fleetHitTolerance(0), kFleetHitPixels * 1.0);  // no canvas yet: no division by zero
}

// In deep space the first fleet is named and the others are counted as "+1 more". At a planet the
// fleets are added after its name and the tooltip remains the planet's.
TEST(FleetHover, FleetsFollowAPlanetAndTakeThePlaceOfDeepSpace) {
  MapFixture f(1, 2000);
  f.place(1, 50, 50);
  Fleet unnamed = fleet("Ghost #9", 1200, 1900, std::nullopt);
  unnamed.owner = "";
  unnamed.ownerNo = 0;
  f.game.fleets = {fleet("Raider #3", 1100, 1900, 5), fleet("Scout #1", 1100, 1900), unnamed,
                   fleet("Home #2", 1050, 1950, 12)};
  struct Case {
    const char* what;
    double x, y;
    std::string planet, tooltip;
  };
  const std::vector<Case> cases = {
      {"stacked in deep space", 1000, 1000, " Raider #3 (Hulk, 5 ships) +1 more",
       "Click for more details on Raider #3"},
      {"no owner, no count", 2000, 1000, " Ghost #9 (owner unknown, ships unknown)",
       "Click for more details on Ghost #9"},
      {"at a planet", 500, 500, " P1   Fleets: Home #2 (Hulk, 12 ships)", "Click for more details on P1"},
      {"nothing", 3000, 3000, " Deep Space", ""},
  };
  for (const Case& c : cases) {
    HoverReadout r = hoverReadout(f.game, f.view, c.x, c.y);
    addFleets(r, f.game, fleetsPointedAt(f.game, f.view, c.x, c.y, 40, r.row));
    EXPECT_EQ(r.planet, c.planet) << c.what;
    EXPECT_EQ(r.tooltip, c.tooltip) << c.what;
  }
  // While the zoom is armed the labels keep their texts, fleets or not.
  f.view.zoomState = map::ZoomState::Armed;
  HoverReadout armed = hoverReadout(f.game, f.view, 1000, 1000);
  // Fleets are found here, so it is the empty labels of the armed readout that keep their text
  // from being added.
  addFleets(armed, f.game, fleetsAt(f.game, f.view, 1000, 1000, 40));
  EXPECT_FALSE(armed.planet);
  EXPECT_FALSE(armed.tooltip);
}

// Rows follow the order of the given indexes, not the table. An owner without a name is shown by
// number. Cargo that is known is listed even at 0, as with Bora, while unknown cargo is left out.
TEST(FleetRows, TellNameOwnerShipsDestinationEtaAndCargo) {
  model::Game g;
  Fleet loaded = fleet("Freighter #4", 1000, 1000, 2);
  loaded.destination = "Alpha";
  loaded.eta = 3;
  loaded.iron = 10;
  loaded.bora = 0;
  loaded.germ = 5;
  loaded.colonists = 200;
  Fleet seen = fleet("Stranger #8", 1000, 1000, std::nullopt);
  seen.owner = "";
  seen.ownerNo = 7;
  seen.germ = 40;
  g.fleets = {loaded, seen};
  EXPECT_EQ(
      fleetRows(g, {1, 0}),
      (std::vector<FleetRow>{{"Stranger #8", "Player 7", "", "-", "", "Germ 40"},
                             {"Freighter #4", "Hulk", "2", "Alpha", "3 y", "Iron 10, Bora 0, Germ 5, Col 200"}}));
  EXPECT_EQ(fleetsLine(g, {}), "");
  EXPECT_EQ(fleetsLine(g, {0}), "Freighter #4 (Hulk, 2 ships)");
}

}  // namespace
}  // namespace corvane::interaction

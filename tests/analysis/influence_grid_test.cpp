#include "analysis/influence_grid.h"
#include "analysis/influence_grid_detail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gamegen/random_game.h"
#include "model/map_file.h"
#include "model/numbers.h"
#include "support/fixtures.h"

namespace corvane::analysis {
using model::Attr;
using model::Cell;
using model::Col;
using model::Game;
using model::InfluenceGrid;
namespace {

// A planet as the grid reads it: stored position, SOI and owner number (a cell, so that an
// unknown owner can be left Empty).
struct Planet {
  double x = 0, y = 0, soi = 0;
  Cell owner;
};

Cell player(int p) { return Cell::fromInt16(static_cast<int16_t>(p)); }

// A universe 1200 ly wide (MaxCoord 2200): 1.846 ly per cell, cell (0, 0) at point (0, 0).
Game gameOf(int soi, const std::vector<Planet>& planets, int32_t extent = 2100) {
  Game game;
  game.geometry = model::geometryForExtent(extent);
  game.soiSetting = static_cast<int16_t>(soi);
  game.planetCount = static_cast<int32_t>(planets.size());
  game.planets = model::PlanetTable(game.planetCount);
  for (size_t k = 0; k < planets.size(); ++k) {
    const int row = static_cast<int>(k) + 1;
    game.planets.at(row, Col::PosX) = Cell::fromDouble(planets[k].x);
    game.planets.at(row, Col::PosY) = Cell::fromDouble(planets[k].y);
    game.planets.at(row, Col::SOI) = Cell::fromDouble(planets[k].soi);
    game.planets.at(row, Col::OwnerNo) = planets[k].owner;
  }
  return game;
}

struct Builder {
  std::string name;
  std::function<void(Game&, const GridProgress&)> run;
};

std::vector<Builder> allBuilders() {
  std::vector<Builder> b = {
      {"reference", [](Game& g, const GridProgress& p) { buildInfluenceGridReference(g, p); }}};
  for (int threads : {1, 2, 3, 7})
    b.push_back({"fast on " + std::to_string(threads) + " threads",
                 [threads](Game& g, const GridProgress& p) { detail::buildInfluenceGridOn(g, p, threads); }});
  return b;
}

// Territory of races 0..16 as the race table holds it (Empty cells stay Empty).
std::vector<Cell> territory(const Game& game) {
  std::vector<Cell> t;
  for (int r = 0; r <= model::kMaxPlayers; ++r) t.push_back(game.races.at(Attr::Territory, r));
  return t;
}

std::vector<std::pair<int, int>> progressOf(const Builder& b, Game& game) {
  std::vector<std::pair<int, int>> seen;
  b.run(game, [&](int value, int maximum) { seen.emplace_back(value, maximum); });
  return seen;
}

// The progress of a 650-cell grid: 0 at the start, every tenth column, then 651.
std::vector<std::pair<int, int>> expectedProgress() {
  std::vector<std::pair<int, int>> p = {{0, 651}};
  for (int i = 0; i <= 650; i += 10) p.emplace_back(i, 651);
  p.emplace_back(651, 651);
  return p;
}

// ---------------------------------------------------------------------------------------
// The working list

TEST(InfluenceSources, RadiatingPlanetsInRowOrderRounded) {
  Game game = gameOf(100, {
                              {10.5, 20, 30, player(2)},         // 10.5 rounds to the even 10
                              {5, 6, 0, player(1)},              // SOI 0 radiates nothing
                              {11.5, 7.5, 13.5, player(16)},     // 12, 8, 14 (halves to even)
                              {1, 2, 40, Cell()},                // owner never tied to a player
                              {1, 2, 40, player(17)},            // no such player
                              {3, 4, 0.4, Cell::fromText("3")},  // radiates, with E rounded to 0
                          });
  const std::vector<InfluenceSource> expected = {{10, 20, 30, 2}, {12, 8, 14, 16}, {3, 4, 0, 3}};
  EXPECT_EQ(influenceSources(game), expected);
}

TEST(InfluenceSources, NothingRadiatesBelowSoiSettingOne) {
  // The far zone divides by the setting; a setting the dialog never allows radiates nothing.
  Game game = gameOf(0, {{100, 100, 50, player(1)}});
  EXPECT_TRUE(influenceSources(game).empty());
  for (const Builder& b : allBuilders()) {
    Game g = game;
    b.run(g, {});
    EXPECT_EQ(*g.grid, InfluenceGrid(650)) << b.name;
    EXPECT_TRUE(g.races.at(Attr::Territory, 0).isEmpty()) << b.name;
  }
}

// ---------------------------------------------------------------------------------------
// Worked examples: each builder must give the same cells.

// The strength one planet of player 1 gives cell (0, 0), placed at (x, y) from it.
TEST(InfluenceGrid, ContributionByDistance) {
  struct Case {
    const char* what;
    int soi;
    Planet planet;
    int owner, strength;
  };
  const std::vector<Case> cases = {
      {"on the cell point: S x E, capped at 100", 100, {0, 0, 50, player(1)}, 1, 100},
      {"D = 3: floor(100 / 3)", 100, {0, 3, 1, player(1)}, 1, 33},
      {"D = 7: floor(300 / 7) = 42, not rounded to 43", 100, {0, 7, 3, player(1)}, 1, 42},
      {"D = 100 = S: exactly E", 100, {0, 100, 50, player(1)}, 1, 50},
      {"D = 101: round(50 x 0.98) = 49", 100, {0, 101, 50, player(1)}, 1, 49},
      {"D = 125 (C = 12^2 + 124^2 + 1): round(50 x 0.02) = 1", 100, {12, 124, 50, player(1)}, 1, 1},
      {"C just beyond R^2: out of reach", 100, {0, 125, 50, player(1)}, 0, 0},
      {"S = 50, D = 51: round(20 x (52 - 2) / 50) = 20", 50, {0, 51, 20, player(1)}, 1, 20},
      {"S = 500, D = 1: capped", 500, {0, 0, 500, player(1)}, 1, 100},
      {"S = 500, D = 520: round(100 x 0.204) = 20", 500, {0, 520, 100, player(1)}, 1, 20},
  };
  for (const Builder& b : allBuilders()) {
    for (const Case& c : cases) {
      Game game = gameOf(c.soi, {c.planet});
      b.run(game, {});
      EXPECT_EQ(game.grid->owner(0, 0), c.owner) << b.name << ": " << c.what;
      EXPECT_EQ(game.grid->strength(0, 0), c.strength) << b.name << ": " << c.what;
    }
  }
}

// The far zone rounds the new total, so a tie (0.98 x 25 = 24.5 exactly) goes to the even
// total: the order in which a cell meets its planets shows in the result.
TEST(InfluenceGrid, FarZoneRoundsTheRunningTotalInListOrder) {
  const Planet nearOne = {0, 60, 1, player(1)};   // floor(100 / 60) = 1
  const Planet farTie = {0, 101, 25, player(1)};  // 24.5 before rounding
  struct Case {
    const char* what;
    std::vector<Planet> planets;
    int strength;
  };
  const std::vector<Case> cases = {
      {"the tie alone rounds to the even 24", {farTie}, 24},
      {"1 first: round(25.5) = 26", {nearOne, farTie}, 26},
      {"tie first: 24, then + 1", {farTie, nearOne}, 25},
  };
  for (const Builder& b : allBuilders()) {
    for (const Case& c : cases) {
      Game game = gameOf(100, c.planets);
      b.run(game, {});
      EXPECT_EQ(game.grid->strength(0, 0), c.strength) << b.name << ": " << c.what;
    }
  }
}

TEST(InfluenceGrid, TiesGoToTheLowerPlayerNumber) {
  // Player 3 comes first in the list, but equal totals everywhere leave every cell to 2.
  Game game = gameOf(100, {{600, 600, 80, player(3)}, {600, 600, 80, player(2)}});
  for (const Builder& b : allBuilders()) {
    Game g = game;
    b.run(g, {});
    EXPECT_EQ(g.grid->owner(325, 325), 2) << b.name;
    EXPECT_GT(g.races.num(Attr::Territory, 2), 0) << b.name;
    EXPECT_TRUE(g.races.at(Attr::Territory, 3).isEmpty()) << b.name;
  }
}

TEST(InfluenceGrid, TotalsAboveTheCapTie) {
  // On the planets' point player 5 has 10 x 250000 and player 4 has 500 x 70 = 35000: both
  // count as 32767, so the lower player number holds the cell. Further out player 5 wins.
  std::vector<Planet> planets(10, Planet{600, 600, 500, player(5)});
  planets.push_back({600, 600, 70, player(4)});
  Game game = gameOf(500, planets);
  const int i = 325;  // round(325 x 1200 / 650) = 600
  for (const Builder& b : allBuilders()) {
    Game g = game;
    b.run(g, {});
    EXPECT_EQ(g.grid->owner(i, i), 4) << b.name;
    EXPECT_EQ(g.grid->strength(i, i), 100) << b.name;
    EXPECT_EQ(g.grid->owner(i + 1, i), 5) << b.name;
  }
}

TEST(InfluenceGrid, CellReachedOnlyByContributionsRoundingToZeroCountsForNobody) {
  // A planet just off the map's left edge, E = 5, S = 50: column 0 is 74..75 ly away, where
  // it adds round(5 x 0.08) = 0 or round(5 x 0.04) = 0. The rows whose point lies within
  // 12 ly of its own (points 0, 2, 4, 6, 7, 9, 11) are reached: seven cells, held by nobody.
  Game game = gameOf(50, {{-74, 0, 5, player(1)}});
  for (const Builder& b : allBuilders()) {
    Game g = game;
    b.run(g, {});
    EXPECT_EQ(*g.grid, InfluenceGrid(650)) << b.name;
    EXPECT_EQ(g.races.at(Attr::Territory, 0), Cell::fromDouble(7)) << b.name;
    EXPECT_TRUE(g.races.at(Attr::Territory, 1).isEmpty()) << b.name;
  }
}

TEST(InfluenceGrid, CellsOutOfReachAreNotCounted) {
  // E = S: even the weakest far contribution is round(100 x 0.02) = 2, so every reached cell
  // is held by player 1 and no cell counts for race 0.
  const int x = 400, y = 700;
  Game game = gameOf(100, {{double(x), double(y), 100, player(1)}});
  const double p = game.geometry.lyPerCell;
  int reached = 0;
  for (int i = 0; i <= 650; ++i)
    for (int j = 0; j <= 650; ++j) {
      const double dx = x - model::roundHalfEven(i * p), dy = y - model::roundHalfEven(j * p);
      if (dx * dx + dy * dy + 1 <= 125 * 125) ++reached;
    }
  for (const Builder& b : allBuilders()) {
    Game g = game;
    g.races.at(Attr::Territory, 1) = Cell::fromInt32(1000);  // added to, not replaced
    b.run(g, {});
    EXPECT_EQ(g.races.at(Attr::Territory, 1), Cell::fromDouble(1000 + reached)) << b.name;
    EXPECT_TRUE(g.races.at(Attr::Territory, 0).isEmpty()) << b.name;
    EXPECT_EQ(g.grid->owner(650, 650), 0) << b.name;
  }
}

TEST(InfluenceGrid, NoRadiatingPlanetLeavesAllZeroAndStillReportsProgress) {
  struct Case {
    const char* what;
    std::vector<Planet> planets;
  };
  const std::vector<Case> cases = {
      {"no planets", {}},
      {"SOI 0", {{100, 100, 0, player(1)}}},
      {"populated, owner unknown", {{100, 100, 60, Cell()}, {200, 200, 60, player(0)}}},
      {"populated, owner not a player", {{100, 100, 60, player(17)}, {200, 200, 60, player(-1)}}},
  };
  for (const Builder& b : allBuilders()) {
    for (const Case& c : cases) {
      Game game = gameOf(100, c.planets);
      game.grid = InfluenceGrid(3);  // a previous game's grid is replaced
      EXPECT_EQ(progressOf(b, game), expectedProgress()) << b.name << ": " << c.what;
      EXPECT_EQ(*game.grid, InfluenceGrid(650)) << b.name << ": " << c.what;
      EXPECT_EQ(territory(game), territory(Game())) << b.name << ": " << c.what;
    }
  }
}

TEST(InfluenceGrid, ProgressRunsFromZeroToGridCellsPlusOne) {
  Game game = gameOf(200, {{300, 300, 150, player(1)}, {900, 800, 120, player(2)}});
  for (const Builder& b : allBuilders()) {
    Game g = game;
    EXPECT_EQ(progressOf(b, g), expectedProgress()) << b.name;
  }
}

TEST(InfluenceGrid, FailingProgressCallbackEndsTheRunCleanly) {
  Game game = gameOf(300, {{300, 300, 150, player(1)}});
  for (const Builder& b : allBuilders()) {
    Game g = game;
    auto stopAt100 = [](int value, int) {
      if (value == 100) throw std::runtime_error("cancelled");
    };
    EXPECT_THROW(b.run(g, stopAt100), std::runtime_error) << b.name;
    EXPECT_FALSE(g.grid.has_value()) << b.name;
    EXPECT_TRUE(g.races.at(Attr::Territory, 1).isEmpty()) << b.name;
  }
}

// ---------------------------------------------------------------------------------------
// The fast grid against the reference on random games.

// Every thread count, with the inner loops this processor chooses (AVX2 where it has them)
// and with the portable ones.
void expectSameAsReference(const Game& game, const std::string& what) {
  Game ref = game;
  buildInfluenceGridReference(ref, {});
  using detail::GridKernel;
  for (GridKernel kernel : {GridKernel::Automatic, GridKernel::Portable})
    for (int threads : {1, 2, 3, 7}) {
      const std::string how = what + ", " + std::to_string(threads) + " threads" +
                              (kernel == GridKernel::Portable ? ", portable loops" : "");
      Game fast = game;
      detail::buildInfluenceGridOn(fast, {}, threads, kernel);
      ASSERT_TRUE(fast.grid.has_value());
      int differing = 0;
      for (int i = 0; i <= ref.grid->cells() && differing < 5; ++i)
        for (int j = 0; j <= ref.grid->cells() && differing < 5; ++j)
          if (fast.grid->owner(i, j) != ref.grid->owner(i, j) ||
              fast.grid->strength(i, j) != ref.grid->strength(i, j)) {
            ++differing;
            ADD_FAILURE() << how << ": cell (" << i << ", " << j << ") is " << fast.grid->owner(i, j) << "/"
                          << fast.grid->strength(i, j) << ", reference " << ref.grid->owner(i, j) << "/"
                          << ref.grid->strength(i, j);
          }
      EXPECT_EQ(*fast.grid, *ref.grid) << how;
      EXPECT_EQ(territory(fast), territory(ref)) << how;
    }
}

// The count chosen by the work, at most 15 threads or as CORVANE_THREADS forces it, gives the
// reference's grid as well.
void expectAutomaticCountSameAsReference(const Game& game, const std::string& what) {
  Game ref = game;
  buildInfluenceGridReference(ref, {});
  for (const char* forced : {"", "4", "15"}) {
    if (*forced)
      setenv("CORVANE_THREADS", forced, 1);
    else
      unsetenv("CORVANE_THREADS");
    for (int threads : {0, 15}) {
      Game fast = game;
      buildInfluenceGrid(fast, {}, threads);
      ASSERT_TRUE(fast.grid.has_value());
      EXPECT_EQ(*fast.grid, *ref.grid) << what << ", CORVANE_THREADS=" << forced << ", threads " << threads;
      EXPECT_EQ(territory(fast), territory(ref)) << what << ", CORVANE_THREADS=" << forced;
    }
  }
  unsetenv("CORVANE_THREADS");
}

// A small crowded universe: random planets, some of them stacked on one point for one race,
// some shared by two races (ties), some on the map's edges and a few off it.
Game crowdedGame(uint64_t seed, int lowestSoi = 50, int highestSoi = 500) {
  gamegen::Rng rng(seed);
  const int32_t extent = static_cast<int32_t>(rng.between(1100, 1700));
  const int planets = static_cast<int>(rng.between(40, 120));
  Game game = gamegen::randomUniverse(planets, extent, seed);
  gamegen::Settlement how;
  how.soiSetting = static_cast<int16_t>(rng.between(lowestSoi, highestSoi));
  how.players = static_cast<int>(rng.between(2, 16));
  how.ownedShare = 0.9;
  how.seed = seed;
  gamegen::settle(game, how);
  model::PlanetTable& t = game.planets;
  const int32_t far = static_cast<int32_t>(model::roundHalfEven(650 * game.geometry.lyPerCell));
  for (int row = 1; row <= planets; ++row) {
    switch (rng.between(0, 9)) {
      case 0:  // stacked on the previous planet, same owner
        if (row > 1) {
          t.at(row, Col::PosX) = t.at(row - 1, Col::PosX);
          t.at(row, Col::PosY) = t.at(row - 1, Col::PosY);
          t.at(row, Col::OwnerNo) = t.at(row - 1, Col::OwnerNo);
        }
        break;
      case 1:  // a copy of the previous planet for another race: equal totals
        if (row > 1) {
          t.at(row, Col::PosX) = t.at(row - 1, Col::PosX);
          t.at(row, Col::PosY) = t.at(row - 1, Col::PosY);
          t.at(row, Col::SOI) = t.at(row - 1, Col::SOI);
          t.at(row, Col::OwnerNo) = player(static_cast<int>(rng.between(1, 16)));
        }
        break;
      case 2:  // on an edge or a corner of the grid
        t.at(row, Col::PosX) = Cell::fromInt32(rng.between(0, 1) ? 0 : far);
        if (rng.between(0, 1)) t.at(row, Col::PosY) = Cell::fromInt32(rng.between(0, 1) ? far : 0);
        break;
      case 3:  // off the map
        t.at(row, Col::PosX) = Cell::fromInt32(static_cast<int32_t>(rng.between(-530, 0)));
        t.at(row, Col::PosY) = Cell::fromInt32(static_cast<int32_t>(rng.between(far, far + 530)));
        break;
      case 4:  // an SOI that is not a whole number, or one rounding to 0
        t.at(row, Col::SOI) = Cell::fromDouble(rng.between(0, 1) ? 0.25 : rng.between(1, 999) / 2.0);
        break;
      case 5:  // populated but never tied to a player
        if (rng.between(0, 3) == 0) t.at(row, Col::OwnerNo) = Cell();
        break;
      default: break;
    }
  }
  return game;
}

TEST(InfluenceGridFast, SameAsReferenceOnCrowdedRandomGames) {
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    const Game game = crowdedGame(seed);
    expectSameAsReference(game, "seed " + std::to_string(seed) + ", SOI " + std::to_string(game.soiSetting));
  }
}

TEST(InfluenceGridFast, SameAsReferenceOnCrowdedGamesWithSmallSettings) {
  // Below 50 (never offered, but computed the same) the far zone starts above E.
  for (uint64_t seed = 100; seed <= 111; ++seed) {
    const Game game = crowdedGame(seed, 1, 49);
    expectSameAsReference(game, "seed " + std::to_string(seed) + ", SOI " + std::to_string(game.soiSetting));
  }
}

TEST(InfluenceGridFast, SameAsReferenceWhenOneRaceStacksManyPlanets) {
  // Forty planets of one race within a few light-years, a rival on top of them: long runs of
  // far-zone roundings on the same accumulators, and totals far above the cap.
  gamegen::Rng rng(7);
  std::vector<Planet> planets;
  for (int k = 0; k < 40; ++k)
    planets.push_back({double(rng.between(290, 310)), double(rng.between(290, 310)), double(rng.between(1, 100)),
                       player(k % 7 == 0 ? 9 : 3)});
  // Below 50 (never offered, but computed the same) the far zone starts above E.
  for (int soi : {50, 137, 250, 12, 30})
    expectSameAsReference(gameOf(soi, planets, 1600), "SOI " + std::to_string(soi));
}

TEST(InfluenceGridFast, SameAsReferenceForSettingsTheDialogNeverGives) {
  const std::vector<Planet> planets = {
      {300, 300, 40, player(1)}, {700, 500, 900, player(2)}, {-5, 9, 3, player(3)}};
  for (int soi : {1, 2, 24, 2500}) expectSameAsReference(gameOf(soi, planets, 1800), "SOI " + std::to_string(soi));
  // The vector loops reach as far as 1023 light-years (SOI 998) and take the near zone's
  // quotients from a table where S * E reaches 2^24. Two strong rivals far apart: midway,
  // their totals are close and below the cap, so every contribution counts.
  struct Rivals {
    int soi;
    double apart, soi1, soi2;
  };
  for (const Rivals& r : {Rivals{700, 1340, 30000, 29990}, Rivals{998, 1100, 17000, 16990},
                          Rivals{999, 1100, 17000, 16990}, Rivals{998, 1100, 1700, 1699}}) {
    const std::vector<Planet> rivals = {{200, 900, r.soi1, player(1)}, {200 + r.apart, 905, r.soi2, player(2)}};
    expectSameAsReference(gameOf(r.soi, rivals, 1800),
                          "SOI " + std::to_string(r.soi) + ", E " + std::to_string(r.soi1));
  }
}

TEST(InfluenceGridFast, SameAsReferenceOnTheLargeUniverse) {
  Game game = gamegen::gameFromMap(testing::repoPath("tests/data/maps/huge-packed-00001.map"));
  gamegen::Settlement how;
  how.soiSetting = 500;
  how.seed = 2026;
  gamegen::settle(game, how);
  expectSameAsReference(game, "huge universe, SOI 500");
  expectAutomaticCountSameAsReference(game, "huge universe, SOI 500");
}

TEST(InfluenceGridFast, AutomaticThreadCountSameAsReferenceOnCrowdedGames) {
  for (uint64_t seed = 200; seed <= 203; ++seed) {
    const Game game = crowdedGame(seed);
    expectAutomaticCountSameAsReference(game, "seed " + std::to_string(seed));
  }
}

}  // namespace
}  // namespace corvane::analysis

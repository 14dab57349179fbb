/*
 * Runs the planet scoring and the per-race totalling on small hand-built games and compares the
 * resulting table cells with worked figures. Planet and race tables are filled first, one
 * calculation runs over them in place, and the same tables are then read back. Race totals depend
 * on a planet's owner text matching a race name, and in Advanced mode they also yield estimated
 * habitat ranges. Those ranges are what the habitability value reads, so the last test has to
 * total the races before asking for it. Several tests plant values from an earlier load to show
 * that they are overwritten rather than added to.
 */
#include "analysis/scores.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/habitability.h"

namespace corvane::analysis {
using model::Attr;
using model::Cell;
using model::Col;
using model::DataMode;
using model::Game;
using model::lrt;
namespace {

// A cell as a report line would deliver it: nothing, or a text.
using Text = std::optional<std::string>;
// Stands for a field that no report delivered, which differs from a field delivered as the text
// "".
const Text kEmpty = std::nullopt;

// With no text the cell is not touched and keeps what the fresh table holds; with "" a text cell
// is stored. Tests use both to reach the two kinds of blank separately.
void put(model::PlanetTable& t, int row, Col c, const Text& v) {
  if (v) t.at(row, c) = Cell::fromText(*v);
}

TEST(CalcPlanetScores, PopulationStarbaseAndResourcePoints) {
  struct Case {
    const char* what;
    Cell population;
    Text starbase;
    Text resources;
    // Written as a sum in the cases, in the order population points, starbase points, resource
    // points, so a failing part can be recognised.
    int score;
  };
  // Population earns one point per 100000 colonists and resources one per 30, each rounded half to
  // even: 45 / 30 = 1.5 gives 2, and 75 / 30 = 2.5 also gives 2. When resources are zero, negative
  // or Empty, the points come from the population instead; 600000 colonists then earn 40, as many
  // as 1200 resources would.
  const std::vector<Case> cases = {
      // Resources "30" give one resource point, so the population points show alone.
      {"140000 colonists give 1 point", Cell::fromText("140000"), "None", "30", 1 + 1},
      {"1.5 rounds to the even 2", Cell::fromText("150000"), "None", "30", 2 + 1},
      {"2.5 rounds to the even 2", Cell::fromText("250000"), "None", "30", 2 + 1},
      {"3.5 rounds to 4", Cell::fromInt32(350000), "None", "30", 4 + 1},
      {"population points stop at 6", Cell::fromText("2000000"), "None", "30", 6 + 1},
      {"a starbase gives 3", Cell::fromText("0"), "Orbital Fort", "30", 3 + 1},
      {"an empty starbase text is none", Cell::fromText("0"), "", "30", 0 + 1},
      {"an Empty starbase is none", Cell::fromText("0"), kEmpty, "30", 0 + 1},
      {"resources 45 round to the even 2", Cell::fromText("0"), "None", "45", 2},
      {"resources 75 round to the even 2", Cell::fromText("0"), "None", "75", 2},
      {"no resources: estimated from 600000 colonists", Cell::fromText("600000"), "None", "0", 6 + 40},
      {"Empty resources: estimated likewise", Cell::fromText("600000"), "None", kEmpty, 6 + 40},
      {"negative resources count as none", Cell::fromText("600000"), "None", "-5", 6 + 40},
      {"resources beat the estimate", Cell::fromText("600000"), "Space Dock", "1500", 6 + 3 + 50},
      {"unexplored planet", Cell(), kEmpty, kEmpty, 0},
  };
  Game game;
  game.planets = model::PlanetTable(static_cast<int>(cases.size()));
  for (size_t k = 0; k < cases.size(); ++k) {
    // Planet rows count from 1, so case k sits in row k + 1 here and again when the scores are
    // read back.
    const int row = static_cast<int>(k) + 1;
    game.planets.at(row, Col::Population) = cases[k].population;
    put(game.planets, row, Col::Starbase, cases[k].starbase);
    put(game.planets, row, Col::Resources, cases[k].resources);
    // No case expects 99, so a row that the calculation skipped would show up, including the
    // unexplored planet, which must be set to 0.
    game.planets.at(row, Col::StarsScore) = Cell::fromInt16(99);  // a previous load's value
  }
  calcPlanetScores(game);
  for (size_t k = 0; k < cases.size(); ++k) {
    const Cell& score = game.planets.at(static_cast<int>(k) + 1, Col::StarsScore);
    EXPECT_EQ(score, Cell::fromInt16(static_cast<int16_t>(cases[k].score))) << cases[k].what;
  }
}

// A planet line of the fixtures below.
struct PlanetLine {
  // No value, "" and a name that no race carries are three different ways for a planet to count
  // for nobody.
  Text owner;
  // A Cell rather than a Text, so that a line can hold the population either as text or as a
  // number; both forms must add up in one total.
  Cell population;
  // The fixtures fill this struct by position. These fields share one type, so reordering them
  // would still compile and quietly shift every value into the wrong column.
  Text mines, factories, resources, iron, bora, germ;
  Text grav, temp, rad;
};

// Builds a game whose planet rows follow the order of the lines. Race slots not listed in names
// keep an Empty name, which is how the tests get unnamed slots.
Game gameWith(model::LoadMode loadMode, const std::vector<std::pair<int, Cell>>& names,
              const std::vector<PlanetLine>& lines) {
  Game game;
  game.loadMode = loadMode;
  for (const auto& [race, name] : names) game.races.at(Attr::RaceName, race) = name;
  game.planets = model::PlanetTable(static_cast<int>(lines.size()));
  game.planetCount = static_cast<int32_t>(lines.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    const int row = static_cast<int>(k) + 1;
    const PlanetLine& l = lines[k];
    put(game.planets, row, Col::Owner, l.owner);
    game.planets.at(row, Col::Population) = l.population;
    put(game.planets, row, Col::Mines, l.mines);
    put(game.planets, row, Col::Factories, l.factories);
    put(game.planets, row, Col::Resources, l.resources);
    put(game.planets, row, Col::StoredIron, l.iron);
    put(game.planets, row, Col::StoredBora, l.bora);
    put(game.planets, row, Col::StoredGerm, l.germ);
    put(game.planets, row, Col::Grav, l.grav);
    put(game.planets, row, Col::Temp, l.temp);
    put(game.planets, row, Col::Rad, l.rad);
  }
  return game;
}

// Humans (1) own two planets, Ants (2) one, Silicoids (3) none; slot 4 has no name and
// slot 5 an empty one. Two planets are unowned, one in no report at all.
Game sampleGame(model::LoadMode loadMode) {
  // The fifth planet is owned by "humans" in lower case: names compare case-sensitively, so its
  // 50000 colonists and its 7.00g must not reach race 1.
  return gameWith(
      loadMode,
      {{1, Cell::fromText("Humans")},
       {2, Cell::fromText("Ants")},
       {3, Cell::fromText("Silicoids")},
       {5, Cell::fromText("")}},
      {
          {"Humans", Cell::fromText("300000"), "100", "200", "500", "1500", "250", "0", "1.00g", "-20", "40"},
          {"Humans", Cell::fromInt32(245000), "10", "5", kEmpty, "500", kEmpty, "2", "1.20g", "30", "60"},
          {"Ants", Cell::fromText("1000"), "1", "2", "3", "4", "5", "6", "1.00g", "50", "45"},
          {"", Cell::fromText(""), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, "3.00g", "150", "90"},
          {"humans", Cell::fromText("50000"), "7", "7", "7", "7", "7", "7", "7.00g", "190", "99"},
          {kEmpty, Cell(), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
      });
}

struct Totals {
  // The three minerals are expected in thousands of the stored amounts: iron 1500 + 500 = 2000
  // becomes 2.0, and germ 0 + 2 becomes 0.002.
  double major, planets, population, mines, factories, resources, iron, bora, germ;
};

// Besides the sums, this requires Territory to be set to 0 and PlayerNo to the slot number.
// Because the influence grid adds to Territory, totalling the races after building the grid would
// wipe its counts.
void expectTotals(const model::RaceTable& races, int r, const Totals& t) {
  EXPECT_EQ(races.at(Attr::MajorPlanets, r), Cell::fromDouble(t.major)) << r;
  EXPECT_EQ(races.at(Attr::TotalPlanets, r), Cell::fromDouble(t.planets)) << r;
  EXPECT_EQ(races.at(Attr::TotalPopulation, r), Cell::fromDouble(t.population)) << r;
  EXPECT_EQ(races.at(Attr::TotalMines, r), Cell::fromDouble(t.mines)) << r;
  EXPECT_EQ(races.at(Attr::TotalFactories, r), Cell::fromDouble(t.factories)) << r;
  EXPECT_EQ(races.at(Attr::TotalResources, r), Cell::fromDouble(t.resources)) << r;
  EXPECT_EQ(races.at(Attr::TotalIron, r), Cell::fromDouble(t.iron)) << r;
  EXPECT_EQ(races.at(Attr::TotalBora, r), Cell::fromDouble(t.bora)) << r;
  EXPECT_EQ(races.at(Attr::TotalGerm, r), Cell::fromDouble(t.germ)) << r;
  EXPECT_EQ(races.at(Attr::Territory, r), Cell::fromDouble(0)) << r;
  EXPECT_EQ(races.at(Attr::PlayerNo, r), Cell::fromInt16(static_cast<int16_t>(r))) << r;
}

// Also filled by position, as a minimum and maximum pair for each of gravity, temperature and
// radiation.
struct RangeSet {
  double minGrav, maxGrav, minTemp, maxTemp, minRad, maxRad;
};
// The pairs are deliberately inverted, each minimum at the top of its scale and each maximum at
// the bottom. The first owned planet therefore replaces both: 50 degrees is below 200 and above
// -200.
const RangeSet kStartingRanges{8, 0.12, 200, -200, 100, 0};
// A race that owns nothing: the starting values, the gravity widened by 0.5 (8 / 0.12 > 0.75).
const RangeSet kNothingOwned{8, 0.62, 200, -200, 100, 0};

// Ranges are compared as doubles with a tolerance of a few units in the last place, since sums
// such as 1.20 + 0.5 need not equal the literal 1.70 bit for bit.
void expectRanges(const model::RaceTable& races, int r, const RangeSet& e, const char* what = "") {
  EXPECT_DOUBLE_EQ(races.num(Attr::MinGrav, r), e.minGrav) << what << " race " << r;
  EXPECT_DOUBLE_EQ(races.num(Attr::MaxGrav, r), e.maxGrav) << what << " race " << r;
  EXPECT_DOUBLE_EQ(races.num(Attr::MinTemp, r), e.minTemp) << what << " race " << r;
  EXPECT_DOUBLE_EQ(races.num(Attr::MaxTemp, r), e.maxTemp) << what << " race " << r;
  EXPECT_DOUBLE_EQ(races.num(Attr::MinRad, r), e.minRad) << what << " race " << r;
  EXPECT_DOUBLE_EQ(races.num(Attr::MaxRad, r), e.maxRad) << what << " race " << r;
}

TEST(CalcRaceTotals, SumsTheOwnedPlanetsOfEachRace) {
  Game game = sampleGame({DataMode::Advanced, false});
  // The sum has to start from zero: two planets must give 2, not 101.
  game.races.at(Attr::TotalPlanets, 1) = Cell::fromDouble(99);  // a previous load's value
  calcRaceTotals(game);
  // 245000 colonists are not a major planet; "humans" is another race's name.
  expectTotals(game.races, 1, {1, 2, 545000, 110, 205, 500, 2.0, 0.25, 0.002});
  // Ants have 1000 colonists on their only planet, so it counts among the planets but not among
  // the major ones.
  expectTotals(game.races, 2, {0, 1, 1000, 1, 2, 3, 0.004, 0.005, 0.006});
  // A named race without planets gets zeros written, not Empty cells.
  expectTotals(game.races, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Unnamed slots own nothing, although an unowned planet's owner "" equals their name.
  for (int r : {4, 5, 16}) expectTotals(game.races, r, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Slot 0 is no player, so the totalling leaves it alone.
  EXPECT_TRUE(game.races.at(Attr::PlayerNo, 0).isEmpty());
}

TEST(CalcRaceTotals, AdvancedDataEstimatesRanges) {
  Game game = sampleGame({DataMode::Advanced, true});
  calcRaceTotals(game);
  // 1.00 .. 1.20 g: ratio 0.83 above 0.75, so widened by 0.5.
  expectRanges(game.races, 1, {1.00, 1.70, -20, 30, 40, 60});
  // One planet: gravity times 1.75, temperature + 80, radiation + 20.
  expectRanges(game.races, 2, {1.00, 1.75, 50, 130, 45, 65});
  // Temperature and radiation stay inverted for a race without planets. Their ends differ, so the
  // widening meant for equal ends does not apply.
  expectRanges(game.races, 3, kNothingOwned);
  // The unowned planets' environments do not reach the unnamed slots.
  for (int r : {4, 5}) expectRanges(game.races, r, kNothingOwned);
}

TEST(CalcRaceTotals, BasicDataKeepsStartingRangesAndTraits) {
  // Race 1 owns planets with known environments, yet Basic data must not derive ranges from them;
  // only the totals are worked out.
  Game game = sampleGame({DataMode::Basic, false});
  game.races.at(Attr::GravImmune, 1) = Cell::fromInt16(1);
  game.races.at(Attr::PRT, 1) = Cell::fromText("HE");
  game.races.at(lrt(7), 1) = Cell::fromInt16(1);
  game.races.at(Attr::RaceNotes, 1) = Cell::fromText("friendly");
  calcRaceTotals(game);
  expectTotals(game.races, 1, {1, 2, 545000, 110, 205, 500, 2.0, 0.25, 0.002});
  for (int r = 1; r <= model::kMaxPlayers; ++r) expectRanges(game.races, r, kStartingRanges);
  EXPECT_EQ(game.races.at(Attr::GravImmune, 1), Cell::fromInt16(1));
  EXPECT_EQ(game.races.at(Attr::PRT, 1), Cell::fromText("HE"));
  EXPECT_EQ(game.races.at(lrt(7), 1), Cell::fromInt16(1));
  EXPECT_EQ(game.races.at(Attr::RaceNotes, 1), Cell::fromText("friendly"));
  // A cell that was Empty before stays Empty, which shows that Basic data does not write the
  // immunities at all, not even as 0.
  EXPECT_TRUE(game.races.at(Attr::TempImmune, 1).isEmpty());
}

TEST(CalcRaceTotals, AdvancedDataResetsImmunitiesTraitsAndNotes) {
  Game game = sampleGame({DataMode::Advanced, false});
  // One named and one unnamed slot are filled, because the reset must not depend on a slot having
  // a race.
  for (int r : {1, 4}) {
    game.races.at(Attr::GravImmune, r) = Cell::fromInt16(1);
    game.races.at(Attr::TempImmune, r) = Cell::fromInt16(1);
    game.races.at(Attr::RadImmune, r) = Cell::fromInt16(1);
    game.races.at(Attr::PRT, r) = Cell::fromText("JoaT");
    for (int k = 1; k <= 14; ++k) game.races.at(lrt(k), r) = Cell::fromInt16(1);
    game.races.at(Attr::RaceNotes, r) = Cell::fromText("notes");
  }
  calcRaceTotals(game);
  // The slots that were not filled are checked too: their Empty cells must become 0 or "".
  for (int r = 1; r <= model::kMaxPlayers; ++r) {
    EXPECT_EQ(game.races.at(Attr::GravImmune, r), Cell::fromInt16(0)) << r;
    EXPECT_EQ(game.races.at(Attr::TempImmune, r), Cell::fromInt16(0)) << r;
    EXPECT_EQ(game.races.at(Attr::RadImmune, r), Cell::fromInt16(0)) << r;
    EXPECT_EQ(game.races.at(Attr::PRT, r), Cell::fromText("")) << r;
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(game.races.at(lrt(k), r), Cell::fromInt16(0)) << r;
    EXPECT_EQ(game.races.at(Attr::RaceNotes, r), Cell::fromText("")) << r;
  }
}

TEST(CalcRaceTotals, RangeEstimateWidensNarrowSpans) {
  struct Env {
    Text grav, temp, rad;
  };
  struct Case {
    const char* what;
    std::vector<Env> planets;
    RangeSet expected;
  };
  // Equal gravity ends are multiplied by 1.75 first, then a minimum / maximum ratio above 0.75
  // adds 0.5, and the result stops at 8. For 6.00 and 7.90 the ratio is about 0.76, so 8.40 is cut
  // to 8. Temperature and radiation widen only when both ends are equal. The boundary case uses
  // 0.75 and 1.00 because binary doubles hold both exactly.
  const std::vector<Case> cases = {
      {"all planets at 1.00 g: times 1.75, then no widening (0.57)",
       {{"1.00g", "0", "50"}, {"1.00g", "20", "70"}},
       {1.00, 1.75, 0, 20, 50, 70}},
      {"a ratio of exactly 0.75 is not widened",
       {{"0.75g", "0", "50"}, {"1.00g", "20", "70"}},
       {0.75, 1.00, 0, 20, 50, 70}},
      {"gravity below 0.12 g is raised to 0.12",
       {{"0.10g", "0", "50"}, {"0.50g", "20", "70"}},
       {0.12, 0.50, 0, 20, 50, 70}},
      {"an unknown gravity counts as 0, raised to 0.12",
       {{kEmpty, "0", "50"}, {"0.50g", "20", "70"}},
       {0.12, 0.50, 0, 20, 50, 70}},
      {"widened gravity stops at 8", {{"6.00g", "0", "50"}, {"7.90g", "20", "70"}}, {6.00, 8, 0, 20, 50, 70}},
      {"equal heavy gravity: 8.75 stops at 8", {{"5.00g", "0", "50"}}, {5.00, 8, 0, 80, 50, 70}},
      {"equal temperature + 80 stops at 200", {{"1.00g", "150", "50"}}, {1.00, 1.75, 150, 200, 50, 70}},
      {"equal radiation + 20 stops at 100", {{"1.00g", "0", "90"}}, {1.00, 1.75, 0, 80, 90, 100}},
      {"one degree and one mR apart stay as they are",
       {{"1.00g", "10", "50"}, {"1.40g", "11", "51"}},
       {1.00, 1.40, 10, 11, 50, 51}},
  };
  for (const Case& c : cases) {
    std::vector<PlanetLine> lines;
    for (const Env& e : c.planets)
      lines.push_back(
          {"Solo", Cell::fromText("1000"), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, e.grav, e.temp, e.rad});
    // The race sits in slot 7 with the slots before it unnamed, so finding it relies on its name
    // and not on being first.
    Game game = gameWith({DataMode::Advanced, false}, {{7, Cell::fromText("Solo")}}, lines);
    calcRaceTotals(game);
    expectRanges(game.races, 7, c.expected, c.what);
  }
}

TEST(CalcRaceTotals, NarrowEstimateKeepsOwnPlanetsHabitable) {
  // Two planets one degree and one mR apart give ranges whose centre falls on an end.
  Game game = gameWith(
      {DataMode::Advanced, false}, {{2, Cell::fromText("Solo")}},
      {
          {"Solo", Cell::fromText("1000"), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, "1.00g", "10", "50"},
          {"Solo", Cell::fromText("1000"), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, "1.40g", "11", "51"},
          {"Solo", Cell::fromText("1000"), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, "1.20g", "10", "51"},
      });
  // This must run first, as it writes the ranges that calcHabValue reads. The ratio 1.00 / 1.40 is
  // about 0.71, so gravity is not widened and the outer two planets lie exactly on its ends.
  calcRaceTotals(game);
  // Gravity clicks 50 .. 60: the first two planets sit on its ends (factor 0, value 41),
  // the third at its centre; temperature and radiation count as ideal inside their ends.
  EXPECT_EQ(calcHabValue(game.races, game.planets, 2, 1), 41);
  EXPECT_EQ(calcHabValue(game.races, game.planets, 2, 2), 41);
  // This planet's temperature 10 and radiation 51 also lie on range ends, and still cost nothing:
  // only gravity separates its 100 from the 41 of the others.
  EXPECT_EQ(calcHabValue(game.races, game.planets, 2, 3), 100);
}

}  // namespace
}  // namespace corvane::analysis

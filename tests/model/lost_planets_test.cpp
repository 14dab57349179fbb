/*
 * Checks that dropLostPlanets clears what is known of a planet when its stored owner is the
 * reporting player's race and that player's own report no longer lists it. Each test builds a
 * planet table and a race name, either directly or through readPlanetReport, and then passes the
 * report with its line count. The race name has to be in place before the call, because it is the
 * link between the player number and the owner texts.
 */
#include "model/lost_planets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/games.h"

namespace corvane::model {
namespace {

// A game whose planets have the given names and owners, every column of a reported planet
// filled so that clearing shows.
Game gameWith(const std::vector<std::pair<std::string, std::string>>& planets) {
  Game g;
  g.loadMode = {DataMode::Advanced, false};
  g.planetCount = static_cast<int32_t>(planets.size());
  g.planets = PlanetTable(static_cast<int>(planets.size()));
  for (size_t i = 0; i < planets.size(); ++i) {
    int k = static_cast<int>(i) + 1;
    g.planets.at(k, Col::PlanetNo) = Cell::fromInt16(static_cast<int16_t>(k));
    g.planets.at(k, Col::PosX) = Cell::fromInt32(10 * k);
    g.planets.at(k, Col::PosY) = Cell::fromInt32(20 * k);
    g.planets.at(k, Col::PlanetName) = Cell::fromText(planets[i].first);
    // Starts after Owner, which gets its real text below, and runs to the last column. Number,
    // position and name stand outside the fill.
    for (int c = static_cast<int>(Col::Owner) + 1; c <= kPlanetColumns; ++c)
      g.planets.at(k, colAt(c)) = Cell::fromText("x");
    g.planets.at(k, Col::Owner) = Cell::fromText(planets[i].second);
    // Set after the fill so that the number stands whatever the loop wrote. The tests expect it to
    // outlive clearing.
    g.planets.at(k, Col::SourcePlayer) = Cell::fromInt16(2);
  }
  return g;
}

ReportLines reportOf(std::vector<std::string> lines) { return testing::reportOf("GAME.P4", std::move(lines)); }

// One filled column between Owner and GateMass is enough for false, so a half-cleared planet fails
// the test. SourcePlayer is not looked at.
bool cleared(const Game& g, int k) {
  for (int c = static_cast<int>(Col::Owner); c <= static_cast<int>(Col::GateMass); ++c)
    if (!g.planets.at(k, colAt(c)).isEmpty()) return false;
  return true;
}

// Looks at Owner alone, so it is not the exact opposite of cleared().
bool untouched(const Game& g, int k) { return !g.planets.at(k, Col::Owner).isEmpty(); }

TEST(DropLostPlanets, ForgetsTheRacesPlanetsItsReportDoesNotList) {
  Game g = gameWith({{"Alpha", "Bunnies"}, {"Beta", "Bunnies"}, {"Gamma", "Bunnies"}, {"Delta", "Other"}});
  g.races.at(Attr::RaceName, 4) = Cell::fromText("Bunnies");
  // Alpha listed as owned, Gamma listed as somebody else's: both known to the race.
  ReportLines r = reportOf({"Alpha\tBunnies\t\t0\t", "Gamma\tOther\t\t0\t", "Delta\t\t"});
  // Only Beta meets both conditions. Alpha and Gamma are listed, whatever owner the line names,
  // and Delta belongs to another race.
  dropLostPlanets(g, 4, r, countReportLines(r));

  EXPECT_TRUE(untouched(g, 1));
  EXPECT_TRUE(cleared(g, 2));
  EXPECT_TRUE(untouched(g, 3));
  EXPECT_TRUE(untouched(g, 4));
  // Name, number and position stay; the source of the last line too.
  EXPECT_EQ(g.planets.at(2, Col::PlanetName), Cell::fromText("Beta"));
  EXPECT_EQ(g.planets.at(2, Col::PosX), Cell::fromInt32(20));
  EXPECT_EQ(g.planets.at(2, Col::SourcePlayer), Cell::fromInt16(2));
}

// Player 2 saw Beta owned by the Bunnies two years ago; the Bunnies' own report (player 4)
// no longer lists it, so it was lost since.
TEST(DropLostPlanets, AnOldSightingOfALostPlanetIsForgotten) {
  Game g;
  g.loadMode = {DataMode::Advanced, false};
  g.gameYear = 2410;
  g.planetCount = 2;
  g.planets = PlanetTable(2);
  g.planets.at(1, Col::PlanetName) = Cell::fromText("Home");
  g.planets.at(2, Col::PlanetName) = Cell::fromText("Beta");
  for (int s = 1; s <= kMaxPlayers; ++s) g.fileSet[s].year = "2410";
  // The fourteen tabs leave as many fields blank, which puts 40 in the twentieth field.
  ReportLines own = reportOf({"Home\tBunnies\t\t0\t50000\t" + std::string(14, '\t') + "40\t"});
  ReportLines spy = reportOf({"Beta\tBunnies\tOrbital Fort\t2\t30000\t"});
  readPlanetReport(g, 2, spy, countReportLines(spy), 2);
  readPlanetReport(g, 4, own, countReportLines(own), 2);
  // The name comes from reading player 4's own report. Without it the second dropLostPlanets call
  // would have nothing to match against Beta's owner.
  ASSERT_EQ(g.races.at(Attr::RaceName, 4), Cell::fromText("Bunnies"));
  ASSERT_EQ(g.planets.at(2, Col::Owner), Cell::fromText("Bunnies"));

  dropLostPlanets(g, 2, spy, countReportLines(spy));  // player 2's race is not known
  // Beta's data came from player 2, yet player 4's report decides, because the owner text is what
  // counts and not the source.
  dropLostPlanets(g, 4, own, countReportLines(own));
  EXPECT_TRUE(cleared(g, 2));
  EXPECT_EQ(g.planets.at(2, Col::SourcePlayer), Cell::fromInt16(2));
  EXPECT_EQ(g.planets.at(1, Col::OwnerNo), Cell::fromInt16(4));
}

TEST(DropLostPlanets, NamesAreComparedTrimmed) {
  Game g = gameWith({{" Alpha ", "Bunnies"}, {"Beta", "Bunnies"}, {"Gamma", "Bunnies"}});
  g.races.at(Attr::RaceName, 4) = Cell::fromText("Bunnies");
  // Blanks are ignored on both sides: the stored " Alpha " meets "Alpha", and "  Beta  " in the
  // report meets the stored "Beta".
  ReportLines r = reportOf({"Alpha\t", "  Beta  \tBunnies\t", "Gamma 5%"});
  dropLostPlanets(g, 4, r, countReportLines(r));
  EXPECT_TRUE(untouched(g, 1));
  EXPECT_TRUE(untouched(g, 2));
  EXPECT_TRUE(cleared(g, 3));  // "Gamma 5%" is another name
}

TEST(DropLostPlanets, AnotherRacesPlanetOfTheSameNameStays) {
  // Rows 1 and 3 share both name and owner, so clearing must go on after the first match, while
  // row 2 differs only in its owner.
  Game g = gameWith({{"Twin", "Bunnies"}, {"Twin", "Other"}, {"Twin", "Bunnies"}});
  g.races.at(Attr::RaceName, 4) = Cell::fromText("Bunnies");
  ReportLines r = reportOf({"Elsewhere\t"});
  dropLostPlanets(g, 4, r, countReportLines(r));
  EXPECT_TRUE(cleared(g, 1));
  EXPECT_TRUE(untouched(g, 2));
  EXPECT_TRUE(cleared(g, 3));
}

TEST(DropLostPlanets, ARaceWithoutNameClearsNothing) {
  // With no lines listed, every planet counts as missing, so only the check for a missing race
  // name keeps them. Both forms of a missing name are tried, the empty cell and the text of length
  // 0.
  for (Cell name : {Cell(), Cell::fromText("")}) {
    Game g = gameWith({{"Alpha", ""}, {"Beta", "Bunnies"}});
    g.planets.at(1, Col::Owner) = Cell();  // Empty owner equals "" too
    g.races.at(Attr::RaceName, 4) = name;
    ReportLines r = reportOf({});
    dropLostPlanets(g, 4, r, 0);
    EXPECT_TRUE(untouched(g, 2));
    // Row 1 has no owner to begin with, so untouched() cannot judge it. The filled Starbase column
    // shows that it was left alone.
    EXPECT_FALSE(g.planets.at(1, Col::Starbase).isEmpty());
  }
}

TEST(DropLostPlanets, OnlyTheFirstNLinesList) {
  Game g = gameWith({{"Alpha", "Bunnies"}, {"Beta", "Bunnies"}});
  g.races.at(Attr::RaceName, 4) = Cell::fromText("Bunnies");
  ReportLines r = reportOf({"Alpha\t", "Beta\t"});
  // The count bounds the search, not the size of the report: Beta stands on the second line and is
  // therefore not found.
  dropLostPlanets(g, 4, r, 1);
  EXPECT_TRUE(untouched(g, 1));
  EXPECT_TRUE(cleared(g, 2));
}

TEST(DropLostPlanets, NoLimitOnPlanetsOfOneRace) {
  std::vector<std::pair<std::string, std::string>> planets;
  std::vector<std::string> lines;
  for (int i = 1; i <= 2500; ++i) {
    planets.emplace_back("P" + std::to_string(i), "Bunnies");
    // Leaves one gap far down the list, so 2499 lines face 2500 planets. A cap on either side
    // below that would clear the wrong rows or miss row 2345.
    if (i != 2345) lines.push_back("P" + std::to_string(i) + "\tBunnies\t");
  }
  Game g = gameWith(planets);
  g.races.at(Attr::RaceName, 4) = Cell::fromText("Bunnies");
  ReportLines r = reportOf(lines);
  dropLostPlanets(g, 4, r, countReportLines(r));
  for (int k = 1; k <= 2500; ++k) EXPECT_EQ(cleared(g, k), k == 2345) << k;
}

}  // namespace
}  // namespace corvane::model

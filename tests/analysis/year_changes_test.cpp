/*
 * Checks what yearChanges tells about a planet between an earlier and a later year, and about
 * foreign fleets that turn up near the user's planets. The helpers build two small Games that
 * differ only in planet 2, in the reporting players or in the fleets; yearChanges compares them,
 * and its result is cut down to kind, before and after for an exact comparison, order included.
 * Planet 1 is the same in both years, so a row for it can come only from a fleet. The tables of
 * cases cover ownership, starbase, population, defences and the age of the news, and later tests
 * check row order, matching by planet number and the details of a row.
 */
#include "analysis/year_changes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace corvane::analysis {
using model::Cell;
using model::Col;
using model::Game;
namespace {

// One planet as a year's reports show it; nothing for a planet no report covers.
struct Seen {
  // With 0 the owner's name may still be set: that is an owner known by name only, whom no report
  // has given a number.
  int ownerNo = 0;  // 0: no owner
  std::string owner;
  std::string starbase = "None";
  std::string population = "0";
  std::string defences = "0%";
  // Counted back from the game year: in 2407 an age of 2 means news of 2405.
  int age = 0;     // corrected report age in years
  // Matters when the earlier year lacks this player's report, for then a planet new in the later
  // year is not told as first seen.
  int source = 1;  // whose report gave the row
};
using Planet = std::optional<Seen>;

// Two years apart, so that news can fall between them: in the later year age 1 is 2406, after the
// earlier year, and age 2 is 2405, the earlier year itself.
const int kFrom = 2405, kTo = 2407;

// A year of a two-planet game in which players 1 and 3 report (`reporters`): planet 2 is
// always the one under test, planet 1 a bystander that never changes.
Game year(int gameYear, const Planet& p, std::vector<int> reporters = {1, 3}) {
  Game g;
  g.gameYear = static_cast<int16_t>(gameYear);
  g.planetCount = 2;
  g.geometry.maxCoord = 3000;
  g.planets = model::PlanetTable(2);
  // A player counts as reporting in this year when their slot in fileSet has a path and is
  // selected.
  for (int r : reporters) {
    g.fileSet[static_cast<size_t>(r)].path = "GAME.P" + std::to_string(r);
    g.fileSet[static_cast<size_t>(r)].selected = true;
  }
  auto put = [&](int row, const Planet& s) {
    g.planets.at(row, Col::PlanetNo) = Cell::fromInt16(static_cast<int16_t>(row));
    // Map positions: planet 1 at (100, 200) and planet 2 at (200, 400), which are (1100, 2800) and
    // (1200, 2600) in the game's coordinates.
    g.planets.at(row, Col::PosX) = Cell::fromInt16(static_cast<int16_t>(100 * row));
    g.planets.at(row, Col::PosY) = Cell::fromInt16(static_cast<int16_t>(200 * row));
    g.planets.at(row, Col::PlanetName) = Cell::fromText(row == 1 ? "Home" : "Kappa");
    // A planet no report covers keeps its number, place and name, and its other cells stay unset.
    if (!s) return;
    g.planets.at(row, Col::Owner) = Cell::fromText(s->owner);
    // The name is written either way, but a number of 0 leaves the cell unset, which makes an
    // owner known by name only.
    if (s->ownerNo) g.planets.at(row, Col::OwnerNo) = Cell::fromInt16(static_cast<int16_t>(s->ownerNo));
    g.planets.at(row, Col::Starbase) = Cell::fromText(s->starbase);
    g.planets.at(row, Col::AgeText) = Cell::fromText(s->age == 0 ? "Current" : "old");
    g.planets.at(row, Col::AgeYears) = Cell::fromDouble(s->age);
    g.planets.at(row, Col::Population) = Cell::fromText(s->population);
    g.planets.at(row, Col::Defenses) = Cell::fromText(s->defences);
    g.planets.at(row, Col::SourcePlayer) = Cell::fromInt16(static_cast<int16_t>(s->source));
  };
  // Current and reported by player 1, who is among the reporters in each year built here, so
  // planet 1 gives no change of its own.
  put(1, Seen{1, "Humanoids", "Space Station", "900000", "40%", 0, 1});
  put(2, p);
  return g;
}

Seen owned(int no, std::string name, std::string pop = "100000") {
  Seen s;
  s.ownerNo = no;
  s.owner = std::move(name);
  s.population = std::move(pop);
  return s;
}
// Sets all three fields, so an argument left out puts "0%" or 0 over what s held. The copy leaves
// the caller's planet as it was.
Seen with(Seen s, std::string starbase, std::string defences = "0%", int age = 0) {
  s.starbase = std::move(starbase);
  s.defences = std::move(defences);
  s.age = age;
  return s;
}

struct Row {
  std::string kind, before, after;
  bool operator==(const Row&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's namespace; a failed
// comparison then prints readable rows.
void PrintTo(const Row& r, std::ostream* os) { *os << r.kind << " [" << r.before << "] -> [" << r.after << "]"; }

// Keeps the order of the changes, so comparing the rows checks their order too.
std::vector<Row> rowsOf(const std::vector<PlanetChange>& changes) {
  std::vector<Row> rows;
  for (const PlanetChange& c : changes) rows.push_back({std::string(changeKindText(c.kind)), c.before, c.after});
  return rows;
}

TEST(YearChanges, EachKindAndTheStaleNews) {
  struct Case {
    const char* what;
    // Planet 2 in the earlier and in the later year.
    Planet a, b;
    std::vector<Row> rows;
    // Applies to the earlier year only; in the later one players 1 and 3 always report.
    std::vector<int> reportersA = {1, 3};
  };
  // Seen and found without an owner, which is not the same as nullopt, a planet no report covers.
  const Seen empty{};
  const Seen hulk = owned(3, "Hulks");
  // Population is told only below 90% of the earlier figure: from 100000, 89900 is a fall and
  // 90000 is not. In the "not seen since" rows before and after are years of news, not values: age
  // 1 in 2405 gives 2404 and age 5 in 2407 gives 2402.
  const std::vector<Case> cases = {
      {"nothing changed", hulk, hulk, {}},
      {"colonised", empty, hulk, {{"Colonised", "", "Hulks"}}},
      {"captured: both owners named", owned(1, "Humanoids"), hulk, {{"Captured", "Humanoids", "Hulks"}}},
      {"the same player under another name is no capture", owned(3, "Old Hulks"), hulk, {}},
      {"owners no report placed are told apart by name",
       owned(0, "Humanoids"),
       owned(0, "Hulks"),
       {{"Captured", "Humanoids", "Hulks"}}},
      {"a placed and an unplaced owner of one name",
       owned(0, "Hulks", "100000"),
       owned(3, "Hulks", "50000"),
       {{"Population fell", "100000", "50000"}}},
      {"abandoned", hulk, empty, {{"Abandoned", "Hulks", ""}}},
      {"starbase built", hulk, with(hulk, "Orbital Fort"), {{"Starbase built", "", "Orbital Fort"}}},
      {"starbase lost", with(hulk, "Orbital Fort"), hulk, {{"Starbase lost", "Orbital Fort", ""}}},
      {"an empty starbase field is none",
       with(hulk, ""),
       with(hulk, "Space Dock"),
       {{"Starbase built", "", "Space Dock"}}},
      {"starbase changed",
       with(hulk, "Orbital Fort"),
       with(hulk, "Space Dock"),
       {{"Starbase changed", "Orbital Fort", "Space Dock"}}},
      {"population fell below 90%",
       owned(3, "Hulks", "100000"),
       owned(3, "Hulks", "89900"),
       {{"Population fell", "100000", "89900"}}},
      {"population at 90% has not fallen", owned(3, "Hulks", "100000"), owned(3, "Hulks", "90000"), {}},
      {"a population lost with the planet is the capture",
       owned(1, "Humanoids", "100000"),
       owned(3, "Hulks", "5000"),
       {{"Captured", "Humanoids", "Hulks"}}},
      {"defences fell", with(hulk, "None", "45%"), with(hulk, "None", "40%"), {{"Defences fell", "45%", "40%"}}},
      {"defences unknown in one year tell nothing", with(hulk, "None", "45%"), with(hulk, "None", "Unknown"), {}},
      {"first seen", std::nullopt, hulk, {{"First seen", "", ""}}},
      {"seen by a player whose report year A lacks: not compared",
       std::nullopt,
       [&] {
         Seen s = hulk;
         // The earlier year of this case has player 1's report only, so player 3 seeing the planet
         // now does not make it new.
         s.source = 3;
         return s;
       }(),
       {},
       {1}},
      {"news of year B itself counts", empty, with(hulk, "None", "0%", 1), {{"Colonised", "", "Hulks"}}},
      {"news of year A is no change", empty, with(hulk, "None", "0%", 2), {{"not seen since", "2405", "2405"}}},
      {"news from before A: not seen since",
       with(hulk, "None", "0%", 1),
       with(empty, "None", "0%", 5),
       {{"not seen since", "2404", "2402"}}},
      {"the same old news in both years: nothing to tell",
       with(hulk, "None", "0%", 3),
       with(hulk, "None", "0%", 5),
       {}},
      {"first seen with news of year A is not told", std::nullopt, with(hulk, "None", "0%", 2), {}},
      {"no report in B: nothing to compare", hulk, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PlanetChange> changes = yearChanges(year(kFrom, c.a, c.reportersA), year(kTo, c.b));
    EXPECT_EQ(rowsOf(changes), c.rows);
  }
}

TEST(YearChanges, APlanetWithSeveralKindsInTheirOrder) {
  // Population drops from 500000 to 20000 as well, yet no such row is expected, since the capture
  // accounts for it. Starbase and defences are still told beside a capture.
  Seen before = with(owned(1, "Humanoids", "500000"), "Space Station", "60%");
  Seen after = with(owned(3, "Hulks", "20000"), "None", "10%");
  const std::vector<PlanetChange> changes = yearChanges(year(kFrom, before), year(kTo, after));
  EXPECT_EQ(rowsOf(changes), (std::vector<Row>{{"Captured", "Humanoids", "Hulks"},
                                               {"Starbase lost", "Space Station", ""},
                                               {"Defences fell", "60%", "10%"}}));
  // front() below needs an element.
  ASSERT_FALSE(changes.empty());
  // The planet as the grid shows it: map coordinates, its name and owner in the later year.
  const PlanetChange& c = changes.front();
  EXPECT_EQ(c.planetNo, 2);
  EXPECT_EQ(c.row, 2);
  // From the map position (200, 400): 200 + 1000 across, and 3000 - 400 for y.
  EXPECT_EQ(c.x, 1200);
  EXPECT_EQ(c.y, 3000 - 400);
  EXPECT_EQ(c.name, "Kappa");
  EXPECT_EQ(c.ownerInB, "Hulks");
  EXPECT_EQ(c.ownerNoInB, 3);
}

TEST(YearChanges, PlanetsMatchByNumberNotByRowOrName) {
  // Year a's rows in the other order, and the names where the rows are: row 2 of a, named
  // "Kappa", is planet 1, the owned bystander; planet 2 is in row 1 and unseen. Matched by
  // row or by name, planet 2 would have lost its starbase; by number it is first seen.
  const Game a = year(kFrom, std::nullopt);
  Game shuffled = a;
  // These are the columns the year helper fills, less position and name, which stay with their
  // rows so that number and name disagree.
  for (Col col : {Col::PlanetNo, Col::Owner, Col::OwnerNo, Col::AgeText, Col::AgeYears, Col::Starbase,
                  Col::Population, Col::Defenses, Col::SourcePlayer}) {
    // Reads from the untouched a, so the first assignment cannot spoil the second.
    shuffled.planets.at(1, col) = a.planets.at(2, col);
    shuffled.planets.at(2, col) = a.planets.at(1, col);
  }
  // The planet under test has no starbase here, while row 2 of the shuffled year holds the
  // bystander's Space Station. The bystander must give no row either, though it moved from row 2
  // to row 1.
  const std::vector<PlanetChange> changes = yearChanges(shuffled, year(kTo, owned(1, "Humanoids")));
  EXPECT_EQ(rowsOf(changes), (std::vector<Row>{{"First seen", "", ""}}));
}

// Home, the user's planet 1, is at (1100, 2800) in the game's coordinates; the threat
// distance is 100.
model::Fleet raider(int x, int y, int source = 1) {
  model::Fleet f;
  // Foreign to the user, who is player 1. Owner number and fleet number together identify the
  // fleet across years; the name does not.
  f.ownerNo = 2;
  f.owner = "Orcs";
  f.number = 7;
  f.name = "Raider #7";
  f.x = x;
  f.y = y;
  // The total shown in the row's text, as in "Raider #7 (Orcs, 5 ships)"; the warships are what
  // makes the fleet armed.
  f.ships = 5;
  f.warship = 5;
  f.sourcePlayer = static_cast<int16_t>(source);
  return f;
}

// Year `gameYear` of the two-planet game with these fleets, the user player 1.
Game withFleets(int gameYear, std::vector<model::Fleet> fleets, Planet kappa = std::nullopt) {
  Game g = year(gameYear, kappa);
  // Makes Home the user's planet, as player 1 owns it; the year helper does not set this.
  g.myRace = 1;
  g.fleets = std::move(fleets);
  return g;
}

TEST(YearChanges, AForeignArmedFleetFirstSeenNearTheUsersPlanets) {
  struct Case {
    const char* what;
    // The fleets in the earlier and in the later year.
    std::vector<model::Fleet> a, b;
    std::vector<Row> rows;
  };
  // Player 1's own scout, so that year a has player 1's fleet report.
  model::Fleet scout;
  scout.ownerNo = 1;
  scout.number = 1;
  scout.x = 2000;
  scout.y = 1000;
  // Without a fleet from player 1 in the earlier year, a raider player 1 sees now could not be
  // told as new, as the case with no fleets at all shows.
  scout.sourcePlayer = 1;
  // The first is 50 from Home, the second about 1910.
  const model::Fleet near = raider(1150, 2800), far = raider(2500, 1500);
  // Works on a copy, so near stays as it is for the other cases.
  auto changed = [](model::Fleet f, auto change) {
    change(f);
    return f;
  };
  // The limit is inclusive: (1100, 2700) is exactly 100 from Home and told, (1100, 2699) is 101
  // away and not. Being near in the later year is not enough; the same fleet must not have been
  // near in the earlier one, so (1150, 2800) followed by (1120, 2790) gives nothing.
  const std::vector<Case> cases = {
      {"not seen before", {scout}, {near}, {{"Fleet appeared near", "", "Raider #7 (Orcs, 5 ships)"}}},
      {"far before, near now", {scout, far}, {near}, {{"Fleet appeared near", "", "Raider #7 (Orcs, 5 ships)"}}},
      {"at the threat distance",
       {scout},
       {raider(1100, 2700)},
       {{"Fleet appeared near", "", "Raider #7 (Orcs, 5 ships)"}}},
      {"beyond it", {scout}, {raider(1100, 2699)}, {}},
      {"near in both years", {scout, near}, {raider(1120, 2790)}, {}},
      {"renamed, it is the same fleet", {scout, changed(near, [](auto& f) { f.name = "Old #7"; })}, {near}, {}},
      {"another fleet of the owner is another",
       {scout, changed(near, [](auto& f) { f.number = 8; })},
       {near},
       {{"Fleet appeared near", "", "Raider #7 (Orcs, 5 ships)"}}},
      {"near before, gone now", {scout, near}, {far}, {}},
      {"unarmed", {scout}, {changed(near, [](auto& f) { f.warship = 0; })}, {}},
      {"the user's own", {scout}, {changed(near, [](auto& f) { f.ownerNo = 1; })}, {}},
      {"seen by a player whose fleet report year a lacks", {scout}, {raider(1150, 2800, 3)}, {}},
      {"year a had no fleet reports", {}, {near}, {}},
      {"what is not known is left out",
       {scout},
       {changed(near,
                [](auto& f) {
                  // The owner's number stays 2, so the fleet is still foreign; only the bracketed
                  // part of the text goes.
                  f.owner.clear();
                  f.ships.reset();
                })},
       {{"Fleet appeared near", "", "Raider #7"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Kappa is unseen in both years, so the rows can only be about fleets.
    const std::vector<PlanetChange> changes = yearChanges(withFleets(kFrom, c.a), withFleets(kTo, c.b));
    EXPECT_EQ(rowsOf(changes), c.rows);
  }

  // An allied race's fleet is no threat.
  Game b = withFleets(kTo, {near});
  // Otherwise the same fleets as in the first case, which does give a row, so the alliance alone
  // silences it.
  b.allied[2] = true;
  EXPECT_TRUE(yearChanges(withFleets(kFrom, {scout}), b).empty());
}

// The row is the user's planet the fleet came nearest, among the planets' own rows in planet
// order and after the planet's own changes.
TEST(YearChanges, AFleetAppearedNearIsTheNearestPlanetsRow) {
  model::Fleet scout;
  scout.ownerNo = 1;
  scout.number = 1;
  // This is what counts about the scout here: it gives the earlier year player 1's fleet report.
  scout.sourcePlayer = 1;
  const Seen kappaA = with(owned(1, "Humanoids"), "None", "50%");
  // Only the defences differ from the earlier year, which gives Kappa one row of its own to be
  // ordered against the fleet's.
  const Seen kappaB = with(owned(1, "Humanoids"), "None", "20%");
  // About 14 from Kappa and 210 from Home. The other raider, at (1150, 2780), is about 54 from
  // Home and 187 from Kappa, so each is within 100 of one planet only.
  model::Fleet second = raider(1190, 2610);  // nearer Kappa (1200, 2600) than Home
  // A number of its own makes it a second fleet and not raider 7 again.
  second.number = 9;
  second.name = "Raider #9";
  const std::vector<PlanetChange> changes =
      yearChanges(withFleets(kFrom, {scout}, kappaA), withFleets(kTo, {raider(1150, 2780), second}, kappaB));
  EXPECT_EQ(rowsOf(changes), (std::vector<Row>{{"Fleet appeared near", "", "Raider #7 (Orcs, 5 ships)"},
                                               {"Defences fell", "50%", "20%"},
                                               {"Fleet appeared near", "", "Raider #9 (Orcs, 5 ships)"}}));
  ASSERT_EQ(changes.size(), 3u);
  // The row describes the planet and not the fleet: its position is Home's (1100, 2800), not the
  // raider's (1150, 2780), and the owner is the planet's.
  const PlanetChange& home = changes[0];
  EXPECT_EQ(home.planetNo, 1);
  EXPECT_EQ(home.row, 1);
  EXPECT_EQ(home.x, 1100);
  EXPECT_EQ(home.y, 2800);
  EXPECT_EQ(home.name, "Home");
  EXPECT_EQ(home.ownerInB, "Humanoids");
  EXPECT_EQ(home.ownerNoInB, 1);
  EXPECT_EQ(changes[2].name, "Kappa");
}

}  // namespace
}  // namespace corvane::analysis

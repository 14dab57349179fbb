/*
 * Checks how the players' fleet reports become one fleet table. Helpers build report texts field
 * by field, readFleetReports parses them against a small game of three planets and a few races,
 * and describe flattens each resulting fleet to one line for comparison. The first test covers
 * merging: who owns a fleet, which of several sightings counts and how the rows are ordered. The
 * second covers damaged input, where each fault gives a warning and the rest is still read. The
 * last one covers the report's file name, derived from the planet report beside it.
 */
#include "model/fleet_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace corvane::model {
namespace {

using Fields = std::map<FleetField, std::string>;

// A new-style fleet line: 29 fields, each followed by a tab; unset fields are empty.
std::string newLine(const Fields& set) {
  std::string s;
  // FleetField values are the 1-based column numbers, so the loop counter can be cast straight to
  // a field.
  for (int i = 1; i <= kNewFleetFields; ++i) {
    auto it = set.find(static_cast<FleetField>(i));
    if (it != set.end()) s += it->second;
    // The tab follows the last field as well, just as kNewHeader ends in one.
    s += '\t';
  }
  return s;
}

// The 29 column names in FleetField order, so newLine's fields fall under their headings.
const char* const kNewHeader =
    "Fleet Name\tX\tY\tPlanet\tDestination\tBattle Plan\tShip Cnt\tIron\tBora\tGerm\tCol\tFuel\tOwner\tETA\t"
    "Warp\tMass\tCloak\tScan\tPen\tTask\tMining\tSweep\tLaying\tTerra\tUnarmed\tScout\tWarship\tUtility\tBomber\t";
// The first 12 columns only, with no closing tab. There is no Owner column, so the owner of an
// old-style fleet has to be found through its name.
const char* const kOldHeader =
    "Fleet Name\tX\tY\tPlanet\tDestination\tBattle Plan\tShip Cnt\tIron\tBora\tGerm\tCol\tFuel";

// A fleet of player 1 ("Humanoid") with every field, as its owner's own report writes it.
Fields ownScout() {
  // The name does not begin with the race, as it does in the sightings by other players; the Owner
  // field tells whose fleet it is.
  return {{FleetField::FleetName, "Long Range Scout #4"},
          {FleetField::X, "300"},
          {FleetField::Y, "400"},
          {FleetField::Planet, "Beta"},
          {FleetField::Destination, "Gamma Prime"},
          {FleetField::BattlePlan, "Default"},
          {FleetField::ShipCount, "2"},
          {FleetField::Iron, "10"},
          {FleetField::Bora, "20"},
          {FleetField::Germ, "30"},
          {FleetField::Colonists, "40"},
          {FleetField::Fuel, "150"},
          {FleetField::Owner, "Humanoid"},
          {FleetField::Eta, "2y"},
          {FleetField::Warp, "6"},
          {FleetField::Mass, "64"},
          {FleetField::Cloak, "0%"},
          {FleetField::Scan, "150"},
          {FleetField::Pen, "0"},
          {FleetField::Task, "None"},
          {FleetField::Mining, "0"},
          {FleetField::Sweep, "0"},
          {FleetField::Laying, "0"},
          {FleetField::Terra, "0"},
          {FleetField::Unarmed, "0"},
          {FleetField::Scout, "2"},
          {FleetField::Warship, "0"},
          {FleetField::Utility, "0"},
          {FleetField::Bomber, "0"}};
}

// Takes the base by value, so the caller's fields stay as they are. A change adds or replaces a
// field; changing one to "" leaves its column empty, which reads as not reported.
Fields with(Fields f, const Fields& changes) {
  for (const auto& [k, v] : changes) f[k] = v;
  return f;
}

// The map's planets and the races the load placed.
Game smallGame(std::vector<std::string> races = {"Humanoid", "Rabbitoid", "Humanoid Rebels"}) {
  Game g;
  struct P {
    const char* name;
    int x, y;
  };
  const P planets[] = {{"Alpha", 100, 200}, {"Beta", 300, 400}, {"Gamma Prime", 500, 600}};
  g.planetCount = 3;
  g.planets = PlanetTable(3);
  // Must be set before the loop below, which mirrors each y against it.
  g.geometry.maxCoord = 2000;
  for (int k = 1; k <= 3; ++k) {
    g.planets.at(k, Col::PlanetNo) = Cell::fromInt16(static_cast<int16_t>(k));
    g.planets.at(k, Col::PlanetName) = Cell::fromText(planets[k - 1].name);
    // As the map reader stores them.
    g.planets.at(k, Col::PosX) = Cell::fromInt32(planets[k - 1].x - 1000);
    // X is shifted by 1000 and y runs the other way: Alpha at 100,200 is stored as -900,1800. The
    // reader has to undo both, so that a fleet bound for Alpha shows 100,200 as its destination
    // again.
    g.planets.at(k, Col::PosY) = Cell::fromInt32(g.geometry.maxCoord - planets[k - 1].y);
  }
  // The place in the list gives the player number: races[0] is player 1. An empty name leaves its
  // slot without a race.
  for (size_t r = 0; r < races.size(); ++r)
    g.races.at(Attr::RaceName, static_cast<int>(r) + 1) = Cell::fromText(races[r]);
  return g;
}

// Keeps an unknown figure, "?", apart from a reported 0.
std::string opt(const std::optional<int32_t>& v) { return v ? std::to_string(*v) : "?"; }

// Every field of a merged fleet on one line, so a case names what it expects at a glance.
std::string describe(const Fleet& f) {
  std::string s = std::to_string(f.ownerNo) + " " + f.owner + " #" + std::to_string(f.number) + " '" + f.name +
                  "' " + std::to_string(f.x) + "," + std::to_string(f.y) + " at '" + f.planet + "' " +
                  std::to_string(f.planetNo) + " to '" + f.destination + "' " + std::to_string(f.destPlanetNo) +
                  " " + opt(f.destX) + "," + opt(f.destY) + " plan '" + f.battlePlan + "' ships " + opt(f.ships) +
                  " cargo " + opt(f.iron) + "/" + opt(f.bora) + "/" + opt(f.germ) + "/" + opt(f.colonists) +
                  " fuel " + opt(f.fuel) + " mass " + opt(f.mass) + " warp " + opt(f.warp) + " eta " + opt(f.eta) +
                  " cloak " + opt(f.cloak) + " scan " + opt(f.scan) + "/" + opt(f.pen) + " task '" + f.task +
                  "' kinds";
  // The order of the nine figures after "kinds" in the expected rows: the sixth is scout, the
  // seventh warship, the ninth bomber.
  for (const auto* v :
       {&f.mining, &f.sweep, &f.laying, &f.terra, &f.unarmed, &f.scout, &f.warship, &f.utility, &f.bomber})
    s += " " + opt(*v);
  // The player whose report supplied the row, which shows the sighting that won when several
  // players saw the fleet.
  return s + " from " + std::to_string(f.sourcePlayer);
}

// One report file of a case. The style decides both the header and the path, and the line end is
// used after the header too.
struct File {
  int player;
  bool oldStyle;
  std::vector<std::string> lines;  // after the header
  const char* end = "\r\n";
};

FleetReport reportOf(const File& f) {
  FleetReport r;
  r.player = f.player;
  r.oldStyle = f.oldStyle;
  // New-style reports carry the player's number in the extension, so player 3's is GAME.F3; the
  // old style has the one name GAME.FLE, and the player is known only from the report's own field.
  r.path = f.oldStyle ? "GAME.FLE" : "GAME.F" + std::to_string(f.player);
  r.bytes = std::string(f.oldStyle ? kOldHeader : kNewHeader) + f.end;
  for (const std::string& l : f.lines) r.bytes += l + f.end;
  return r;
}

// What ownScout reads back as. The "2y" becomes 2 and "0%" becomes 0, while planet numbers 2 and 3
// and the destination's 500,600 are looked up in the game's planets by name.
const std::string kOwnScoutSeen =
    "1 Humanoid #4 'Long Range Scout #4' 300,400 at 'Beta' 2 to 'Gamma Prime' 3 500,600 plan 'Default' ships 2 "
    "cargo 10/20/30/40 fuel 150 mass 64 warp 6 eta 2 cloak 0 scan 150/0 task 'None' kinds 0 0 0 0 0 2 0 0 0 from "
    "1";

// A fleet is known by its owner and its number, so sightings with different names can be one
// fleet. Each fleet ends up as one row.
TEST(FleetReports, LinesMergeIntoOneRowPerFleet) {
  struct Case {
    const char* what;
    std::vector<File> files;
    std::vector<std::string> fleets;  // as described, in the table's order
    // Cases that give no races play with these three. "Humanoid" is also the beginning of
    // "Humanoid Rebels", so matching a fleet's name to a race has to prefer the longer one.
    std::vector<std::string> races = {"Humanoid", "Rabbitoid", "Humanoid Rebels"};
  };
  // A fleet as a foreign player sees it. "?", "Unknown" and an empty field all have to come out as
  // unknown, not as 0.
  const Fields foreignRaider = {{FleetField::FleetName, "Rabbitoid Raider #7"},
                                {FleetField::X, "110"},
                                {FleetField::Y, "205"},
                                {FleetField::Destination, "Alpha"},
                                {FleetField::ShipCount, "?"},
                                {FleetField::Owner, "Rabbitoid"},
                                {FleetField::Eta, "1y"},
                                {FleetField::Warp, "Unknown"},
                                {FleetField::Mass, "1200"},
                                {FleetField::Cloak, "50%"},
                                {FleetField::Warship, "3"},
                                {FleetField::Bomber, "1"}};
  // The winning sighting is taken whole and not filled up from the others. The owner's report wins
  // even with 6 fields against 29, leaving fuel and cargo unknown. Between two foreign reports the
  // one with more known fields wins: player 3's adds a ship count and a warp speed, so it beats
  // player 1's. In a tie the lower player number wins, whatever the order of the files. Rows are
  // sorted by owner, then by number as a number, so 2 comes before 12; owner 0, an unknown race,
  // comes last.
  const std::vector<Case> cases = {
      {"an old-style line as the game writes it, CR LF",
       {{1, true, {"Humanoid Armed Probe #1\t1229\t1473\t\t-- \tDefault\t1\t0\t0\t0\t0\t23"}}},
       {"1 Humanoid #1 'Humanoid Armed Probe #1' 1229,1473 at '' 0 to '' 0 ?,? plan 'Default' ships 1 cargo "
        "0/0/0/0 fuel 23 mass ? warp ? eta ? cloak ? scan ?/? task '' kinds ? ? ? ? ? ? ? ? ? from 1"}},
      {"an old-style line of LF ends whose name names no race: the one race loaded owns it",
       {{2, true, {"Probe #3\t100\t200\tAlpha\tBeta\tDefault\t1\t0\t0\t0\t0\t5"}, "\n"}},
       {"2 Rabbitoid #3 'Probe #3' 100,200 at 'Alpha' 1 to 'Beta' 2 300,400 plan 'Default' ships 1 cargo 0/0/0/0 "
        "fuel 5 mass ? warp ? eta ? cloak ? scan ?/? task '' kinds ? ? ? ? ? ? ? ? ? from 2"},
       {"", "Rabbitoid"}},
      {"the game names a race's fleets by its singular",
       {{1, true, {"Rabbitoid Armed Probe #1\t1229\t1473\t\t-- \tDefault\t1\t0\t0\t0\t0\t23"}}},
       {"2 Rabbitoids #1 'Rabbitoid Armed Probe #1' 1229,1473 at '' 0 to '' 0 ?,? plan 'Default' ships 1 cargo "
        "0/0/0/0 fuel 23 mass ? warp ? eta ? cloak ? scan ?/? task '' kinds ? ? ? ? ? ? ? ? ? from 1"},
       {"Humanoids", "Rabbitoids"}},
      {"the longest race name that begins the fleet's name owns it",
       {{1, true, {"Humanoid Rebels Raider #2\t1\t2\t\t-- \tDefault\t1\t0\t0\t0\t0\t5"}}},
       {"3 Humanoid Rebels #2 'Humanoid Rebels Raider #2' 1,2 at '' 0 to '' 0 ?,? plan 'Default' ships 1 cargo "
        "0/0/0/0 fuel 5 mass ? warp ? eta ? cloak ? scan ?/? task '' kinds ? ? ? ? ? ? ? ? ? from 1"}},
      {"a new-style line with every field, LF", {{1, false, {newLine(ownScout())}, "\n"}}, {kOwnScoutSeen}},
      {"a foreign fleet: empty fields, unknown figures, an ETA in years and a cloak in percent",
       {{1, false, {newLine(foreignRaider)}}},
       {"2 Rabbitoid #7 'Rabbitoid Raider #7' 110,205 at '' 0 to 'Alpha' 1 100,200 plan '' ships ? cargo ?/?/?/? "
        "fuel ? mass 1200 warp ? eta 1 cloak 50 scan ?/? task '' kinds ? ? ? ? ? ? 3 ? 1 from 1"}},
      {"seen by two players: the owner's own report wins over a fuller one",
       {{2, false, {newLine(with(ownScout(), {{FleetField::FleetName, "Humanoid Long Range Scout #4"}}))}},
        {1,
         false,
         {newLine({{FleetField::FleetName, "Long Range Scout #4"},
                   {FleetField::X, "300"},
                   {FleetField::Y, "400"},
                   {FleetField::Destination, "-- "},
                   {FleetField::ShipCount, "2"},
                   {FleetField::Owner, "Humanoid"}})}}},
       {"1 Humanoid #4 'Long Range Scout #4' 300,400 at '' 0 to '' 0 ?,? plan '' ships 2 cargo ?/?/?/? fuel ? "
        "mass ? warp ? eta ? cloak ? scan ?/? task '' kinds ? ? ? ? ? ? ? ? ? from 1"}},
      {"seen by two others: the fuller line wins",
       {{1, false, {newLine(foreignRaider)}},
        {3, false, {newLine(with(foreignRaider, {{FleetField::ShipCount, "4"}, {FleetField::Warp, "5"}}))}}},
       {"2 Rabbitoid #7 'Rabbitoid Raider #7' 110,205 at '' 0 to 'Alpha' 1 100,200 plan '' ships 4 cargo ?/?/?/? "
        "fuel ? mass 1200 warp 5 eta 1 cloak 50 scan ?/? task '' kinds ? ? ? ? ? ? 3 ? 1 from 3"}},
      {"seen alike by two others: the lower report's line",
       {{3, false, {newLine(with(foreignRaider, {{FleetField::Mass, "1300"}}))}},
        {1, false, {newLine(foreignRaider)}}},
       {"2 Rabbitoid #7 'Rabbitoid Raider #7' 110,205 at '' 0 to 'Alpha' 1 100,200 plan '' ships ? cargo ?/?/?/? "
        "fuel ? mass 1200 warp ? eta 1 cloak 50 scan ?/? task '' kinds ? ? ? ? ? ? 3 ? 1 from 1"}},
      {"a renamed fleet is the same fleet: its number stays",
       {{3,
         false,
         {newLine(with(ownScout(),
                       {{FleetField::FleetName, "Humanoid Long Range Scout #4"}, {FleetField::Task, ""}}))}},
        {1, false, {newLine(with(ownScout(), {{FleetField::FleetName, "Eyes Of The Empire #4"}}))}}},
       {"1 Humanoid #4 'Eyes Of The Empire #4' 300,400 at 'Beta' 2 to 'Gamma Prime' 3 500,600 plan 'Default' "
        "ships 2 "
        "cargo 10/20/30/40 fuel 150 mass 64 warp 6 eta 2 cloak 0 scan 150/0 task 'None' kinds 0 0 0 0 0 2 0 0 0 "
        "from 1"}},
      {"owners in order, then numbers; a race the game does not know last",
       {{1,
         false,
         {newLine(with(foreignRaider, {{FleetField::FleetName, "Raider #12"}})),
          newLine(with(ownScout(), {{FleetField::FleetName, "Scout #9"}})),
          newLine(with(foreignRaider, {{FleetField::Owner, "Ghosts"}, {FleetField::FleetName, "Ghost #1"}})),
          newLine(with(foreignRaider, {{FleetField::FleetName, "Raider #2"}})), newLine(ownScout())}}},
       {kOwnScoutSeen,
        // Each row is one fleet, cut over lines: the strings joined are meant.
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
        "1 Humanoid #9 'Scout #9' 300,400 at 'Beta' 2 to 'Gamma Prime' 3 500,600 plan 'Default' ships 2 cargo "
        "10/20/30/40 fuel 150 mass 64 warp 6 eta 2 cloak 0 scan 150/0 task 'None' kinds 0 0 0 0 0 2 0 0 0 from 1",
        "2 Rabbitoid #2 'Raider #2' 110,205 at '' 0 to 'Alpha' 1 100,200 plan '' ships ? cargo ?/?/?/? fuel ? "
        "mass "
        "1200 warp ? eta 1 cloak 50 scan ?/? task '' kinds ? ? ? ? ? ? 3 ? 1 from 1",
        "2 Rabbitoid #12 'Raider #12' 110,205 at '' 0 to 'Alpha' 1 100,200 plan '' ships ? cargo ?/?/?/? fuel ? "
        "mass 1200 warp ? eta 1 cloak 50 scan ?/? task '' kinds ? ? ? ? ? ? 3 ? 1 from 1",
        "0 Ghosts #1 'Ghost #1' 110,205 at '' 0 to 'Alpha' 1 100,200 plan '' ships ? cargo ?/?/?/? fuel ? mass "
        "1200 "
        "warp ? eta 1 cloak 50 scan ?/? task '' kinds ? ? ? ? ? ? 3 ? 1 from 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g = smallGame(c.races);
    std::vector<FleetReport> reports;
    for (const File& f : c.files) reports.push_back(reportOf(f));
    std::vector<LoadWarning> warnings;
    const FleetTable fleets = readFleetReports(g, reports, warnings);
    std::vector<std::string> seen;
    for (const Fleet& f : fleets) seen.push_back(describe(f));
    // Compares whole rows in order, so a lost, doubled or misplaced fleet fails as surely as a
    // wrong figure.
    EXPECT_EQ(seen, c.fleets);
    // Only the fleet of a race the game does not know is told of.
    for (const LoadWarning& w : warnings) EXPECT_NE(w.fault.find("Ghosts"), std::string::npos) << w.fault;
  }
}

// A line is skipped only when it lacks what a fleet cannot do without: a number at the end of its
// name, or a position. Other faults leave the fleet in the table, with what is missing or
// unreadable taken as unknown.
TEST(FleetReports, DamagedFilesAreToldAndTheRestIsRead) {
  struct Case {
    const char* what;
    // A std::string and not a C string, because one case holds a NUL byte that would end the
    // latter early.
    std::string bytes;  // of GAME.F1
    std::vector<LoadWarning> warnings;
    size_t fleets;
  };
  const std::string h = std::string(kNewHeader) + "\r\n";
  const std::string good = newLine(ownScout()) + "\r\n";
  const std::vector<Case> cases = {
      {"a sound file", h + good, {}, 1},
      {"an empty file", "", {{"GAME.F1", 0, "the file is empty: it is no fleet report"}}, 0},
      {"no header: the first line is a fleet's",
       good,
       {{"GAME.F1", 1,
         "the first line is not a fleet report's header, which begins \"Fleet Name\": it is read as a fleet's "
         "line"}},
       1},
      {"names without a fleet number are skipped",
       h + newLine(with(ownScout(), {{FleetField::FleetName, "Nameless"}})) + "\r\n" + good +
           newLine(with(ownScout(), {{FleetField::FleetName, "Other #x"}})) + "\r\n",
       {{"GAME.F1", 2,
         "the fleet's name \"Nameless\" ends in no fleet number \"#N\", by which the game knows a fleet: the line "
         "is "
         "skipped (2 such lines, this the first)"}},
       1},
      {"a fleet without a position is skipped",
       h + good + newLine(with(ownScout(), {{FleetField::Y, "far"}, {FleetField::FleetName, "B #5"}})) + "\r\n",
       {{"GAME.F1", 3,
         "field 3 (Y) holds \"far\", where the game writes the fleet's position: the line is skipped"}},
       1},
      {"a line cut short keeps what it has",
       h + good + "Humanoid Cut #6\t10\t20\tAlpha\r\n",
       {{"GAME.F1", 3,
         "stops after field 4, where a fleet line holds 29: the line is cut short, its missing fields read as "
         "unknown"}},
       2},
      {"text where a figure belongs reads as unknown, told once",
       h + newLine(with(ownScout(), {{FleetField::Warp, "fast"}})) + "\r\n" +
           newLine(with(ownScout(), {{FleetField::Mass, "-3"}, {FleetField::FleetName, "B #5"}})) + "\r\n",
       {{"GAME.F1", 2,
         "field 15 (Warp) holds \"fast\", where the game writes a number: it is read as unknown (2 such lines, "
         "this "
         "the first)"}},
       2},
      {"a planet the map does not hold",
       h + newLine(with(ownScout(), {{FleetField::Planet, "Nowhere"}})) + "\r\n",
       {{"GAME.F1", 2, "the fleet is at \"Nowhere\", which is no planet of the map"}},
       1},
      {"control bytes",
       h + newLine(with(ownScout(), {{FleetField::Task, std::string("a\0b", 3)}})) + "\r\n",
       {{"GAME.F1", 2, "holds a NUL or another control character, which no text report holds"}},
       1},
      {"an owner of no known race",
       h + newLine(with(ownScout(), {{FleetField::Owner, "Ghosts"}})) + "\r\n",
       {{"GAME.F1", 2, "the fleet's owner \"Ghosts\" is no race of the game: its owner's player is unknown"}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Game g = smallGame();
    // The values follow the order path, player, old style, bytes. The path must be the file name
    // that the expected warnings carry.
    FleetReport r{"GAME.F1", 1, false, c.bytes};
    std::vector<LoadWarning> warnings;
    // A span of one passes the single report without building a vector.
    const FleetTable fleets = readFleetReports(g, std::span<const FleetReport>(&r, 1), warnings);
    // Text, line and order of the warnings must all match, and a sound file must give none.
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(fleets.size(), c.fleets);
  }
}

// Only the extension changes; the folder and the base name keep their case, so game.p12 gives
// game.F12.
TEST(FleetReports, NamesBesideTheirPlanetReports) {
  EXPECT_EQ(fleetReportPath("/g/GAME.P3", 3), "/g/GAME.F3");
  EXPECT_EQ(fleetReportPath("/g/game.p12", 12), "/g/game.F12");
  // Player 0 stands for the old-style report, which has no number in its name.
  EXPECT_EQ(fleetReportPath("/g.d/GAME.PLA", 0), "/g.d/GAME.FLE");
  // The dot belongs to the folder, not to an extension: the name has none, so .F1 is added and the
  // path is not cut at "/g".
  EXPECT_EQ(fleetReportPath("/g.d/GAME", 1), "/g.d/GAME.F1");
}

}  // namespace
}  // namespace corvane::model

/*
 * Checks the fleet table from the model's fleets to its two outputs, the CSV text and the rows as
 * shown. Small helpers build fleets with a few fixed fields and wrap them in a game;
 * buildFleetTable turns that game into rows, which fleetCsv writes out or sortFleetRows puts in
 * order. The expected values fix how unknown figures, name-like formulas, equal sort keys and
 * unowned fleets come out, so a change to the columns or their order has to be followed here.
 */
#include "tables/fleet_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/csv_reader.h"

namespace corvane::tables {
namespace {

using model::Fleet;

// Sets only what a distant sighting tells. The figures are left as the model's default, which the
// tests count on as unknown; a test that needs a figure assigns it afterwards.
Fleet fleet(int16_t owner, int32_t number, std::string name) {
  Fleet f;
  f.ownerNo = owner;
  f.number = number;
  f.owner = owner == 1 ? "Humanoid" : "Hulk";
  f.name = std::move(name);
  f.x = 1229;
  f.y = 1473;
  f.sourcePlayer = 1;
  return f;
}

model::Game gameOf(std::vector<Fleet> fleets) {
  model::Game g;
  g.fleets = std::move(fleets);
  return g;
}

std::vector<std::string> shownColumn(const FleetTable& t, int column) {
  std::vector<std::string> out;
  for (int r = 0; r < t.rows(); ++r) out.push_back(t.shown(r, column).text);
  return out;
}

TEST(FleetCsv, EveryFieldHasItsColumnAndUnknownFiguresStayEmpty) {
  Fleet full = fleet(1, 7, "Armed Probe #7");
  full.planet = "Alpha";
  full.destination = "Beta";
  full.destX = 1300;
  full.destY = 1400;
  full.eta = 2;
  full.warp = 6;
  full.battlePlan = "Default";
  full.task = "Patrol";
  full.ships = 3;
  full.mass = 250;
  full.iron = 10;
  // Zero is a known figure and must come out as "0". Only figures left unset give an empty field,
  // as the second fleet shows.
  full.bora = 0;
  full.germ = 5;
  full.colonists = 200;
  full.fuel = 23;
  full.cloak = 50;
  full.scan = 100;
  full.pen = 0;
  full.mining = 0;
  full.sweep = 0;
  full.laying = 0;
  full.terra = 0;
  full.unarmed = 0;
  full.scout = 1;
  full.warship = 2;
  full.utility = 0;
  full.bomber = 0;
  // A foreign fleet seen from afar: the report gave its name and place only.
  Fleet seen = fleet(2, 3, "Santa Maria #3");
  seen.sourcePlayer = 1;
  const FleetTable t = buildFleetTable(gameOf({full, seen}));
  const std::string csv = fleetCsv(t);

  std::string fault;
  const auto records = testing::readCsv(csv, &fault);
  ASSERT_TRUE(records) << fault;
  // One heading record and one record for each of the two fleets.
  ASSERT_EQ(records->size(), 3u);
  const std::vector<std::string> headings = {
      "#",      "Fleet Name", "Owner", "Player",      "X",       "Y",        "Planet", "Destination", "Dest X",
      "Dest Y", "ETA",        "Warp",  "Battle Plan", "Task",    "Ship Cnt", "Mass",   "Iron",        "Bora",
      "Germ",   "Col",        "Fuel",  "Cloak",       "Scan",    "Pen",      "Mining", "Sweep",       "Laying",
      "Terra",  "Unarmed",    "Scout", "Warship",     "Utility", "Bomber",   "Seen By"};
  EXPECT_EQ((*records)[0], headings);
  EXPECT_EQ((*records)[1], (std::vector<std::string>{"7",        "Armed Probe #7",
                                                     "Humanoid", "1",
                                                     "1229",     "1473",
                                                     "Alpha",    "Beta",
                                                     "1300",     "1400",
                                                     "2",        "6",
                                                     "Default",  "Patrol",
                                                     "3",        "250",
                                                     "10",       "0",
                                                     "5",        "200",
                                                     "23",       "50",
                                                     "100",      "0",
                                                     "0",        "0",
                                                     "0",        "0",
                                                     "0",        "1",
                                                     "2",        "0",
                                                     "0",        "1"}));
  // Starts with every column empty and fills in only what the sighting told, so a figure wrongly
  // written as 0 shows up. Index 33 is "Seen By", the last of the 34 headings.
  std::vector<std::string> blank(kFleetColumns, "");
  blank[0] = "3";
  blank[1] = "Santa Maria #3";
  blank[2] = "Hulk";
  blank[3] = "2";
  blank[4] = "1229";
  blank[5] = "1473";
  blank[33] = "1";
  EXPECT_EQ((*records)[2], blank);
  // Written as the planet grid writes its table: every record ends CR LF.
  EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
}

TEST(FleetCsv, NamesAreTextsWhateverTheyLookLike) {
  struct Case {
    std::string name;   // Latin-1, as the reports keep it
    std::string field;  // the bytes of the CSV field
  };
  const std::vector<Case> cases = {
      {"Scout #1", "Scout #1"},
      {"-15", "'-15"},  // a name, not minus fifteen: a spreadsheet would take it for a figure
      {"=1+2 #4", "'=1+2 #4"},
      {"Ross, Jr. #2", "\"Ross, Jr. #2\""},
      {"\xC9toile #9", "\xC3\x89toile #9"},
  };
  for (const Case& c : cases) {
    const FleetTable t = buildFleetTable(gameOf({fleet(1, 1, c.name)}));
    // The leading CR LF ties the match to the start of a record, and the owner fields after the
    // name close it. For "-15" the text looked for is CR LF, then 1,'-15,Humanoid,1, so a missing
    // or an extra quote mark fails.
    EXPECT_NE(fleetCsv(t).find("\r\n1," + c.field + ",Humanoid,1,"), std::string::npos) << c.name;
  }
}

TEST(FleetSort, TextsIgnoreCaseFiguresCompareAsNumbersAndUnknownsComeFirst) {
  // Built in the order a, b, c, d. The names of b and d differ only in case and their ship counts
  // are equal, so they show whether ties keep this order.
  Fleet a = fleet(1, 1, "beta #1");
  a.ships = 12;
  Fleet b = fleet(1, 2, "Alpha #2");
  b.ships = 9;
  Fleet c = fleet(2, 1, "Gamma #1");  // ships unknown
  Fleet d = fleet(2, 2, "alpha #2");
  d.ships = 9;
  struct Case {
    const char* column;
    bool ascending;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"Fleet Name", true, {"Alpha #2", "alpha #2", "beta #1", "Gamma #1"}},
      {"Fleet Name", false, {"Gamma #1", "beta #1", "Alpha #2", "alpha #2"}},
      // 9 before 12 as figures (as texts "12" would come first); the unknown before all.
      {"Ship Cnt", true, {"Gamma #1", "Alpha #2", "alpha #2", "beta #1"}},
      // Descending keeps equal keys in their order too.
      {"ship cnt", false, {"beta #1", "Alpha #2", "alpha #2", "Gamma #1"}},
      {"Player", false, {"Gamma #1", "alpha #2", "beta #1", "Alpha #2"}},
  };
  for (const Case& k : cases) {
    // Built afresh for each case: on a table already sorted, ties would keep the order of the case
    // before and not a, b, c, d.
    FleetTable t = buildFleetTable(gameOf({a, b, c, d}));
    // The lookup ignores case, as "ship cnt" shows, and gives no value for a heading the table
    // lacks.
    const std::optional<int> column = fleetColumnNamed(k.column);
    ASSERT_TRUE(column) << k.column;
    sortFleetRows(t, *column, k.ascending);
    EXPECT_EQ(shownColumn(t, 1), k.names) << k.column << (k.ascending ? " ascending" : " descending");
  }
  EXPECT_FALSE(fleetColumnNamed("Starbase"));
}

TEST(FleetTableRows, AreTintedWithTheOwnersColourAThirdAsBright) {
  model::Game g = gameOf({fleet(3, 1, "Scout #1"), fleet(0, 2, "Lost #2")});
  g.colours.set(3, {255, 128, 0});
  const FleetTable t = buildFleetTable(g);
  // Each channel is divided by three and rounded to nearest: 255 gives 85, and 128 gives 42.67 and
  // so 43, where cutting off would give 42.
  EXPECT_EQ(t.background[0], (model::Rgb{85, 43, 0}));
  // No owner told: black, as an unowned planet's row.
  EXPECT_EQ(t.background[1], (model::Rgb{0, 0, 0}));
  // Column 3 is "Player". Owner number 0 means nobody, so the field is empty and not "0".
  EXPECT_EQ(t.shown(1, 3).text, "");
}

}  // namespace
}  // namespace corvane::tables

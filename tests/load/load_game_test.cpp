#include "load/load_game.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "model/companion_files.h"
#include "model/load_error.h"
#include "support/fixtures.h"

namespace corvane::load {
using model::Attr;
using model::Col;
using model::Game;
using model::Rgb;
namespace {

using testing::TempDir;

// A report line: the given fields (1-based), every field followed by a tab.
std::string line(std::map<int, std::string> fields, int count = 37) {
  std::string s;
  for (int f = 1; f <= count; ++f) s += fields[f] + "\t";
  return s + "\r\n";
}

const std::string kHeader = "Planet Name\tOwner\tStarbase\tReport Age\r\n";

// Three planets; player 1 (the user, Alphans) owns Home; player 2 (Betans) owns Far; Mid is
// seen by both, fresher by player 2.
struct SmallGame {
  TempDir dir;
  LoadRequest request;
  SmallGame() {
    dir.write("G.map", "#\tX\tY\tName\r\n1\t1100\t1100\tHome\r\n2\t1200\t1150\tMid\r\n3\t1300\t1300\tFar\r\n");
    dir.write("G.P1",
              kHeader +
                  line({{1, "Home"},
                        {2, "Alphans"},
                        {3, "Space Station"},
                        {4, "0"},
                        {5, "500000"},
                        {6, "87%"},
                        {7, "Factory"},
                        {10, "40%"},
                        {20, "500"},
                        {21, "1.00g"},
                        {22,
                         "20\xB0"
                         "C"},
                        {23, "50mR"},
                        {34, "-1"},
                        {35, "300"}}) +
                  line({{1, "Mid"}, {2, "Betans"}, {4, "3"}, {5, "40000"}, {21, "1.20g"}, {22, "0"}, {23, "40"}}) +
                  line({{1, "Far"}, {2, "Betans"}, {4, "5"}, {5, "90000"}}));
    dir.write("G.P2", kHeader +
                          line({{1, "Far"},
                                {2, "Betans"},
                                {4, "0"},
                                {5, "300000"},
                                {7, "Mine"},
                                {20, "300"},
                                {21, "2.00g"},
                                {22, "-40"},
                                {23, "70"}}) +
                          line({{1, "Mid"}, {2, ""}, {4, "1"}, {5, ""}, {21, "1.20g"}, {22, "0"}, {23, "40"}}));
    request.mapPath = dir.file("G.map");
    for (int s : {1, 2}) {
      request.fileSet[s].path = dir.file("G.P" + std::to_string(s));
      request.fileSet[s].selected = true;
    }
    request.myRace = 1;
    request.loadMode = {model::DataMode::Advanced, false};
  }
};

TEST(LoadGame, MergesReportsAndAnalysesTheGame) {
  SmallGame g;
  Game game = loadGame(g.request);
  const model::PlanetTable& p = game.planets;
  EXPECT_EQ(game.planetCount, 3);
  EXPECT_EQ(game.races.name(1), "Alphans");
  EXPECT_EQ(game.races.name(2), "Betans");
  EXPECT_EQ(game.raceCount, 2);  // the named races, counted here and nowhere else
  EXPECT_EQ(p.num(1, Col::OwnerNo), 1);
  EXPECT_EQ(p.num(1, Col::SOI), 44);  // Space Station base 1.0, 50 x 10000 colonists, 40% defences
  EXPECT_EQ(p.num(1, Col::GateRange), 10000);
  EXPECT_EQ(p.at(2, Col::Owner).textValue(), "");  // player 2's fresher view: now unowned
  EXPECT_EQ(p.num(2, Col::SourcePlayer), 2);
  EXPECT_EQ(p.num(3, Col::OwnerNo), 2);
  EXPECT_EQ(p.at(3, Col::Population).textValue(), "300000");
  EXPECT_EQ(game.races.num(Attr::TotalPlanets, 2), 1);
  EXPECT_GT(p.num(1, Col::StarsScore), 0);
  EXPECT_FALSE(game.grid.has_value());
}

TEST(LoadGame, StepTimesAndLoadingTwiceGivesTheSameGame) {
  SmallGame g;
  g.request.loadMode = {model::DataMode::Advanced, true};
  std::vector<base::StepTime> timings;
  LoadOptions options;
  options.timings = &timings;
  Game a = loadGame(g.request, options);
  Game b = loadGame(g.request);
  EXPECT_EQ(a.planets, b.planets);
  EXPECT_EQ(a.races, b.races);
  EXPECT_EQ(a.grid, b.grid);
  ASSERT_TRUE(a.grid.has_value());
  std::vector<std::string> steps;
  for (const auto& t : timings) steps.push_back(t.step);
  EXPECT_EQ(steps, (std::vector<std::string>{"map", "reports", "lost planets", "planet scores", "players",
                                             "fleets", "race totals", "influence grid", "colour file",
                                             "annotation file", "race data file"}));
}

// A year kept elsewhere (the game's history) loads from its reports' bytes through the same
// steps as the files: the same game, and the bytes handed back are those the load used.
TEST(LoadGame, ReportsFromKeptBytesLoadAsTheirFilesDo) {
  SmallGame g;
  std::map<int, std::string> read;
  LoadOptions options;
  options.reportsRead = &read;
  const Game fromFiles = loadGame(g.request, options);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[2], testing::readAll(g.dir.file("G.P2")));

  auto kept = std::make_shared<std::map<std::string, std::string>>();
  for (const auto& [slot, bytes] : read) (*kept)[g.request.fileSet[slot].path] = bytes;
  // The files change on disk after the year was kept: the kept bytes are what is loaded.
  g.dir.write("G.P2", kHeader);
  LoadRequest fromKept = g.request;
  fromKept.reportBytes = kept;
  std::map<int, std::string> readAgain;
  options.reportsRead = &readAgain;
  const Game game = loadGame(fromKept, options);
  EXPECT_EQ(game.planets, fromFiles.planets);
  EXPECT_EQ(game.races, fromFiles.races);
  EXPECT_EQ(readAgain, read);

  kept->erase(g.request.fileSet[2].path);
  try {
    loadGame(fromKept);
    FAIL() << "a report missing from the kept bytes loaded";
  } catch (const model::LoadError& e) {
    EXPECT_EQ(e.file(), g.request.fileSet[2].path);
  }
}

TEST(LoadGame, BasicDataReadsOnlyTheOldStyleReport) {
  SmallGame g;
  g.dir.write(
      "G.PLA",
      kHeader +
          line({{1, "Home"}, {2, "Alphans"}, {4, "0"}, {5, "500000"}, {20, "500"}, {21, "1.00g"}, {23, "50"}},
               20));
  LoadRequest r = g.request;
  r.fileSet = {};
  r.fileSet[1].path = g.dir.file("G.PLA");
  r.fileSet[1].selected = true;
  r.loadMode = {model::DataMode::Basic, false};
  Game game = loadGame(r);
  EXPECT_EQ(game.races.name(1), "Alphans");
  EXPECT_TRUE(game.planets.at(1, Col::Grav).isEmpty());
  EXPECT_TRUE(game.planets.at(3, Col::AgeText).isEmpty());
  EXPECT_EQ(game.races.num(Attr::MinGrav, 1), 8);  // no range estimate from basic data
}

// A fleet report line of the given fields (1-based), every field followed by a tab.
std::string fleetLine(std::map<int, std::string> fields, int count = 29) { return line(std::move(fields), count); }

const std::string kFleetHeader = "Fleet Name\tX\tY\tPlanet\tDestination\tBattle Plan\tShip Cnt\r\n";

// Each report's fleet report beside it, its name in any case: one fleet per owner and number,
// the owner's own view winning, the planets matched to the map. A report without one is no
// fault, and a damaged one is told without failing the load.
TEST(LoadGame, ReadsAndMergesTheFleetReportsBesideTheReports) {
  {
    SmallGame g;
    const Game game = loadGame(g.request);
    EXPECT_TRUE(game.fleets.empty());
    EXPECT_TRUE(game.warnings.empty());
  }
  SmallGame g;
  g.dir.write(
      "g.f1",
      kFleetHeader +
          fleetLine({{1, "Scout #3"},
                     {2, "1100"},
                     {3, "1100"},
                     {4, "Home"},
                     {5, "Far"},
                     {7, "1"},
                     {13, "Alphans"},
                     {14, "2y"}}) +
          fleetLine({{1, "Betans Raider #1"}, {2, "1190"}, {3, "1150"}, {5, "Home"}, {13, "Betans"}, {27, "4"}}));
  g.dir.write(
      "G.F2",
      kFleetHeader +
          fleetLine(
              {{1, "Raider #1"}, {2, "1190"}, {3, "1150"}, {5, "-- "}, {7, "4"}, {13, "Betans"}, {27, "4"}}) +
          fleetLine({{1, "Alphans Scout #3"},
                     {2, "1100"},
                     {3, "1100"},
                     {4, "Home"},
                     {5, "Far"},
                     {7, "1"},
                     {13, "Alphans"},
                     {14, "2y"},
                     {15, "6"},
                     {16, "40"}}));
  const Game game = loadGame(g.request);
  EXPECT_TRUE(game.warnings.empty());
  ASSERT_EQ(game.fleets.size(), 2u);
  const model::Fleet& scout = game.fleets[0];
  EXPECT_EQ(scout.ownerNo, 1);
  EXPECT_EQ(scout.number, 3);
  EXPECT_EQ(scout.name, "Scout #3");  // the owner's own report, though the other told more
  EXPECT_EQ(scout.sourcePlayer, 1);
  EXPECT_EQ(scout.planetNo, 1);
  EXPECT_EQ(scout.destPlanetNo, 3);
  EXPECT_EQ(scout.destX, 1300);  // map coordinates, as the fleet's own
  EXPECT_EQ(scout.destY, 1300);
  EXPECT_EQ(scout.eta, 2);
  const model::Fleet& raider = game.fleets[1];
  EXPECT_EQ(raider.ownerNo, 2);
  EXPECT_EQ(raider.name, "Raider #1");
  EXPECT_EQ(raider.destination, "");
  EXPECT_EQ(raider.sourcePlayer, 2);
  EXPECT_TRUE(raider.armed());

  // Another spelling of a fleet report's name is passed over and told; damage is told.
  g.dir.write("G.F1", kFleetHeader + "Scout\t1\t2\t\r\n");
  const Game damaged = loadGame(g.request);
  ASSERT_EQ(damaged.warnings.size(), 2u);
  EXPECT_EQ(damaged.warnings[0], model::passedOverWarning(g.dir.file("g.f1"), g.dir.file("G.F1")));
  EXPECT_EQ(damaged.warnings[1].file, g.dir.file("G.F1"));
  EXPECT_EQ(damaged.warnings[1].line, 2);
  ASSERT_EQ(damaged.fleets.size(), 2u);
  EXPECT_EQ(damaged.fleets[0].sourcePlayer, 2);
  EXPECT_EQ(damaged.fleets[0].name, "Alphans Scout #3");
}

TEST(LoadGame, AFleetReportThatCannotBeReadIsToldAndTheLoadGoesOn) {
  SmallGame g;
  if (!testing::writeUnreadable(g.dir, "G.F2")) GTEST_SKIP() << "no unreadable file on this system";
  g.dir.write("G.F1", kFleetHeader + fleetLine({{1, "Scout #3"}, {2, "1100"}, {3, "1100"}, {13, "Alphans"}}));
  const Game game = loadGame(g.request);
  ASSERT_EQ(game.warnings.size(), 1u);
  EXPECT_EQ(game.warnings[0].file, g.dir.file("G.F2"));
  EXPECT_EQ(game.warnings[0].line, 0);
  EXPECT_NE(game.warnings[0].fault.find("cannot be read"), std::string::npos) << game.warnings[0].fault;
  ASSERT_EQ(game.fleets.size(), 1u);
  EXPECT_EQ(game.fleets[0].name, "Scout #3");
}

TEST(LoadGame, TheOldStyleReportHasItsOldStyleFleetReport) {
  SmallGame g;
  g.dir.write("G.PLA", kHeader + line({{1, "Home"}, {2, "Alphans"}, {4, "0"}, {5, "500000"}, {20, "500"}}, 20));
  g.dir.write("G.FLE",
              "Fleet Name\tX\tY\tPlanet\tDestination\tBattle Plan\tShip Cnt\tIron\tBora\tGerm\tCol\tFuel\r\n"
              "Armed Probe #1\t1229\t1473\t\t-- \tDefault\t1\t0\t0\t0\t0\t23\r\n");
  // Fleet reports of the new style are not the old-style report's.
  g.dir.write("G.F1", kFleetHeader + fleetLine({{1, "Scout #3"}, {2, "1100"}, {3, "1100"}}));
  LoadRequest r = g.request;
  r.fileSet = {};
  r.fileSet[1].path = g.dir.file("G.PLA");
  r.fileSet[1].selected = true;
  r.loadMode = {model::DataMode::Basic, false};
  const Game game = loadGame(r);
  EXPECT_TRUE(game.warnings.empty());
  ASSERT_EQ(game.fleets.size(), 1u);
  EXPECT_EQ(game.fleets[0].ownerNo, 1);  // the one race loaded
  EXPECT_EQ(game.fleets[0].owner, "Alphans");
  EXPECT_EQ(game.fleets[0].fuel, 23);
}

TEST(LoadGame, CompanionFilesFollowTheAnalysis) {
  SmallGame g;
  // Colours and race data are tied to names, so they apply once the players are known; the
  // saved ranges replace the estimate of the totals step.
  g.dir.write("G.CVC", "\"Betans\",7,10,20,30\r\n\"Nobody\",1,1,1,1\r\n");
  std::string record = "\"Betans\"\r\n0.5\r\n2\r\n-50\r\n50\r\n10\r\n90\r\n0\r\n1\r\n0\r\n\"JoaT\"\r\n";
  for (int k = 0; k < 14; ++k) record += (k == 2 ? "1\r\n" : "0\r\n");
  record += "\"careful\"\r\n";
  g.dir.write("G.CVD", record);
  g.dir.write("G.CVL", "C,1100,1100,50,3\r\n");
  // The allies by their names too (the Betans are player 2 here, not 9); never the user's race.
  g.dir.write("G.CVA", "\"Betans\",9\r\n\"Alphans\",1\r\n");
  Game game = loadGame(g.request);
  EXPECT_EQ(game.alliedPath, g.dir.file("G.CVA"));
  std::array<bool, model::kMaxPlayers + 1> allied{};
  allied[2] = true;
  EXPECT_EQ(game.allied, allied);
  EXPECT_EQ(game.colours.of(2), (Rgb{10, 20, 30}));
  EXPECT_EQ(game.colours.of(1), (Rgb{255, 0, 0}));
  EXPECT_EQ(game.races.num(Attr::MinGrav, 2), 0.5);
  EXPECT_EQ(game.races.num(Attr::TempImmune, 2), 1);
  EXPECT_EQ(game.races.at(Attr::PRT, 2).textValue(), "JoaT");
  EXPECT_EQ(game.races.num(model::lrt(3), 2), 1);
  EXPECT_EQ(game.races.at(Attr::RaceNotes, 2).textValue(), "careful");
  EXPECT_EQ(game.annotationList, "C,1100,1100,50,3\r\n");
}

TEST(LoadGame, CompanionFilesAreFoundWhateverTheCaseOfTheirNames) {
  SmallGame g;
  g.dir.write("g.cvc", "\"Alphans\",7,10,20,30\r\n");
  g.dir.write("G.cvl", "C,1100,1100,50,3\r\n");
  std::string record = "\"Alphans\"\r\n0.5\r\n2\r\n-50\r\n50\r\n10\r\n90\r\n0\r\n0\r\n0\r\n\"JoaT\"\r\n";
  for (int k = 0; k < 14; ++k) record += "0\r\n";
  record += "\"\"\r\n";
  g.dir.write("g.Cvd", record);
  // The settings file places Gammas, whom no report identifies.
  g.dir.write("G.P2", kHeader + line({{1, "Far"}, {2, "Gammas"}, {4, "0"}, {5, "300000"}}));
  g.dir.write("g.cvi", "[Player Races]\r\n\r\n\r\n\r\n\r\nGammas\r\n");
  struct Refuser : model::PlayerResolver {
    int calls = 0;
    void resolve(const std::vector<std::string>&, model::RaceTable&, Game&) override { ++calls; }
  } resolver;
  LoadOptions options;
  options.resolver = &resolver;
  Game game = loadGame(g.request, options);
  EXPECT_EQ(game.colours.of(1), (Rgb{10, 20, 30}));
  EXPECT_EQ(game.annotationList, "C,1100,1100,50,3\r\n");
  EXPECT_EQ(game.races.num(Attr::MinGrav, 1), 0.5);
  EXPECT_EQ(game.races.name(5), "Gammas");
  EXPECT_EQ(game.planets.num(3, Col::OwnerNo), 5);
  // The saves go to the files found, so no second spelling appears beside them.
  EXPECT_EQ(game.settingsPath, g.dir.file("g.cvi"));
  EXPECT_EQ(game.colourPath, g.dir.file("g.cvc"));
  EXPECT_EQ(game.raceDataPath, g.dir.file("g.Cvd"));
  EXPECT_EQ(game.annotationPath, g.dir.file("G.cvl"));
}

TEST(LoadGame, WarnsOfWhatItCouldUseOnlyInPart) {
  SmallGame g;
  EXPECT_TRUE(loadGame(g.request).warnings.empty());

  // Player 2's report cut in mid-line with junk behind it; companion files with records the
  // readers skip. Everything usable is still loaded.
  g.dir.write("G.P2", kHeader + line({{1, "Far"}, {2, "Betans"}, {4, "0"}, {5, "300000"}, {20, "300"}}) + "Mi" +
                          std::string("\x00\x13\xfe", 3) + "\r\n");
  g.dir.write("G.CVC", "\"Betans\",7,10,20,30\r\n\"Alphans\",1,300,0,0\r\nbroken\r\n");
  g.dir.write("G.CVL", "C,1100,1100,50,3\r\nL,1,2,x,4,5\r\nQ,1\r\nC,1100,1100,50,3,junk\r\nT,1,2\r\n");
  g.dir.write("G.CVD", "\"Betans\"\r\n0.5\r\n2\r\n");
  Game game = loadGame(g.request);
  EXPECT_EQ(game.colours.of(2), (Rgb{10, 20, 30}));
  EXPECT_EQ(game.annotationList, "C,1100,1100,50,3\r\nC,1100,1100,50,3\r\n");
  EXPECT_EQ(game.races.num(Attr::MinGrav, 2), 0.5);
  std::vector<std::pair<std::string, int>> where;
  for (const model::LoadWarning& w : game.warnings) where.emplace_back(w.file, w.line);
  const std::vector<std::pair<std::string, int>> expected = {
      {g.dir.file("G.P2"), 3},  {g.dir.file("G.P2"), 3},  // the control bytes, the line naming no planet
      {g.dir.file("G.CVC"), 2},                           // two bad colour records, told at the first
      {g.dir.file("G.CVL"), 2},                           // three unusable records
      {g.dir.file("G.CVD"), 1},                           // a record cut short
  };
  EXPECT_EQ(where, expected);
  EXPECT_NE(game.warnings[2].fault.find("2 such lines"), std::string::npos) << game.warnings[2].fault;
  EXPECT_NE(game.warnings[3].fault.find("3 such lines"), std::string::npos) << game.warnings[3].fault;
  EXPECT_NE(game.warnings[4].fault.find("2 of its 25 values"), std::string::npos) << game.warnings[4].fault;
}

TEST(LoadWarningsMessage, NamesFileLineAndFaultAndCutsALongList) {
  std::vector<model::LoadWarning> w = {
      {"/g/G.P2", 3, "names no planet of the map and is ignored"},
      {"/g/G.P2", 0, "no line names a planet of the map: the report adds nothing"}};
  EXPECT_EQ(loadWarningsMessage(w),
            "The game was loaded, but not all of its files could be used:"
            "\n\nG.P2, line 3: names no planet of the map and is ignored"
            "\n\nG.P2: no line names a planet of the map: the report adds nothing");
  w.resize(25, model::LoadWarning{"/g/G.CVL", 1, "x"});
  const std::string text = loadWarningsMessage(w);
  EXPECT_NE(text.find("\n\n... and 5 more."), std::string::npos) << text;
}

TEST(LoadGame, AsksTheResolverForRacesNoReportPlaces) {
  SmallGame g;
  g.dir.write("G.P2", kHeader + line({{1, "Far"}, {2, "Gammas"}, {4, "0"}, {5, "300000"}}));
  struct Recorder : model::PlayerResolver {
    std::vector<std::string> asked;
    void resolve(const std::vector<std::string>& unplaced, model::RaceTable& races, Game&) override {
      asked = unplaced;
      races.at(Attr::RaceName, 5) = model::Cell::fromText("Gammas");
    }
  } resolver;
  std::vector<std::string> unplaced;
  LoadOptions options;
  options.resolver = &resolver;
  options.unplaced = &unplaced;
  Game game = loadGame(g.request, options);
  // Betans only appear in player 1's report and Gammas in player 2's (player 2 owns nothing).
  EXPECT_EQ(resolver.asked, (std::vector<std::string>{"Betans", "Gammas"}));
  EXPECT_EQ(unplaced, std::vector<std::string>{"Betans"});
  EXPECT_EQ(game.planets.num(3, Col::OwnerNo), 5);
}

TEST(LoadGame, UnusableInputEndsTheLoadNamingTheFile) {
  SmallGame g;
  LoadRequest r = g.request;
  r.fileSet[2].path = g.dir.file("G.P9");
  try {
    loadGame(r);
    FAIL();
  } catch (const model::LoadError& e) {
    EXPECT_EQ(e.file(), g.dir.file("G.P9"));
  }
  r = g.request;
  r.myRace = 3;
  EXPECT_THROW(loadGame(r), model::LoadError);
}

}  // namespace
}  // namespace corvane::load

#include "cli/dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "analysis/habitability.h"
#include "cli/load_options.h"
#include "model/text_encoding.h"
#include "support/fixtures.h"

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using json = nlohmann::json;

// A copy of the demo game in a scratch folder, so the test can see what gets written there.
class DumpDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::copyDemo(dir.path());
    map = dir.file("demo.map");
  }
  std::set<std::string> folder() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    return names;
  }
  int dump(std::vector<std::string> args) {
    ::testing::internal::CaptureStderr();
    int status = runDump(args);
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
  json dumped(std::vector<std::string> args) {
    TempDir out;
    args.push_back("--out");
    args.push_back(out.file("game.json"));
    EXPECT_EQ(dump(args), 0) << err;
    return json::parse(testing::readAll(out.file("game.json")));
  }
  TempDir dir;
  std::string map;
  std::string err;
};

TEST_F(DumpDemo, WritesTheWholeModel) {
  auto before = folder();
  json j = dumped({map, "--year", "2410", "--borders"});
  EXPECT_EQ(folder(), before);  // nothing is written beside the game

  EXPECT_EQ(j["geometry"]["MaxCoord"], 1800);
  EXPECT_EQ(j["geometry"]["GridCells"], 650);
  ASSERT_EQ(j["planets"].size(), 128u);
  const json& first = j["planets"][0];
  EXPECT_EQ(first.size(), 41u);
  EXPECT_TRUE(first.contains("PlanetNo"));
  EXPECT_TRUE(first.contains("SourcePlayer"));
  ASSERT_EQ(j["races"].size(), 17u);
  EXPECT_EQ(j["races"][0].size(), 37u);
  EXPECT_TRUE(j["races"][0]["RaceName"].is_null());
  EXPECT_TRUE(j["races"][1].contains("LRT14"));
  for (int r = 1; r <= 4; ++r) EXPECT_TRUE(j["races"][r]["RaceName"].is_string()) << r;
  EXPECT_EQ(j["races"][4]["RaceName"], "Nucleotids");  // placed by the settings file
  EXPECT_EQ(first["EstHab"].size(), 4u);
  ASSERT_EQ(j["colours"].size(), 16u);
  EXPECT_EQ(j["colours"][0], json::array({255, 0, 0}));
  EXPECT_EQ(j["annotations"], "L,1100,1500,1400,1450,5\r\nC,1250,1400,60,2\r\nT,1120,1760,Frontier,10,1\r\n");
  EXPECT_EQ(j["warnings"], json::array());
  EXPECT_TRUE(j["fleets"].is_array());
  EXPECT_EQ(err, "");
  ASSERT_EQ(j["grid"]["owner"].size(), 651u);
  EXPECT_EQ(j["grid"]["strength"][0].size(), 651u);

  // Territory adds up: every counted cell belongs to exactly one race index.
  long cells = 0;
  for (const auto& row : j["grid"]["owner"])
    for (const auto& v : row) cells += v.get<int>() > 0;
  long territory = 0;
  for (int r = 1; r <= 16; ++r)
    if (j["races"][r]["Territory"].is_number()) territory += j["races"][r]["Territory"].get<long>();
  EXPECT_EQ(territory, cells);

  // Texts are UTF-8: the reports' Latin-1 degree sign.
  bool degree = false;
  for (const auto& p : j["planets"])
    degree =
        degree || (p["Temp"].is_string() && p["Temp"].get<std::string>().find("\xC2\xB0") != std::string::npos);
  EXPECT_TRUE(degree);
}

// The fleet reports beside the reports: one object per merged fleet, owner then number, what
// the reports left empty or unknown null, positions as the planets' are stored. Without fleet
// reports, no fleets.
TEST_F(DumpDemo, FleetsOfTheFleetReports) {
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().extension().string().starts_with(".F")) fs::remove(e.path());
  EXPECT_EQ(dumped({map, "--year", "2410"})["fleets"], json::array());

  const std::string header =
      "Fleet Name\tX\tY\tPlanet\tDestination\tBattle Plan\tShip Cnt\tIron\tBora\tGerm\tCol\tFuel"
      "\tOwner\tETA\tWarp\tMass\tCloak\tScan\tPen\tTask\tMining\tSweep\tLaying\tTerra\tUnarmed"
      "\tScout\tWarship\tUtility\tBomber\t\r\n";
  // Player 2 sees a fleet of player 1's and one of its own.
  dir.write("demo.F2",
            header +
                "Humanoids Scout #3\t1500\t1600\t\t-- \t\t?\t\t\t\t\t\tHumanoids\t\t\t\t\t\t\t\t\t\t\t\t\t\t"
                "\t\t\t\r\n"
                "Hunter #2\t1400\t1300\t\t-- \tDefault\t3\t0\t0\t0\t0\t90\tRabbitoids\t\t6\t300\t0%\t50\t0"
                "\tNone\t0\t0\t0\t0\t0\t0\t3\t0\t0\t\r\n");
  dir.write("demo.F1",
            header +
                "Scout #3\t1500\t1600\t\t-- \tDefault\t1\t0\t0\t0\t0\t40\tHumanoids\t\t4\t30\t0%\t100\t0"
                "\tNone\t0\t0\t0\t0\t0\t1\t0\t0\t0\t\r\n");
  const json j = dumped({map, "--year", "2410"});
  EXPECT_EQ(j["warnings"], json::array());
  ASSERT_EQ(j["fleets"].size(), 2u);
  const json& scout = j["fleets"][0];
  const int maxCoord = j["geometry"]["MaxCoord"].get<int>();
  EXPECT_EQ(scout["FleetNo"], 3);
  EXPECT_EQ(scout["OwnerNo"], 1);
  EXPECT_EQ(scout["Owner"], "Humanoids");
  EXPECT_EQ(scout["FleetName"], "Scout #3");
  EXPECT_EQ(scout["PosX"], 500);
  EXPECT_EQ(scout["PosY"], maxCoord - 1600);
  EXPECT_TRUE(scout["Planet"].is_null());
  EXPECT_TRUE(scout["Destination"].is_null());
  EXPECT_EQ(scout["ShipCount"], 1);
  EXPECT_EQ(scout["Scout"], 1);
  EXPECT_TRUE(scout["ETA"].is_null());
  EXPECT_EQ(scout["SourcePlayer"], 1);
  EXPECT_EQ(scout.size(), 36u);
  const json& hunter = j["fleets"][1];
  EXPECT_EQ(hunter["OwnerNo"], 2);
  EXPECT_EQ(hunter["Warship"], 3);
  EXPECT_EQ(hunter["SourcePlayer"], 2);
}

// --hab game: every EstHab is the game's rule of the game as loaded, some differ from the
// classic formula's, and the rest of the model (the reported Hab among it) is the same.
TEST_F(DumpDemo, HabGameGivesTheGamesRuleInEstHab) {
  const json classic = dumped({map, "--year", "2410"});
  const json game = dumped({map, "--year", "2410", "--hab", "game"});
  EXPECT_EQ(dumped({map, "--year", "2410", "--hab", "classic"}), classic);

  const model::Game loaded = loadForCli(parseCliOptions(CliCommand::Dump, {map, "--year", "2410"}), nullptr);
  ASSERT_EQ(game["planets"].size(), static_cast<size_t>(loaded.planets.rowCount()));
  int differing = 0;
  for (int row = 1; row <= loaded.planets.rowCount(); ++row) {
    const json& g = game["planets"][static_cast<size_t>(row - 1)];
    const json& c = classic["planets"][static_cast<size_t>(row - 1)];
    EXPECT_EQ(g["Hab"], c["Hab"]) << row;
    for (int r = 1; r <= model::kMaxPlayers; ++r) {
      if (!loaded.races.exists(r)) continue;
      const std::string name = model::latin1ToUtf8(loaded.races.name(r));
      ASSERT_EQ(g["EstHab"][name],
                analysis::calcHabValue(loaded.races, loaded.planets, r, row, model::HabRule::Game))
          << row << " " << name;
      ASSERT_EQ(c["EstHab"][name],
                analysis::calcHabValue(loaded.races, loaded.planets, r, row, model::HabRule::Classic))
          << row << " " << name;
      if (g["EstHab"][name] != c["EstHab"][name]) ++differing;
    }
  }
  EXPECT_GT(differing, 0);
  // Nothing but EstHab follows the rule.
  json gameWithoutEst = game, classicWithoutEst = classic;
  for (json* j : {&gameWithoutEst, &classicWithoutEst})
    for (json& p : (*j)["planets"]) p.erase("EstHab");
  EXPECT_EQ(gameWithoutEst, classicWithoutEst);
}

TEST_F(DumpDemo, ChoosesReportsAndPlacesRaces) {
  fs::remove(dir.file("demo.CVI"));
  json j = dumped({map, "--year", "2410", "--player", "1", "--player", "3", "--me", "3"});
  EXPECT_NE(err.find("unplaced race: Nucleotids"), std::string::npos) << err;
  EXPECT_TRUE(j["races"][2]["RaceName"].is_null());  // player 2's report was not used
  EXPECT_TRUE(j["races"][4]["RaceName"].is_null());
  EXPECT_FALSE(j.contains("grid"));

  j = dumped({map, "--year", "2410", "--assign", "Nucleotids=4"});
  EXPECT_EQ(err.find("unplaced"), std::string::npos) << err;
  EXPECT_EQ(j["races"][4]["RaceName"], "Nucleotids");
  EXPECT_FALSE(fs::exists(dir.file("demo.CVI")));  // the command line never writes it
}

TEST_F(DumpDemo, DamagedReportsAreToldButTheDumpSucceeds) {
  // Player 2's report replaced by binary junk; player 3's cut in mid-line with junk behind.
  std::string junk(5000, '\0');
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919 + 13) % 256);
  dir.write("demo.P2", junk);
  std::string p3 = testing::readAll(dir.file("demo.P3"));
  p3.resize(p3.size() / 2);
  dir.write("demo.P3", p3 + std::string("\x01\x02\x00zz", 5));

  json j = dumped({map, "--year", "2410"});
  ASSERT_GE(j["warnings"].size(), 4u);
  std::string expectedLines;
  for (const auto& w : j["warnings"]) {
    const std::string file = w["file"];
    EXPECT_TRUE(file == dir.file("demo.P2") || file == dir.file("demo.P3")) << file;
    const int line = w["line"];
    expectedLines += "warning: " + file + (line > 0 ? ":" + std::to_string(line) : "") + ": " +
                     w["fault"].get<std::string>() + "\n";
  }
  EXPECT_EQ(err, expectedLines);
  EXPECT_NE(err.find("demo.P2:1: the first line is not a planet report"), std::string::npos) << err;
  EXPECT_NE(err.find("demo.P2: no line names a planet of the map"), std::string::npos) << err;
  EXPECT_NE(err.find("holds a NUL"), std::string::npos) << err;
}

TEST_F(DumpDemo, RefusesWhatTheDialogRefuses) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  std::vector<Case> cases = {
      {{map}, 2, "You have entered Years for player files but not for the Game"},
      {{map, "--year", "2410", "--soi", "45"}, 2, "Minimum SOI must be 50ly"},
      {{map, "--year", "2410", "--soi", "501"}, 2, "Maximum SOI must be 500ly"},
      {{map, "--year", "2410", "--player", "1", "--me", "2"},
       2,
       "You have not included the datafile you have selected as your race"},
      {{map, "--me", "4"}, 2, "no report file"},
      {{map, "--player", "17"}, 2, "player number"},
      {{map, "--bogus"}, 2, "unknown option"},
      {{}, 2, "no map file"},
      {{dir.file("none.map")}, 1, "cannot be opened"},
      {{map, "--basic"}, 1, ".PLA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dump(c.args), c.status) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    if (c.status == 2) {
      EXPECT_NE(err.find("usage: corvane dump"), std::string::npos);
    }
  }
}

// A fault in one of the game's files exits 1 and names the file and the line, whatever the
// file: each case damages one file of the demo game.
TEST_F(DumpDemo, BadFilesExitOneNamingFileAndLine) {
  struct Case {
    const char* file;
    int line;
    std::string content;
    std::vector<std::string> args;
    const char* fault;
  };
  std::vector<Case> cases = {
      // The years file's year for player 3 lies after the game year.
      {"demo.YRS", 3, "\"2410\"\r\n\"2410\"\r\n\"2419\"\r\n", {"--year", "2410"}, "higher then the Game Year"},
      // The years file against a --year below its years: the file's first year is shown.
      {"demo.YRS", 1, "", {"--year", "2409"}, "higher then the Game Year"},
      // A coordinate whose stored value would leave 32 bits.
      {"demo.map", 2, "#\tX\tY\tName\r\n1\t-2147483000\t1100\tFar\r\n", {"--year", "2410"}, "out of range"},
      {"demo.map", 2, "#\tX\tY\tName\r\n1\t1100\t99999999999\tFar\r\n", {"--year", "2410"}, "out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.fault);
    const std::string path = dir.file(c.file);
    const std::string good = testing::readAll(path);
    if (!c.content.empty()) dir.write(c.file, c.content);
    std::vector<std::string> args = {map};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(dump(args), 1) << err;
    EXPECT_NE(err.find(path + ", line " + std::to_string(c.line) + ": "), std::string::npos) << err;
    EXPECT_NE(err.find(c.fault), std::string::npos) << err;
    EXPECT_EQ(err.find("usage:"), std::string::npos) << err;
    dir.write(c.file, good);
  }
}

// Damage in a companion file, or a report passed over for another spelling of its name, is
// told on standard error and in the JSON, and the dump succeeds with what could be used.
TEST_F(DumpDemo, WhatTheCompanionFilesCannotGiveIsToldNotFatal) {
  const std::string longName(256, 'N');
  std::string years = testing::readAll(dir.file("demo.YRS"));
  years.insert(years.find("\r\n"), ",");  // a stray comma behind player 1's year
  struct Case {
    const char* file;
    std::string content;
    const char* told;  // FILE:LINE: fault, FILE the name in the game's folder
  };
  const std::vector<Case> cases = {
      // A race name no game writes: no race has it, so it names no player.
      {"demo.CVI",
       "## x ##\r\n[Player Races]\r\nHumanoids\r\nRabbitoids\r\nInsectoids\r\nNucleotids\r\n" + longName +
           "\r\n[My Race]\r\n 1 \r\n",
       "demo.CVI:7: the race name is longer than 255 characters: no race has it, so the line is skipped"},
      {"demo.YRS", years,
       "demo.YRS:1: is not written as one year: player 1's year is taken as \"2410\" and the rest of the line is "
       "ignored"},
      {"demo.CVR", "\"3\"x\r\n", ""},  // names player 3: nothing to tell
      {"demo.CVR", "third\r\n", "demo.CVR:1: holds \"third\", which is no player number 1..16, and is ignored"},
      {"demo.p2", "", "demo.p2: is passed over for demo.P2, whose name differs from it only in letter case"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir.file(c.file);
    const bool existed = fs::exists(path);
    const std::string good = existed ? testing::readAll(path) : std::string();
    dir.write(c.file, c.content);
    const json j = dumped({map, "--year", "2410"});
    const std::string told = *c.told ? "warning: " + dir.file("") + c.told + "\n" : "";
    EXPECT_EQ(err, told);
    ASSERT_EQ(j["warnings"].size(), *c.told ? 1u : 0u);
    EXPECT_EQ(j["planets"].size(), 128u);
    EXPECT_EQ(j["races"][4]["RaceName"], "Nucleotids");
    if (existed)
      dir.write(c.file, good);
    else
      fs::remove(path);
  }
}

TEST_F(DumpDemo, ReportYearsFromTheArgumentsAreNotTheFilesFault) {
  const std::string out = dir.file("out.json");
  const std::string good = testing::readAll(dir.file("demo.YRS"));
  dir.write("demo.YRS", "\"2410\"\r\n\"2410\"\r\n\"2419\"\r\n");
  EXPECT_EQ(dump({map, "--year", "2410", "--report-year", "3=2409", "--out", out}), 0) << err;
  dir.write("demo.YRS", good);
  EXPECT_EQ(dump({map, "--year", "2410", "--report-year", "2=2411"}), 2) << err;
  EXPECT_NE(err.find("higher then the Game Year"), std::string::npos) << err;
  // Years without a game year still want --year; the message says where the years are from.
  EXPECT_EQ(dump({map}), 2) << err;
  EXPECT_NE(err.find(dir.file("demo.YRS")), std::string::npos) << err;
}

// Names typed on the command line are UTF-8, the files' names Latin-1; messages are UTF-8.
class DumpNames : public ::testing::Test {
 protected:
  void SetUp() override {
    map = dir.write("g.map", "#\tX\tY\tName\r\n1\t1100\t1200\tHome\r\n2\t1300\t1250\tMid\r\n");
    // Player 1's own planet names its race; the other owner is seen only.
    dir.write(
        "g.P1",
        "Planet Name\tOwner\r\n"
        "Home\t\xD8rsted Guild\tNone\t0\t100000\t50%\tq\t10\t10\t10%\t1\t1\t1\t1\t1\t1\t50\t50\t50\t100\t\r\n"
        "Mid\tSe\xF1ores\tNone\t0\t5000\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n");
  }
  int dump(std::vector<std::string> args) {
    args.insert(args.begin(), map);
    args.push_back("--out");
    args.push_back(out.file("game.json"));
    ::testing::internal::CaptureStderr();
    int status = runDump(args);
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
  json dumped() const { return json::parse(testing::readAll(out.file("game.json"))); }
  TempDir dir, out;
  std::string map, err;
};

TEST_F(DumpNames, AssignMatchesTheFilesNames) {
  ASSERT_EQ(dump({}), 0) << err;
  EXPECT_NE(err.find("unplaced race: Se\xC3\xB1ores\n"), std::string::npos) << err;

  ASSERT_EQ(dump({"--assign", "Se\xC3\xB1ores=3"}), 0) << err;
  EXPECT_EQ(err, "");
  json j = dumped();
  EXPECT_EQ(j["races"][1]["RaceName"], "\xC3\x98rsted Guild");
  EXPECT_EQ(j["races"][3]["RaceName"], "Se\xC3\xB1ores");
  EXPECT_EQ(j["planets"][1]["OwnerNo"], 3);
}

TEST_F(DumpNames, MessagesAreUtf8) {
  struct Case {
    const char* assign;
    const char* message;
  };
  std::vector<Case> cases = {
      {"Se\xC3\xB1ores=1", "--assign Se\xC3\xB1ores=1: player 1 is already \xC3\x98rsted Guild\n"},
      {"Gone=3", "--assign Gone=3: no unplaced race of that name\n"},
      // A name Latin-1 cannot hold is no name of the game's: it matches nothing and says why.
      {"\xCE\xA9mega=3",
       "--assign \"\xCE\xA9mega\": no race has that name, the game's files cannot hold one of its characters"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(dump({"--assign", c.assign}), 0) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find("unplaced race: Se\xC3\xB1ores\n"), std::string::npos) << err;
  }
}

// A race name may hold control characters (a report is the game's text, but any file can be
// put beside a map): the messages that quote names show each as \xNN and never send one to
// the terminal, where an escape sequence would be obeyed (clear the screen, retitle the
// window) rather than read.
TEST(Dump, ControlCharactersOfNamesAreShownNotSent) {
  TempDir dir;
  const std::string map = dir.write("g.map", "#\tX\tY\tName\r\n1\t1100\t1200\tHome\r\n2\t1300\t1250\tMid\r\n");
  const auto game = [&](const std::string& mine, const std::string& seen) {
    dir.write("g.P1", "Planet Name\tOwner\r\nHome\t" + mine +
                          "\tNone\t0\t100000\t50%\tq\t10\t10\t10%\t1\t1\t1\t1\t1\t1\t50\t50\t50\t100\t\r\n"
                          "Mid\t" +
                          seen + "\tNone\t0\t5000\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n");
  };
  struct Case {
    std::string mine, seen;  // player 1's race, and a race only seen
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Guild", "\x1b]0;pwned\x07\x1b[2JRed", {}, "unplaced race: \\x1b]0;pwned\\x07\\x1b[2JRed\n"},
      {"Guild", "Del\x7f", {}, "unplaced race: Del\\x7f\n"},
      // Latin-1 0x9B is the one-byte CSI some terminals obey in UTF-8 as U+009B.
      {"Guild",
       "\x9b"
       "2JOmega",
       {},
       "unplaced race: \\x9b2JOmega\n"},
      {"\x1b[31mGuild", "Red", {"--assign", "Red=1"}, "--assign Red=1: player 1 is already \\x1b[31mGuild\n"},
      {"Guild", "Red", {"--assign", "X\x1b[8mY=3"}, "--assign X\\x1b[8mY=3: no unplaced race of that name\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    game(c.mine, c.seen);
    std::vector<std::string> args = {map, "--out", dir.file("game.json")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(runDump(args), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    for (size_t i = 0; i < err.size(); ++i) {
      const auto b = static_cast<unsigned char>(err[i]);
      EXPECT_TRUE(b >= 0x20 || b == '\n') << "byte " << int(b) << " at " << i << " of " << err;
      EXPECT_FALSE(b == 0x7f || (b == 0xc2 && i + 1 < err.size() && (err[i + 1] & 0xe0) == 0x80)) << err;
    }
  }
}

TEST(Dump, BadReportNamesFileAndLine) {
  TempDir dir;
  std::string map = dir.write("g.map", "#\tX\tY\tName\r\n1\t1100\t1200\tA\r\n2\tbad\t1\tB\r\n");
  dir.write("g.P1", "header\r\nA\tMe\tNone\t0\t1000\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t5\t\r\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runDump({map}), 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(map + ", line 3"), std::string::npos) << err;
}

}  // namespace
}  // namespace corvane::cli

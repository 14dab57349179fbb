#include "cli/dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/fixtures.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using json = nlohmann::json;

// A copy of the demo game in a scratch folder, so the test can see what gets written there.
class DumpDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& e : fs::directory_iterator(testing::repoPath("examples/demo")))
      fs::copy_file(e.path(), dir.path() / e.path().filename());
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
    degree = degree || (p["Temp"].is_string() && p["Temp"].get<std::string>().find("\xC2\xB0") != std::string::npos);
  EXPECT_TRUE(degree);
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
  struct Case { std::vector<std::string> args; int status; const char* message; };
  std::vector<Case> cases = {
      {{map}, 2, "You have entered Years for player files but not for the Game"},
      {{map, "--year", "2409"}, 2, "One or more game files has a Year higher then the Game Year"},
      {{map, "--year", "2410", "--soi", "45"}, 2, "Minimum SOI must be 50ly"},
      {{map, "--year", "2410", "--soi", "501"}, 2, "Maximum SOI must be 500ly"},
      {{map, "--year", "2410", "--player", "1", "--me", "2"}, 2,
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
}  // namespace corvane

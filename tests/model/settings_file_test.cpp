#include "model/settings_file.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "model/text_io.h"
#include "support/fixtures.h"
#include "support/games.h"

namespace corvane {
namespace {

using testing::gameAt;
using testing::TempDir;

// Sixteen name lines; players not given are empty lines.
std::string playerRacesFile(std::string_view eol, std::initializer_list<std::pair<int, const char*>> names,
                            int myRace) {
  std::array<std::string, 17> lines;
  for (auto [p, n] : names) lines[p] = n;
  std::string s =
      "## Corvane V1.7.1 Game Settings File ##" + std::string(eol) + "[Player Races]" + std::string(eol);
  for (int p = 1; p <= 16; ++p) s += lines[p] + std::string(eol);
  s += "[My Race]" + std::string(eol) + " " + std::to_string(myRace) + " " + std::string(eol);
  return s;
}

TEST(SettingsFile, WritesTwentyLinesInTheGamesLayout) {
  RaceTable races;
  races.at(Attr::RaceName, 1) = Cell::fromText("Humanoid");
  races.at(Attr::RaceName, 3) = Cell::fromText("Rabbit, Inc");
  races.at(Attr::RaceName, 4) = Cell::fromText("");  // a blank name is an empty line too
  std::string expected =
      "## Corvane V1.7.1 Game Settings File ##\r\n"
      "[Player Races]\r\n"
      "Humanoid\r\n"
      "\r\n"
      "Rabbit, Inc\r\n";
  for (int p = 4; p <= 16; ++p) expected += "\r\n";
  expected += "[My Race]\r\n 12 \r\n";
  EXPECT_EQ(settingsFileText(races, 12), expected);
  EXPECT_EQ(splitLines(expected).size(), 20u);
}

TEST(SettingsFile, WrittenFileReadsBackNamesAndMyRace) {
  TempDir dir;
  Game g = gameAt(dir);
  g.races.at(Attr::RaceName, 2) = Cell::fromText("Rabbit, Inc");
  g.races.at(Attr::RaceName, 16) = Cell::fromText("  Space  Cats");
  g.myRace = 12;
  writeSettingsFile(g);

  Game fresh = gameAt(dir);
  readPlayerRacesSection(fresh);
  EXPECT_EQ(fresh.races.name(2), "Rabbit, Inc");  // a comma does not split a name
  EXPECT_EQ(fresh.races.name(16), "Space  Cats");
  for (int p : {1, 3, 15}) EXPECT_TRUE(fresh.races.at(Attr::RaceName, p).isEmpty()) << p;
  EXPECT_EQ(readMyRaceSection(fresh.settingsPath), 12);
}

TEST(SettingsFile, NamesFromTheReportsAreKept) {
  TempDir dir;
  Game g = gameAt(dir);
  dir.write("GAME.CVI", playerRacesFile("\r\n", {{5, "FromFile"}, {6, "Other"}}, 5));
  g.races.at(Attr::RaceName, 5) = Cell::fromText("FromReports");
  readPlayerRacesSection(g);
  EXPECT_EQ(g.races.name(5), "FromReports");
  EXPECT_EQ(g.races.name(6), "Other");
}

TEST(SettingsFile, PlayerRacesReadsWhateverTheFileHolds) {
  struct Case {
    const char* what;
    std::string content;
    std::map<int, std::string> names;  // the players that get a name; the others stay Empty
  };
  const std::string header = "[Player Races]";
  std::string twenty = header + "\r\n";
  for (int i = 1; i <= 20; ++i) twenty += "N" + std::to_string(i) + "\r\n";
  std::map<int, std::string> firstSixteen;
  for (int p = 1; p <= 16; ++p) firstSixteen[p] = "N" + std::to_string(p);

  const std::vector<Case> cases = {
      {"LF line ends", playerRacesFile("\n", {{1, "A"}, {16, "P"}}, 1), {{1, "A"}, {16, "P"}}},
      {"lone CR line ends", playerRacesFile("\r", {{2, "B"}}, 1), {{2, "B"}}},
      {"blanks and quotes around names",
       header + "\r\n  Alpha  \r\n\"Beta, Two\"\r\n \"  Gamma\" \r\n",
       {{1, "Alpha"}, {2, "Beta, Two"}, {3, "  Gamma"}}},
      {"any header line, or none", "whatever\r\n" + header + "\r\nX\r\n", {{1, "X"}}},
      {"rest of the header line is no name", header + ",junk\r\nFirst\r\n", {{1, "First"}}},
      {"file ends before 16 names", header + "\r\nOne\r\nTwo", {{1, "One"}, {2, "Two"}}},
      {"short list followed by My Race", header + "\r\nOne\r\n[My Race]\r\n 3 \r\n", {{1, "One"}}},
      {"only the first sixteen lines are names", twenty, firstSixteen},
      {"no section", "[My Race]\r\n 3 \r\nName\r\n", {}},
      {"empty file", "", {}},
      {"header at end of file", header, {}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Game g = gameAt(dir);
    dir.write("GAME.CVI", c.content);
    readPlayerRacesSection(g);
    for (int p = 1; p <= 16; ++p) {
      auto it = c.names.find(p);
      if (it != c.names.end())
        EXPECT_EQ(g.races.name(p), it->second) << c.what << ", player " << p;
      else
        EXPECT_TRUE(g.races.at(Attr::RaceName, p).isEmpty()) << c.what << ", player " << p;
    }
  }
}

TEST(SettingsFile, MyRaceCountsOnlyForAPlayerNumber) {
  struct Case {
    const char* value;
    std::optional<int> expected;
  };
  for (Case c : {Case{" 3 ", 3},
                 {"3", 3},
                 {"16", 16},
                 {" 1", 1},
                 {"0", std::nullopt},
                 {"17", std::nullopt},
                 {"-2", std::nullopt},
                 {"abc", std::nullopt},
                 {"", std::nullopt},
                 {"12.5", 12},
                 {"\"7\"", 7}}) {
    TempDir dir;
    std::string path =
        dir.write("GAME.CVI", "## x ##\r\n[Player Races]\r\n[My Race]\r\n" + std::string(c.value) + "\r\n");
    EXPECT_EQ(readMyRaceSection(path), c.expected) << '"' << c.value << '"';
  }
  TempDir dir;
  EXPECT_EQ(readMyRaceSection(dir.file("NONE.CVI")), std::nullopt);
  EXPECT_EQ(readMyRaceSection(dir.write("A.CVI", "[Player Races]\r\nA\r\n")), std::nullopt);
  EXPECT_EQ(readMyRaceSection(dir.write("B.CVI", "[My Race]")), std::nullopt);
  EXPECT_EQ(readMyRaceSection(dir.write("C.CVI", "[My Race],4\n")), 4);
}

TEST(SettingsFile, MissingFileIsNoError) {
  TempDir dir;
  Game g = gameAt(dir);
  readPlayerRacesSection(g);
  EXPECT_EQ(g.races, RaceTable());
}

TEST(SettingsFile, WritingReplacesTheFileAndNeedsAGame) {
  TempDir dir;
  Game g = gameAt(dir);
  dir.write("GAME.CVI", std::string(5000, 'z'));
  g.myRace = 2;
  writeSettingsFile(g);
  EXPECT_EQ(testing::readAll(g.settingsPath), settingsFileText(g.races, 2));
  Game none;
  EXPECT_THROW(writeSettingsFile(none), WriteError);
}

}  // namespace
}  // namespace corvane

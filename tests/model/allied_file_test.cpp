#include "model/allied_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_writer.h"
#include "model/load_error.h"
#include "support/fixtures.h"
#include "support/games.h"

namespace corvane::model {
namespace {

using testing::gameAt;
using testing::nameRace;
using testing::TempDir;

// Races 1 Ants (the user's), 2 Crows, 3 "Eels, the ""odd"" ones"; player 5 not met yet.
Game racesAt(const TempDir& dir) {
  Game g = gameAt(dir);
  g.myRace = 1;
  nameRace(g, 1, "Ants");
  nameRace(g, 2, "Crows");
  nameRace(g, 3, "Eels, the \"odd\" ones");
  return g;
}

std::vector<int> alliedOf(const Game& g) {
  std::vector<int> out;
  for (int p = 1; p <= kMaxPlayers; ++p)
    if (g.allied[static_cast<size_t>(p)]) out.push_back(p);
  return out;
}

TEST(AlliedFile, MarksSavedComeBackOnTheNextLoad) {
  TempDir dir;
  Game g = racesAt(dir);
  g.allied[3] = true;
  g.allied[5] = true;  // a race of another year: kept by its number
  saveAllies(g);
  EXPECT_EQ(testing::readAll(dir.file("GAME.CVA")), "\"Eels, the \"\"odd\"\" ones\",3\r\n\"\",5\r\n");

  Game next = racesAt(dir);
  readAlliedFile(next);
  EXPECT_EQ(alliedOf(next), (std::vector<int>{3, 5}));
  EXPECT_TRUE(next.warnings.empty());
  // Written through a temporary file, of which nothing is left.
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"GAME.CVA"});
}

TEST(AlliedFile, EachRecordMarksTheRaceOfItsNameElseOfItsNumberAndNeverTheUser) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> allied;
    int warnings;
  };
  const std::vector<Case> cases = {
      {"by name", "\"Crows\",2\r\n", {2}, 0},
      // The name wins: the race moved to another player number.
      {"name over number", "\"Crows\",9\r\n", {2}, 0},
      {"LF ends and blank lines", "\n\"Crows\",2\n\n\"Eels, the \"\"odd\"\" ones\",3\n", {2, 3}, 0},
      // A race not met in this year, by its number.
      {"not met", "\"Moles\",5\r\n", {5}, 0},
      // The user's own race is never a foreign ally.
      {"own race", "\"Ants\",1\r\n\"Crows\",2\r\n", {2}, 0},
      // Player 2 is the Crows here: "Moles" is not them.
      {"another race at the number", "\"Moles\",2\r\n", {}, 1},
      {"no number", "\"Crows\"\r\n\"Eels, the \"\"odd\"\" ones\",3\r\n", {3}, 1},
      {"player out of range", "\"Moles\",17\r\n\"Moles\",0\r\n\"Moles\",2.5\r\n", {}, 1},
      {"more fields", "\"Crows\",2,7\r\n", {}, 1},
      {"nothing", "", {}, 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("GAME.CVA", c.text);
    Game g = racesAt(dir);
    readAlliedFile(g);
    EXPECT_EQ(alliedOf(g), c.allied) << c.name;
    ASSERT_EQ(static_cast<int>(g.warnings.size()), c.warnings) << c.name;
    for (const LoadWarning& w : g.warnings) {
      EXPECT_EQ(w.file, dir.file("GAME.CVA")) << c.name;
      EXPECT_GE(w.line, 1) << c.name;
    }
  }
}

TEST(AlliedFile, AMissingFileMarksNoneAndAnUnreadableOneIsAWarning) {
  TempDir dir;
  Game g = racesAt(dir);
  g.allied[2] = true;  // left from before: the file is the whole truth
  readAlliedFile(g);
  EXPECT_TRUE(alliedOf(g).empty());
  EXPECT_TRUE(g.warnings.empty());
  if (testing::writeUnreadable(dir, "GAME.CVA")) {
    Game h = racesAt(dir);
    readAlliedFile(h);
    EXPECT_TRUE(alliedOf(h).empty());
    ASSERT_EQ(h.warnings.size(), 1u);
    EXPECT_EQ(h.warnings[0].file, dir.file("GAME.CVA"));
  }
}

TEST(AlliedFile, AFailedWriteIsThrownAndLeavesTheLastFileWhole) {
  TempDir dir;
  Game g = racesAt(dir);
  g.allied[2] = true;
  saveAllies(g);
  const std::string before = testing::readAll(dir.file("GAME.CVA"));
  Game elsewhere = g;
  elsewhere.alliedPath = (dir.path() / "missing" / "GAME.CVA").string();
  EXPECT_THROW(saveAllies(elsewhere), base::WriteError);
  EXPECT_EQ(testing::readAll(dir.file("GAME.CVA")), before);
  EXPECT_THROW(saveAllies(Game{}), base::WriteError);
}

}  // namespace
}  // namespace corvane::model

#include "model/companion_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace corvane::model {
namespace {

TEST(CompanionPath, ReplacesTheLastFourCharacters) {
  EXPECT_EQ(companionPath("/games/GAME.MAP", ".CVL"), "/games/GAME.CVL");
  EXPECT_EQ(companionPath("/games/a.b.map", ".CVI"), "/games/a.b.CVI");
}

TEST(FindCompanion, MatchesTheNameWithoutRegardToCase) {
  testing::TempDir dir;
  const std::string map = dir.file("game.map");
  // None there: the upper-case extension, to be created.
  EXPECT_EQ(findCompanion(map, ".CVI"), dir.file("game.CVI"));
  dir.write("GAME.cvi", "x");
  EXPECT_EQ(findCompanion(map, ".CVI"), dir.file("GAME.cvi"));
  dir.write("game.CVI", "x");  // the exact name wins over other spellings
  EXPECT_EQ(findCompanion(map, ".CVI"), dir.file("game.CVI"));
  // A folder of that name is no companion file.
  std::filesystem::create_directory(dir.file("game.cvc"));
  EXPECT_EQ(findCompanion(map, ".CVC"), dir.file("game.CVC"));
  // The base must match as a whole name, not as a prefix.
  dir.write("game.cvlx", "x");
  EXPECT_EQ(findCompanion(map, ".CVL"), dir.file("game.CVL"));
  EXPECT_EQ(findCompanion(dir.file("no/such/folder/g.map"), ".CVD"), dir.file("no/such/folder/g.CVD"));
}

TEST(FindCompanion, TellsTheSpellingsPassedOver) {
  testing::TempDir dir;
  const std::string map = dir.file("game.map");
  EXPECT_EQ(findCompanionFile(map, ".CVI").path, dir.file("game.CVI"));
  EXPECT_TRUE(findCompanionFile(map, ".CVI").passedOver.empty());
  dir.write("game.cvi", "x");
  dir.write("GAME.CVI", "x");
  CompanionFile found = findCompanionFile(map, ".CVI");
  EXPECT_EQ(found.path, dir.file("GAME.CVI"));  // no exact name: the first in byte order
  EXPECT_EQ(found.passedOver, std::vector<std::string>{dir.file("game.cvi")});
  dir.write("game.CVI", "x");
  found = findCompanionFile(map, ".CVI");
  EXPECT_EQ(found.path, dir.file("game.CVI"));
  EXPECT_EQ(found.passedOver, (std::vector<std::string>{dir.file("GAME.CVI"), dir.file("game.cvi")}));
  EXPECT_EQ(findCompanion(map, ".CVI"), found.path);
  EXPECT_EQ(passedOverWarning(dir.file("game.cvi"), found.path),
            (LoadWarning{dir.file("game.cvi"), 0,
                         "is passed over for game.CVI, whose name differs from it only in letter case"}));
}

// The file the same names give, whatever order the file system lists them in.
TEST(ChooseSpelling, TheExactNameElseTheFirstInByteOrder) {
  struct Case {
    std::vector<std::string> names;
    const char* exact;
    std::string chosen;
    std::vector<std::string> others;
  };
  const std::vector<Case> cases = {
      {{"demo.p2", "demo.P2"}, "demo.P2", "demo.P2", {"demo.p2"}},
      {{"demo.p2", "DEMO.P2"}, "demo.P2", "DEMO.P2", {"demo.p2"}},
      {{"Demo.p2", "demo.p2", "DEMO.P2"}, "demo.P2", "DEMO.P2", {"Demo.p2", "demo.p2"}},
      {{"demo.p2"}, "demo.P2", "demo.p2", {}},
      {{}, "demo.P2", "", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names = c.names;
    std::sort(names.begin(), names.end());
    do {
      const SpellingChoice got = chooseSpelling(names, c.exact);
      EXPECT_EQ(got.chosen, c.chosen) << names.size();
      EXPECT_EQ(got.others, c.others);
    } while (std::next_permutation(names.begin(), names.end()));
  }
}

}  // namespace
}  // namespace corvane::model

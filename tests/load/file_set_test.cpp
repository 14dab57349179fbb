#include "load/file_set.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace corvane {
namespace {

using testing::TempDir;

constexpr const char* kMap = "#\tX\tY\tName\r\n1\t1100\t1100\tA\r\n";

TEST(FileDiscovery, FindsReportsWhateverTheirCase) {
  TempDir dir;
  std::string map = dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", "h\r\n");
  dir.write("game.p3", "h\r\n");
  dir.write("GAME.P17", "h\r\n");  // no player 17: ignored, but it is "a player file"
  FileDiscovery found = discoverGameFiles(map);
  EXPECT_EQ(found.newStyleCount(), 2);
  EXPECT_EQ(found.reportPaths[3], dir.file("game.p3"));
  EXPECT_TRUE(found.plaPath.empty());

  auto choice = initialChoice(found, false);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->dataMode, DataMode::Advanced);
  EXPECT_EQ(choice->myRace, 1);  // the lowest player with a report
  EXPECT_TRUE(choice->fileSet[1].selected);
  EXPECT_FALSE(choice->fileSet[2].selected);
  EXPECT_TRUE(choice->fileSet[3].selected);
}

TEST(FileDiscovery, OldStyleReportAndTheChoiceBetweenKinds) {
  TempDir dir;
  std::string map = dir.write("GAME.MAP", kMap);
  dir.write("GAME.PLA", "h\r\n");
  auto only = initialChoice(discoverGameFiles(map), true);
  ASSERT_TRUE(only);
  EXPECT_EQ(only->dataMode, DataMode::Basic);
  EXPECT_EQ(only->myRace, 1);
  EXPECT_EQ(only->fileSet[1].path, dir.file("GAME.PLA"));

  dir.write("GAME.P2", "h\r\n");
  FileDiscovery both = discoverGameFiles(map);
  EXPECT_EQ(initialChoice(both, false)->dataMode, DataMode::Advanced);  // "Import New style P?? files?" Yes
  EXPECT_EQ(initialChoice(both, false)->myRace, 2);
  EXPECT_EQ(initialChoice(both, true)->dataMode, DataMode::Basic);  // No imports the old-style file
}

TEST(FileDiscovery, NoPlayerFiles) {
  TempDir dir;
  std::string map = dir.write("GAME.MAP", kMap);
  EXPECT_FALSE(initialChoice(discoverGameFiles(map), false));
}

TEST(FileDiscovery, RememberedPlayerIsPreselectedWhenItsReportIsThere) {
  TempDir dir;
  std::string map = dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", "h\r\n");
  dir.write("GAME.P2", "h\r\n");
  dir.write("GAME.YRS", "\"2405\"\r\n\"2406\"\r\n");
  dir.write("GAME.CVI",
            "## Corvane V1.7.1 Game Settings File ##\r\n[Player Races]\r\n"
            "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n[My Race]\r\n 2 \r\n");
  auto choice = initialChoice(discoverGameFiles(map), false);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->myRace, 2);
  EXPECT_EQ(choice->yearBoxes[1], "2405");
  EXPECT_EQ(choice->yearBoxes[2], "2406");

  dir.write("GAME.CVI", "x\r\n[My Race]\r\n 5 \r\n");  // player 5 has no report here
  EXPECT_EQ(initialChoice(discoverGameFiles(map), false)->myRace, 1);
}

class ConfirmFileSet : public ::testing::Test {
 protected:
  void SetUp() override {
    map = dir.write("GAME.MAP", kMap);
    dir.write("GAME.P1", "h\r\n");
    dir.write("GAME.P3", "h\r\n");
    choice = *initialChoice(discoverGameFiles(map), false);
  }
  std::optional<std::string> confirm(const std::string& soi, const std::string& year) {
    return confirmFileSet(choice, map, soi, year, request);
  }
  TempDir dir;
  std::string map;
  FileSetChoice choice;
  LoadRequest request;
};

TEST_F(ConfirmFileSet, ChecksInTheDialogsOrder) {
  EXPECT_EQ(confirm("45", ""), "Minimum SOI must be 50ly");
  EXPECT_EQ(confirm("600", ""), "Maximum SOI must be 500ly");
  EXPECT_EQ(confirm("", ""), "Minimum SOI must be 50ly");

  choice.yearBoxes[1] = "2405";
  choice.yearBoxes[3] = "2406";
  EXPECT_EQ(confirm("100", "2405"), "One or more game files has a Year higher then the Game Year");
  EXPECT_EQ(confirm("100", ""), "You have entered Years for player files but not for the Game");

  choice.fileSet[1].selected = false;
  EXPECT_EQ(confirm("100", "2406"), "You have not included the datafile you have selected as your race");
  choice.myRace = 3;
  choice.fileSet[3].selected = false;
  EXPECT_EQ(confirm("100", "2406"), "You have not included the datafile you have selected as your race");

  // A map without report files: nothing can be selected.
  FileSetChoice none;
  EXPECT_EQ(confirmFileSet(none, map, "100", "", request), "No planet files selected");

  std::filesystem::remove(dir.file("GAME.P3"));
  EXPECT_EQ(confirm("100", "2406"), "Some files have been deleted/renamed. Try again");
}

// What the dialog does after a refusal: correct the SOI box, or choose the map again when the
// file set no longer fits.
TEST_F(ConfirmFileSet, RefusalsSayWhatTheDialogDoesNext) {
  EXPECT_EQ(checkFileSet(choice, map, "45", "", request),
            (FileSetRefusal{"Minimum SOI must be 50ly", "50", false, {}}));
  EXPECT_EQ(checkFileSet(choice, map, "501", "", request),
            (FileSetRefusal{"Maximum SOI must be 500ly", "500", false, {}}));
  choice.fileSet[1].selected = false;
  EXPECT_TRUE(checkFileSet(choice, map, "100", "", request)->chooseMapAgain);
  choice.fileSet[1].selected = true;
  choice.yearBoxes[1] = "2405";
  auto years = checkFileSet(choice, map, "100", "2404", request);
  ASSERT_TRUE(years);
  EXPECT_FALSE(years->chooseMapAgain);
  EXPECT_FALSE(years->soiText);
  std::filesystem::remove(dir.file("GAME.P3"));
  EXPECT_TRUE(checkFileSet(choice, map, "100", "2405", request)->chooseMapAgain);

  // While typing only a value above 500 is refused.
  EXPECT_EQ(checkTypedSoi("500.5"), (FileSetRefusal{"Maximum SOI must be 500ly", "500", false, {}}));
  EXPECT_FALSE(checkTypedSoi("500"));
  EXPECT_FALSE(checkTypedSoi("4"));
  EXPECT_FALSE(checkTypedSoi(""));
}

TEST_F(ConfirmFileSet, AcceptedChoiceBecomesTheLoadRequest) {
  choice.yearBoxes[3] = "2404";
  ASSERT_FALSE(confirm("100.5", "2406"));
  EXPECT_EQ(request.soiSetting, 100);  // halves to even
  EXPECT_EQ(request.gameYear, 2406);
  EXPECT_EQ(request.loadMode, (LoadMode{DataMode::Advanced, false}));
  EXPECT_EQ(request.myRace, 1);
  EXPECT_EQ(request.fileSet[1].year, "2406");  // an empty year box takes the game year
  EXPECT_EQ(request.fileSet[3].year, "2404");
  ASSERT_FALSE(confirm("101.5", "2406"));
  EXPECT_EQ(request.soiSetting, 102);

  // Nothing typed at all: accepted, report ages are taken as written.
  choice.yearBoxes = {};
  ASSERT_FALSE(confirm("100", ""));
  EXPECT_EQ(request.gameYear, 0);
  EXPECT_EQ(request.fileSet[1].year, "");
}

}  // namespace
}  // namespace corvane

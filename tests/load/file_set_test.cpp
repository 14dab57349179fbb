#include "load/file_set.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/companion_files.h"
#include "model/load_error.h"
#include "model/settings_file.h"
#include "support/fixtures.h"

namespace corvane::load {
using model::DataMode;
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

// Names that differ only in case give the same file on every file system: the exact name,
// else the first in byte order; the others are passed over, and the user told so with the
// load when their report is used.
TEST(FileDiscovery, OfSeveralSpellingsTheExactNameElseTheFirstInByteOrder) {
  TempDir dir;
  std::string map = dir.write("GAME.MAP", kMap);
  for (const char* name : {"game.p2", "GAME.P2", "Game.P3", "game.p3", "GAME.YRS", "game.yrs", "game.CVR",
                           "Game.cvr", "game.pla", "Game.PLA"})
    dir.write(name, std::string(name) == "GAME.YRS" ? "\"2401\"\r\n\"2402\"\r\n" : "h\r\n");
  const FileDiscovery found = discoverGameFiles(map);
  EXPECT_EQ(found.reportPaths[2], dir.file("GAME.P2"));
  EXPECT_EQ(found.reportPaths[3], dir.file("Game.P3"));
  EXPECT_EQ(found.reportsPassedOver[2], std::vector<std::string>{dir.file("game.p2")});
  EXPECT_EQ(found.reportsPassedOver[3], std::vector<std::string>{dir.file("game.p3")});
  EXPECT_EQ(found.plaPath, dir.file("Game.PLA"));
  EXPECT_EQ(found.yearsPath, dir.file("GAME.YRS"));
  EXPECT_EQ(found.oldMyRacePath, dir.file("Game.cvr"));
  ASSERT_TRUE(found.years);
  EXPECT_EQ((*found.years)[2], "2402");

  auto passedOver = [&](const char* other, const char* chosen) {
    return model::passedOverWarning(dir.file(other), dir.file(chosen));
  };
  // The years file's and the old my-race file's other spellings, and what the short years
  // file and the my-race file of "h" cannot give, are the discovery's own warnings.
  FileSetChoice choice = *initialChoice(found, false);
  ASSERT_GE(choice.warnings.size(), 2u);
  EXPECT_EQ(choice.warnings[0], passedOver("game.yrs", "GAME.YRS"));
  EXPECT_EQ(choice.warnings[1], passedOver("game.CVR", "Game.cvr"));
  LoadRequest request;
  choice.fileSet[3].selected = false;  // a report left out: its other spelling is no concern
  ASSERT_EQ(checkFileSet(choice, map, "100", "2402", request), std::nullopt);
  EXPECT_EQ(request.fileSet[2].path, dir.file("GAME.P2"));
  std::vector<model::LoadWarning> expected = choice.warnings;
  expected.push_back(passedOver("game.p2", "GAME.P2"));
  EXPECT_EQ(request.warnings, expected);

  FileSetChoice old = *initialChoice(found, true);
  ASSERT_EQ(checkFileSet(old, map, "100", "2402", request), std::nullopt);
  EXPECT_EQ(request.fileSet[1].path, dir.file("Game.PLA"));
  EXPECT_EQ(request.warnings.back(), passedOver("game.pla", "Game.PLA"));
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

// "Remember My Race" rewrites the settings file with the lines it holds, even those a load
// passes over (they are the user's to mend); a file it cannot read it never replaces.
TEST(RememberMyRace, KeepsTheFilesLinesAndNeverReplacesAnUnreadableFile) {
  TempDir dir;
  const std::string map = dir.write("GAME.MAP", kMap);
  const std::string junk("\x1b[31m\x01", 6), longName(300, 'N');
  dir.write("GAME.CVI", "[Player Races]\r\nAnts\r\n" + junk + "\r\n" + longName + "\r\n[My Race]\r\n 1 \r\n");
  rememberMyRace(map, 3);
  model::RaceTable races;
  races.at(model::Attr::RaceName, 1) = model::Cell::fromText("Ants");
  races.at(model::Attr::RaceName, 2) = model::Cell::fromText(junk);
  races.at(model::Attr::RaceName, 3) = model::Cell::fromText(longName);
  EXPECT_EQ(testing::readAll(dir.file("GAME.CVI")), model::settingsFileText(races, 3));

  if (!testing::writeUnreadable(dir, "GAME.CVI")) GTEST_SKIP() << "no unreadable file on this system";
  EXPECT_THROW(rememberMyRace(map, 2), model::LoadError);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("GAME.CVI")));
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
  EXPECT_EQ(request.loadMode, (model::LoadMode{DataMode::Advanced, false}));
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
}  // namespace corvane::load

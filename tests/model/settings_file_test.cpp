/*
 * Checks how a game's settings file is written and read: the sixteen race names under [Player
 * Races] and the player number under [My Race]. The tests that touch the disk work in a temporary
 * folder, where a Game made by gameAt points its settingsPath at GAME.CVI. Names go from the file
 * into the game's race table, and My Race comes back as an optional number. Content that cannot be
 * used turns into LoadWarning entries that name the file, the line and the fault, and the tests
 * compare these as well as the values.
 */
#include "model/settings_file.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/file_writer.h"
#include "model/load_error.h"
#include "model/text_file.h"
#include "support/fixtures.h"
#include "support/games.h"

namespace corvane::model {
namespace {

using testing::gameAt;
using testing::TempDir;

// Sixteen name lines; players not given are empty lines.
std::string playerRacesFile(std::string_view eol, std::initializer_list<std::pair<int, const char*>> names,
                            int myRace) {
  // Slot 0 stays unused so that a player number indexes its line directly; the numbers passed in
  // must be 1 to 16.
  std::array<std::string, 17> lines;
  for (auto [p, n] : names) lines[p] = n;
  std::string s = "## Corvane V" CORVANE_VERSION_TEXT " Game Settings File ##" + std::string(eol) +
                  "[Player Races]" + std::string(eol);
  for (int p = 1; p <= 16; ++p) s += lines[p] + std::string(eol);
  s += "[My Race]" + std::string(eol) + " " + std::to_string(myRace) + " " + std::string(eol);
  return s;
}

// Compares the text byte for byte, so the CR LF ends, the empty lines for unnamed players and the
// blanks around the My Race number are all fixed by this test.
TEST(SettingsFile, WritesTwentyLinesInTheGamesLayout) {
  RaceTable races;
  races.at(Attr::RaceName, 1) = Cell::fromText("Humanoid");
  races.at(Attr::RaceName, 3) = Cell::fromText("Rabbit, Inc");
  races.at(Attr::RaceName, 4) = Cell::fromText("");  // a blank name is an empty line too
  std::string expected = "## Corvane V" CORVANE_VERSION_TEXT
                         " Game Settings File ##\r\n"
                         "[Player Races]\r\n"
                         "Humanoid\r\n"
                         "\r\n"
                         "Rabbit, Inc\r\n";
  // Thirteen empty lines, for players 4 to 16: the blank name of player 4 and the Empty cells
  // after it look the same in the file. With the three lines above they make up the sixteen.
  for (int p = 4; p <= 16; ++p) expected += "\r\n";
  expected += "[My Race]\r\n 12 \r\n";
  EXPECT_EQ(settingsFileText(races, 12), expected);
  // Two heading lines, sixteen names, the [My Race] line and its value make 20; the final line end
  // does not start another line.
  EXPECT_EQ(splitLines(expected).size(), 20u);
}

TEST(SettingsFile, WrittenFileReadsBackNamesAndMyRace) {
  TempDir dir;
  Game g = gameAt(dir);
  g.races.at(Attr::RaceName, 2) = Cell::fromText("Rabbit, Inc");
  // Blanks in front of a name are lost on reading, while the double blank inside it must survive
  // the round trip.
  g.races.at(Attr::RaceName, 16) = Cell::fromText("  Space  Cats");
  g.myRace = 12;
  writeSettingsFile(g);

  // A second Game on the same folder starts with no names, so what it holds afterwards can only
  // have come from the file.
  Game fresh = gameAt(dir);
  readPlayerRacesSection(fresh);
  EXPECT_EQ(fresh.races.name(2), "Rabbit, Inc");  // a comma does not split a name
  EXPECT_EQ(fresh.races.name(16), "Space  Cats");
  for (int p : {1, 3, 15}) EXPECT_TRUE(fresh.races.at(Attr::RaceName, p).isEmpty()) << p;
  EXPECT_EQ(readMyRaceSection(fresh.settingsPath), 12);
}

// The file only fills gaps: player 5 already has a name and keeps it, while player 6 has none and
// takes the file's.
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
    std::map<int, std::string> names;                    // the players that get a name; the others stay Empty
    std::vector<std::pair<int, std::string>> told = {};  // line, the fault's first words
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
      // Lines that can be no race's name name nobody, and are told once with their count.
      {"control bytes",
       header + "\r\nAlpha\r\n" + std::string("\0\0\0", 3) + "\r\n\x1b[31mjunk\r\nDelta\r\n",
       {{1, "Alpha"}, {4, "Delta"}},
       {{3,
         "holds a NUL or another control character, which no race name holds, and names no player's race "
         "(2 such lines, this the first)"}}},
      {"a name longer than any race's",
       header + "\r\n" + std::string(256, 'N') + "\r\nBeta\r\n" + std::string(255, 'M') + "\r\n",
       {{2, "Beta"}, {3, std::string(255, 'M')}},
       {{2, "the race name is longer than 255 characters: no race has it, so the line is skipped"}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Game g = gameAt(dir);
    dir.write("GAME.CVI", c.content);
    readPlayerRacesSection(g);
    for (int p = 1; p <= 16; ++p) {
      auto it = c.names.find(p);
      if (it != c.names.end()) {
        EXPECT_EQ(g.races.name(p), it->second) << c.what << ", player " << p;
      } else {
        EXPECT_TRUE(g.races.at(Attr::RaceName, p).isEmpty()) << c.what << ", player " << p;
      }
    }
    std::vector<LoadWarning> told;
    for (const auto& [line, fault] : c.told) told.push_back({g.settingsPath, line, fault});
    // For a case without expected warnings this demands an empty list, so short lists, surplus
    // lines and a missing section must pass silently.
    EXPECT_EQ(g.warnings, told) << c.what;
  }
}

// A rewrite of the file ("Remember My Race") keeps its lines as they stand, even those the
// load passes over; an unreadable file is never replaced unread, but never fails a load.
TEST(SettingsFile, TheFilesOwnLinesForARewriteAndAnUnreadableFile) {
  TempDir dir;
  // The explicit length 6 is needed because the text begins with a NUL, where a plain C string
  // would end.
  const std::string junk("\0\x1b[31m", 6), longName(300, 'N');
  const std::string path = dir.write(
      "GAME.CVI", "[Player Races]\r\nAlpha\r\n" + junk + "\r\n\r\n" + longName + "\r\n[My Race]\r\n 1 \r\n");
  std::array<std::string, 17> expected;
  expected[1] = "Alpha";
  expected[2] = junk;
  expected[4] = longName;
  EXPECT_EQ(playerRaceLines(path), expected);
  // A missing file gives empty lines without an exception, unlike the unreadable one below, which
  // throws.
  EXPECT_EQ(playerRaceLines(dir.file("NONE.CVI")), (std::array<std::string, 17>{}));

  // Puts an unreadable file at the same path as before. The skip leaves the test here, after the
  // checks that need no such file have run.
  if (!testing::writeUnreadable(dir, "GAME.CVI")) GTEST_SKIP() << "no unreadable file on this system";
  EXPECT_THROW(playerRaceLines(path), LoadError);
  Game g = gameAt(dir);
  readPlayerRacesSection(g);
  EXPECT_EQ(g.races, RaceTable());
  ASSERT_EQ(g.warnings.size(), 1u);
  EXPECT_EQ(g.warnings[0].file, path);
  EXPECT_TRUE(g.warnings[0].fault.starts_with("the file cannot be read")) << g.warnings[0].fault;
  std::vector<LoadWarning> told;
  EXPECT_EQ(readMyRaceSection(path, &told), std::nullopt);
  // Both readers must describe the unreadable file with the same single warning.
  EXPECT_EQ(told, g.warnings);
}

TEST(SettingsFile, MyRaceCountsOnlyForAPlayerNumber) {
  struct Case {
    const char* value;
    std::optional<int> expected;
    const char* told = "";  // what the user hears of a value that names no player
  };
  // The number may have blanks or quotes around it, and a fraction is cut off, so 12.5 counts as
  // 12. The limits are tried from both sides: 1 and 16 pass, 0 and 17 do not.
  for (Case c : {Case{" 3 ", 3},
                 {"3", 3},
                 {"16", 16},
                 {" 1", 1},
                 {"0", std::nullopt, "[My Race] holds \"0\", which is no player number 1..16, and is ignored"},
                 {"17", std::nullopt, "[My Race] holds \"17\", which is no player number 1..16, and is ignored"},
                 {"-2", std::nullopt, "[My Race] holds \"-2\", which is no player number 1..16, and is ignored"},
                 {"abc", std::nullopt, "[My Race] holds \"abc\", which is no player number 1..16, and is ignored"},
                 {"", std::nullopt, "[My Race] holds nothing, which is no player number 1..16, and is ignored"},
                 {"12.5", 12},
                 {"\"7\"", 7}}) {
    TempDir dir;
    std::string path =
        dir.write("GAME.CVI", "## x ##\r\n[Player Races]\r\n[My Race]\r\n" + std::string(c.value) + "\r\n");
    std::vector<LoadWarning> told;
    EXPECT_EQ(readMyRaceSection(path, &told), c.expected) << '"' << c.value << '"';
    // The warning list is optional; leaving it out must not change the result.
    EXPECT_EQ(readMyRaceSection(path), c.expected) << '"' << c.value << '"';
    if (*c.told) {
      EXPECT_EQ(told, (std::vector<LoadWarning>{{path, 4, c.told}}));
    } else {
      EXPECT_TRUE(told.empty()) << '"' << c.value << '"';
    }
  }
  TempDir dir;
  EXPECT_EQ(readMyRaceSection(dir.file("NONE.CVI")), std::nullopt);
  EXPECT_EQ(readMyRaceSection(dir.write("A.CVI", "[Player Races]\r\nA\r\n")), std::nullopt);
  // The section header ends the file, so there is no value to read.
  EXPECT_EQ(readMyRaceSection(dir.write("B.CVI", "[My Race]")), std::nullopt);
  // A value after a comma on the header line itself counts here, whereas the rest of the [Player
  // Races] line is dropped.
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
  // Much longer than the new text, so leftovers of the old content would show up in the
  // comparison.
  dir.write("GAME.CVI", std::string(5000, 'z'));
  g.myRace = 2;
  writeSettingsFile(g);
  EXPECT_EQ(testing::readAll(g.settingsPath), settingsFileText(g.races, 2));
  // A Game that was not set up by gameAt cannot be written, and the failure arrives as a
  // WriteError.
  Game none;
  EXPECT_THROW(writeSettingsFile(none), base::WriteError);
}

}  // namespace
}  // namespace corvane::model

/*
 * Takes a table of years through its text form, a file on disk and back, then feeds damaged files
 * to the readers and checks the values together with the warnings. The tables are indexed by
 * player number, so entries 1 to 16 are used and entry 0 stays empty. The readers answer with an
 * optional, which separates "no file to read" from "a file with nothing in it". The last test puts
 * a file holding a single player number through the same kinds of damage. Warnings are collected
 * in a vector that is new or cleared before a count is checked.
 */
#include "model/years_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "model/load_error.h"
#include "support/fixtures.h"

namespace corvane::model {
namespace {

using testing::TempDir;
using Years = std::array<std::string, kMaxPlayers + 1>;

TEST(YearsFile, SixteenQuotedLinesThatReadBack) {
  Years years;
  years[1] = "2405";
  years[3] = "2401";
  // A quote inside a year is doubled and the whole is quoted, so 24"06 is expected in the file as
  // "24""06".
  years[16] = "24\"06";
  std::string expected = "\"2405\"\r\n\"\"\r\n\"2401\"\r\n";
  // Players without a year still get a line, because the position of a line is what ties it to a
  // player.
  for (int p = 4; p <= 15; ++p) expected += "\"\"\r\n";
  expected += "\"24\"\"06\"\r\n";
  EXPECT_EQ(yearsFileText(years), expected);

  TempDir dir;
  writeYearsFile(dir.file("GAME.YRS"), years);
  EXPECT_EQ(testing::readAll(dir.file("GAME.YRS")), expected);
  // Compares the whole array, so the unused entry 0 must also come back empty.
  EXPECT_EQ(readYearsFile(dir.file("GAME.YRS")), years);
}

TEST(YearsFile, ReadsAsFarAsTheFileGoes) {
  TempDir dir;
  // A missing file gives no table at all, while the zero-byte file further down gives a table of
  // empty years.
  EXPECT_EQ(readYearsFile(dir.file("NONE.YRS")), std::nullopt);

  // LF line ends, an unquoted year, blanks, and the file stops after three players.
  auto years = readYearsFile(dir.write("A.YRS", "\"2400\"\n 2401 \n\"\"\n"));
  ASSERT_TRUE(years);
  EXPECT_EQ((*years)[1], "2400");
  EXPECT_EQ((*years)[2], "2401");
  // Player 3 has an empty quoted line and players 4 to 16 have none; both read as "".
  for (int p = 3; p <= 16; ++p) EXPECT_EQ((*years)[p], "") << p;

  auto empty = readYearsFile(dir.write("B.YRS", ""));
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, Years{});
}

// Sixteen lines, one per player, each as the file writes it unless `lines` replaces it (line
// n of the file is lines[n]).
std::string yearsFile(const std::map<int, std::string>& lines) {
  std::string text;
  for (int p = 1; p <= 16; ++p) {
    auto it = lines.find(p);
    // The line end is added after either choice, so a replacement must not bring its own.
    text += (it != lines.end() ? it->second : "\"24" + std::to_string(p + 10) + "\"") + "\r\n";
  }
  return text;
}

// Each line holds one player's year: a damaged line spoils that line's year at most, never
// the years after it, and what is wrong is told at its line.
TEST(YearsFile, EachLineIsOnePlayersYearAndDamageIsTold) {
  struct Case {
    const char* what;
    std::string content;
    std::map<int, std::string> years;               // the players whose year is not "24" + (player + 10)
    std::vector<std::pair<int, std::string>> told;  // line, the fault's first words
  };
  auto sixteen = yearsFile({});
  // Text after a complete year is dropped with a warning and the year survives, whereas an odd
  // year such as 24x8 is warned about but kept as it stands. An unquoted year ends at the comma,
  // so 2,414 gives 2. The control bytes need an explicit length of 4, since a string built from
  // the bare literal would end at its first zero byte.
  const std::vector<Case> cases = {
      {"as the program writes it", sixteen, {}, {}},
      {"a stray comma behind a year", yearsFile({{2, "\"2412\","}}), {}, {{2, "is not written"}}},
      {"two years on one line", yearsFile({{3, "\"2413\",\"2414\""}}), {}, {{3, "is not written"}}},
      {"a comma inside an unquoted year", yearsFile({{4, "2,414"}}), {{4, "2"}}, {{4, "is not written"}}},
      {"text behind the closing quote", yearsFile({{5, "\"2415\"x"}}), {}, {{5, "is not written"}}},
      {"an empty year and an unquoted one", yearsFile({{6, "\"\""}, {7, " 2417 "}}), {{6, ""}}, {}},
      {"a year that is no number", yearsFile({{8, "\"24x8\""}}), {{8, "24x8"}}, {{8, "player 8's year"}}},
      {"control bytes",
       yearsFile({{9, std::string("\"\0\0\"", 4)}}),
       {{9, std::string("\0\0", 2)}},
       {{9, "player 9's year"}}},
      {"a file cut short",
       "\"2411\"\r\n\"2412\"\r\n",
       [] {
         std::map<int, std::string> none;
         for (int p = 3; p <= 16; ++p) none[p] = "";
         return none;
       }(),
       {{0, "the file ends"}}},
      {"lines after the sixteenth", sixteen + "\"2499\"\r\n\r\njunk\r\n", {}, {{17, "lies after the"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<LoadWarning> told;
    auto entries = readYearsFileEntries(dir.write("GAME.YRS", c.content), &told);
    ASSERT_TRUE(entries);
    for (int p = 1; p <= 16; ++p) {
      auto it = c.years.find(p);
      // Players not listed in the case must keep their own year, for example 2415 for player 5,
      // which shows that damage does not spread.
      EXPECT_EQ(entries->years[p], it != c.years.end() ? it->second : "24" + std::to_string(p + 10)) << p;
    }
    // Stops the test on a mismatch, since the loop below indexes both lists by the same k.
    ASSERT_EQ(told.size(), c.told.size());
    for (size_t k = 0; k < told.size(); ++k) {
      EXPECT_EQ(told[k].file, dir.file("GAME.YRS"));
      EXPECT_EQ(told[k].line, c.told[k].first);
      EXPECT_TRUE(told[k].fault.starts_with(c.told[k].second)) << told[k].fault;
    }
  }

  // The whole of two of the faults, and a file that cannot be read.
  TempDir dir;
  std::vector<LoadWarning> told;
  readYearsFileEntries(dir.write("A.YRS", yearsFile({{2, "\"2412\","}, {12, "\"2422\",\"1\""}})), &told);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].fault,
            "is not written as one year: player 2's year is taken as \"2412\" and the rest of the line is ignored "
            "(2 such lines, this the first)");
  told.clear();
  readYearsFileEntries(dir.write("B.YRS", "\"2411\"\r\n"), &told);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].fault, "the file ends after player 1's year: the players after 1 have none");
  // The skip leaves the test at once, so this check comes after those that run on any system.
  if (!testing::writeUnreadable(dir, "C.YRS")) GTEST_SKIP() << "no unreadable file on this system";
  told.clear();
  EXPECT_EQ(readYearsFileEntries(dir.file("C.YRS"), &told), std::nullopt);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].fault.starts_with("the file cannot be read")) << told[0].fault;
}

TEST(OldMyRaceFile, FirstItemNamesAPlayerOrNobody) {
  struct Case {
    const char* content;
    std::optional<int> player;
    // Compared in full, unlike the prefixes used for the years.
    const char* told;  // the warning, "" for none
  };
  // Only the first item of the first line counts: 2,5 gives 2, and a 7 after a blank line is not
  // found. Blanks and quotes around the number are dropped, and an escape byte appears as ? in the
  // warning.
  for (Case c :
       {Case{"3\r\n", 3, ""},
        {" 16 \r\n", 16, ""},
        {"1", 1, ""},
        {"2,5\r\n", 2, ""},
        {"\"4\"\r\n", 4, ""},
        {"0\r\n", std::nullopt, "holds \"0\", which is no player number 1..16, and is ignored"},
        {"17\r\n", std::nullopt, "holds \"17\", which is no player number 1..16, and is ignored"},
        {"-1\r\n", std::nullopt, "holds \"-1\", which is no player number 1..16, and is ignored"},
        {"Ants\r\n", std::nullopt, "holds \"Ants\", which is no player number 1..16, and is ignored"},
        {"\x1b[31m\r\n", std::nullopt, "holds \"?[31m\", which is no player number 1..16, and is ignored"},
        {"", std::nullopt, "the file is empty: it names no player"},
        {"\r\n7\r\n", std::nullopt, "holds no player number 1..16, and is ignored"}}) {
    TempDir dir;
    std::vector<LoadWarning> told;
    const std::string path = dir.write("GAME.CVR", c.content);
    EXPECT_EQ(readOldMyRaceFile(path, &told), c.player) << '"' << c.content << '"';
    // The warning list may be left out, and the answer must not depend on it.
    EXPECT_EQ(readOldMyRaceFile(path), c.player) << '"' << c.content << '"';
    if (*c.told == 0) {
      EXPECT_TRUE(told.empty()) << '"' << c.content << '"';
    } else {
      EXPECT_EQ(told, (std::vector<LoadWarning>{{path, *c.content ? 1 : 0, c.told}})) << '"' << c.content << '"';
    }
  }
  TempDir dir;
  std::vector<LoadWarning> told;
  // A missing file is no fault and gives no warning, while an unreadable one gives the same empty
  // result with a warning.
  EXPECT_EQ(readOldMyRaceFile(dir.file("NONE.CVR"), &told), std::nullopt);
  EXPECT_TRUE(told.empty());
  if (!testing::writeUnreadable(dir, "GAME.CVR")) GTEST_SKIP() << "no unreadable file on this system";
  EXPECT_EQ(readOldMyRaceFile(dir.file("GAME.CVR"), &told), std::nullopt);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].fault.starts_with("the file cannot be read")) << told[0].fault;
}

}  // namespace
}  // namespace corvane::model

#include "model/years_file.h"

#include <gtest/gtest.h>

#include "model/text_io.h"
#include "support/fixtures.h"

namespace corvane {
namespace {

using testing::TempDir;
using Years = std::array<std::string, kMaxPlayers + 1>;

TEST(YearsFile, SixteenQuotedLinesThatReadBack) {
  Years years;
  years[1] = "2405";
  years[3] = "2401";
  years[16] = "24\"06";
  std::string expected = "\"2405\"\r\n\"\"\r\n\"2401\"\r\n";
  for (int p = 4; p <= 15; ++p) expected += "\"\"\r\n";
  expected += "\"24\"\"06\"\r\n";
  EXPECT_EQ(yearsFileText(years), expected);

  TempDir dir;
  writeYearsFile(dir.file("GAME.YRS"), years);
  EXPECT_EQ(testing::readAll(dir.file("GAME.YRS")), expected);
  EXPECT_EQ(readYearsFile(dir.file("GAME.YRS")), years);
}

TEST(YearsFile, ReadsAsFarAsTheFileGoes) {
  TempDir dir;
  EXPECT_EQ(readYearsFile(dir.file("NONE.YRS")), std::nullopt);

  // LF line ends, an unquoted year, blanks, and the file stops after three players.
  auto years = readYearsFile(dir.write("A.YRS", "\"2400\"\n 2401 \n\"\"\n"));
  ASSERT_TRUE(years);
  EXPECT_EQ((*years)[1], "2400");
  EXPECT_EQ((*years)[2], "2401");
  for (int p = 3; p <= 16; ++p) EXPECT_EQ((*years)[p], "") << p;

  auto empty = readYearsFile(dir.write("B.YRS", ""));
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, Years{});
}

TEST(OldMyRaceFile, FirstItemNamesAPlayerOrNobody) {
  struct Case {
    const char* content;
    std::optional<int> player;
  };
  for (Case c : {Case{"3\r\n", 3},
                 {" 16 \r\n", 16},
                 {"1", 1},
                 {"2,5\r\n", 2},
                 {"\"4\"\r\n", 4},
                 {"0\r\n", std::nullopt},
                 {"17\r\n", std::nullopt},
                 {"-1\r\n", std::nullopt},
                 {"Ants\r\n", std::nullopt},
                 {"", std::nullopt},
                 {"\r\n7\r\n", std::nullopt}}) {
    TempDir dir;
    EXPECT_EQ(readOldMyRaceFile(dir.write("GAME.CVR", c.content)), c.player) << '"' << c.content << '"';
  }
  TempDir dir;
  EXPECT_EQ(readOldMyRaceFile(dir.file("NONE.CVR")), std::nullopt);
}

}  // namespace
}  // namespace corvane

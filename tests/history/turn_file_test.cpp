/*
 * Checks how a game year is read from a turn file's leading bytes, using headers built here with a
 * chosen magic, turn and length, and that other input gives no year.
 */
#include "history/turn_file.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::history {
namespace {

// A turn file's first bytes: two bytes, the magic, six more, the turn (little-endian), and more.
std::string header(const char* magic, int turn, size_t size = 16) {
  // The length 2 keeps the NUL. With a four-character magic the turn lies at offsets 12 and 13, so
  // 14 bytes are the least that hold it.
  std::string h = std::string("\x10\x00", 2) + magic + std::string(6, '\x07');
  h += static_cast<char>(turn & 0xff);
  h += static_cast<char>(turn >> 8 & 0xff);
  // Pads or cuts: size 13 drops the turn's high byte.
  h.resize(size, '\x33');
  return h;
}

TEST(TurnFileYear, ReadsTheTurnFromTheHeader) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<int> year;
  };
  // Years count from 2400: turn 0x1234 is stored as 0x34, 0x12 and gives 2400 + 4660 = 7060, which
  // needs both bytes.
  const Case cases[] = {
      {"J3J3, the first turn", header("J3J3", 0), 2400},
      {"J3D1, turn 57", header("J3D1", 57), 2457},
      {"a turn above 255", header("J3J3", 0x1234), 2400 + 0x1234},
      {"the header and nothing more", header("J3J3", 9, 14), 2409},
      {"one byte short of the turn", header("J3J3", 9, 13), std::nullopt},
      {"another magic", header("J3X3", 9), std::nullopt},
      {"the magic two bytes early", "J3J3" + std::string(12, '\0'), std::nullopt},
      {"a text file", "Planet Name\tOwner\tStarbase\r\n", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(turnFileYear(c.bytes), c.year) << c.what;
}

}  // namespace
}  // namespace corvane::history

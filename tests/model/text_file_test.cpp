#include "model/text_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace corvane::model {
namespace {

TEST(SplitLines, EveryLineEndKind) {
  auto lines = splitLines("a\r\nb\nc\rd\r\n\r\ne");
  std::vector<std::string> got(lines.begin(), lines.end());
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_TRUE(splitLines("").empty());
  EXPECT_EQ(splitLines("x\r\n").size(), 1u);
  // The ends in every order, at the start and the end, and a NUL inside a line.
  const std::pair<std::string_view, std::vector<std::string>> cases[] = {
      {"\r", {""}},
      {"\n\n", {"", ""}},
      {"\r\r\n", {"", ""}},
      {"\n\r", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\n\rb\r", {"a", "", "b"}},
      {std::string_view("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
  };
  for (const auto& [text, want] : cases) {
    const auto cut = splitLines(text);
    EXPECT_EQ(std::vector<std::string>(cut.begin(), cut.end()), want)
        << ::testing::PrintToString(std::string(text));
  }
}

// A read that fails part way (a failing disk) must not pass for the end of the file, and
// an optional companion file that cannot be read is told, never a failed load.
TEST(ReadFileBytes, AFailedReadIsToldNotTakenForTheEnd) {
  testing::TempDir dir;
  std::vector<LoadWarning> told;
  EXPECT_EQ(readOptionalFile(dir.file("NONE.CVL"), told), std::nullopt);
  EXPECT_EQ(readOptionalFile(dir.write("A.CVL", "L,1\r\n"), told), "L,1\r\n");
  EXPECT_TRUE(told.empty());
  if (!testing::writeUnreadable(dir, "GAME.CVL")) GTEST_SKIP() << "no unreadable file on this system";
  try {
    readFileBytes(dir.file("GAME.CVL"));
    ADD_FAILURE() << "read";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.file(), dir.file("GAME.CVL"));
    EXPECT_EQ(e.line(), 0);
    EXPECT_TRUE(e.fault().starts_with("the file cannot be read: ")) << e.fault();
  }
  EXPECT_EQ(readOptionalFile(dir.file("GAME.CVL"), told), std::nullopt);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].file, dir.file("GAME.CVL"));
  EXPECT_EQ(told[0].line, 0);
  EXPECT_TRUE(told[0].fault.starts_with("the file cannot be read: ")) << told[0].fault;
  EXPECT_TRUE(told[0].fault.ends_with("; it is skipped")) << told[0].fault;
}

// The check reads eight bytes at a time: every byte value at every place of a line, before,
// within and after the whole words, must count as it does alone.
TEST(HoldsControlBytes, EveryByteAtEveryPlace) {
  for (int value = 0; value < 256; ++value) {
    const auto c = static_cast<unsigned char>(value);
    const bool control = (c < 0x20 && c != '\t') || c == 0x7F;
    for (size_t length : {1u, 7u, 8u, 9u, 16u, 21u}) {
      for (size_t at = 0; at < length; ++at) {
        std::string line(length, 'a');
        line[at] = static_cast<char>(c);
        if (at + 1 < length) line[at + 1] = '\t';  // a tab beside it changes nothing
        ASSERT_EQ(holdsControlBytes(line), control) << value << " at " << at << " of " << length;
      }
    }
  }
}

TEST(ShownText, ControlCharactersNeverReachAMessage) {
  EXPECT_EQ(shownText("12k4"), "12k4");
  EXPECT_EQ(shownText("\x1b[31mjunk"), "?[31mjunk");
  EXPECT_EQ(shownText(std::string("a\0b\x7f\xb0", 5)), "a?b?\xb0");
  EXPECT_EQ(shownText(std::string(30, 'x'), 24), std::string(24, 'x') + "...");
  EXPECT_TRUE(holdsControlBytes(std::string("\0\0\0", 3)));
  EXPECT_TRUE(holdsControlBytes("a\x1b[31m"));
  EXPECT_TRUE(holdsControlBytes("a\x7f"));
  EXPECT_FALSE(holdsControlBytes("Pah'Tahn\t\xb0\xff"));
}

}  // namespace
}  // namespace corvane::model

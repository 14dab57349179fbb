#include "model/text_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixtures.h"

namespace corvane {
namespace {

TEST(SplitLines, EveryLineEndKind) {
  auto lines = splitLines("a\r\nb\nc\rd\r\n\r\ne");
  std::vector<std::string> got(lines.begin(), lines.end());
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_TRUE(splitLines("").empty());
  EXPECT_EQ(splitLines("x\r\n").size(), 1u);
}

std::vector<std::string> items(std::string_view text) {
  ListReader r(text);
  std::vector<std::string> out;
  while (auto item = r.next()) out.push_back(item->text);
  return out;
}

TEST(ListReader, ListInputRules) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  std::vector<Case> cases = {
      {"a,b\r\nc\r\n", {"a", "b", "c"}},
      {"  lead, trail  \r\n", {"lead", "trail"}},
      {"\"quoted, with comma\",2\r\n", {"quoted, with comma", "2"}},
      {"\"q\"junk,next\n", {"q", "next"}},
      {"first\r\n\r\nthird\r\n", {"first", "", "third"}},
      {"a,\r\nb", {"a", "", "b"}},
      {"\"unterminated", {"unterminated"}},
      {"x\ry", {"x", "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(items(c.text), c.items) << c.text;
}

TEST(ListReader, ReportsLinesAndQuoting) {
  ListReader r("one\r\n\"two\"\r\nthree");
  auto a = r.next();
  auto b = r.next();
  auto c = r.next();
  EXPECT_EQ(a->line, 1);
  EXPECT_FALSE(a->quoted);
  EXPECT_EQ(b->line, 2);
  EXPECT_TRUE(b->quoted);
  EXPECT_EQ(c->line, 3);
  EXPECT_FALSE(r.next().has_value());
}

TEST(ReplaceFile, WritesWholeFilesOnly) {
  testing::TempDir dir;
  std::string path = dir.file("GAME.CVC");
  replaceFile(path, "first\r\n");
  replaceFile(path, "second\r\n");
  EXPECT_EQ(testing::readAll(path), "second\r\n");
  // Nothing but the file itself is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_THROW(replaceFile(dir.file("no/such/folder/x"), "x"), WriteError);
}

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

TEST(Latin1, ConvertsToUtf8) {
  EXPECT_EQ(latin1ToUtf8("-120\xB0"
                         "C"),
            "-120\xC2\xB0"
            "C");
  EXPECT_EQ(latin1ToUtf8("plain"), "plain");
}

TEST(Latin1, FromWhatTheUserTypes) {
  struct Case {
    const char* typed;
    std::optional<std::string> latin1;
  };
  std::vector<Case> cases = {
      {"plain", "plain"},
      {"Se\xC3\xB1ores", "Se\xF1ores"},            // n with tilde, two bytes in UTF-8
      {"\xC3\x98rsted Guild", "\xD8rsted Guild"},  // the last letters Latin-1 holds
      {"\xC3\xBF", "\xFF"},
      {"\xCE\xA9mega", std::nullopt},      // Greek Omega: beyond Latin-1
      {"\xE2\x82\xAC", std::nullopt},      // the euro sign
      {"\xF0\x9F\x9A\x80", std::nullopt},  // four bytes
      {"Se\xF1ores", "Se\xF1ores"},        // not UTF-8: typed in Latin-1 already
      {"\xC0\xB1", "\xC0\xB1"},            // an overlong form is no UTF-8 either
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToLatin1(c.typed), c.latin1) << c.typed;
}

TEST(Latin1, LinesForATerminalAreUtf8) {
  EXPECT_EQ(asUtf8("Se\xC3\xB1ores"), "Se\xC3\xB1ores");  // UTF-8 stays
  EXPECT_EQ(asUtf8("Se\xF1ores"), "Se\xC3\xB1ores");      // a stray Latin-1 byte converted
  EXPECT_EQ(asUtf8("\xE2\x82"), "\xC3\xA2\xC2\x82");      // a cut sequence is two bytes
  EXPECT_EQ(asUtf8("a\xC3\xB1\xF1"), "a\xC3\xB1\xC3\xB1");
}

}  // namespace
}  // namespace corvane

/*
 * Runs short texts through ListReader and compares the items in order. Commas, CR LF, a lone LF
 * and a lone CR all end an item, and next() yields an empty optional once the text is used up.
 */
#include "model/list_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace corvane::model {
namespace {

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
  // An empty line or a trailing comma gives an empty item, but a final line break adds none:
  // "a,\r\nb" reads as "a", "", "b".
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

}  // namespace
}  // namespace corvane::model

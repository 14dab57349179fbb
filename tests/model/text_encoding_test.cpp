#include "model/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::model {
namespace {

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
}  // namespace corvane::model

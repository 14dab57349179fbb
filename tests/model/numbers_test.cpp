/*
 * Pins down the number rules that Cell values rest on: rounding with ties to even, narrowing to
 * integers, reading numbers from text and writing them back. leadingNumber takes what it can and
 * falls back to 0, while wholeNumber returns no value unless the entire text is a number. The Cell
 * test then shows these conversions at work on stored values.
 */
#include "model/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/cell.h"

namespace corvane::model {
namespace {

TEST(Rounding, HalvesGoToEven) {
  struct Case {
    double in, out;
  };
  for (Case c : {Case{2.5, 2}, {3.5, 4}, {-1.5, -2}, {-2.5, -2}, {0.5, 0}, {1.4999, 1}, {62.5, 62}})
    EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
  // Values out of range stop at the nearest limit instead of wrapping round, and NaN becomes 0.
  EXPECT_EQ(toInt16(40000.0), 32767);
  EXPECT_EQ(toInt16(-1e9), -32768);
  EXPECT_EQ(toInt32(NAN), 0);
}

TEST(Rounding, ToDecimalPlacesHalvesToEven) {
  struct Case {
    double in;
    int places;
    double out;
  };
  // 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 goes to 12 and 37.5 to 38.
  for (Case c : {Case{28.333333, 2, 28.33},
                 {3.08625, 3, 3.086},
                 {1.234, 2, 1.23},
                 {0.125, 2, 0.12},
                 {0.375, 2, 0.38},
                 {-2.5, 0, -2},
                 {250000.25, 0, 250000}})
    EXPECT_DOUBLE_EQ(roundDecimals(c.in, c.places), c.out) << c.in << " to " << c.places;
}

TEST(LeadingNumber, ReadsTheLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Blanks are skipped even inside the number, so "1 234" gives 1234, but a comma ends it. An
  // exponent without digits is dropped, and a value too large for a double gives 0.
  for (Case c : {Case{"45%", 45},
                 {"1.25g", 1.25},
                 {"-120", -120},
                 {"Unknown", 0},
                 {"", 0},
                 {"1 234", 1234},
                 {"12,5", 12},
                 {"\t 7", 7},
                 {"1.5E3x", 1500},
                 {"3E", 3},
                 {"2e-1", 0.2},
                 {"1.2.3", 1.2},
                 {"+8", 8},
                 {"-", 0},
                 {".5", 0.5},
                 {"1e999", 0},
                 {"- 4", -4},
                 {"0.0%", 0},
                 {"21.56%", 21.56}})
    EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(WholeNumber, AcceptsOnlyAWholeDecimalNumber) {
  // Blanks are allowed only around the number. The empty result keeps a real "0" apart from text
  // such as "Uninhabited".
  EXPECT_EQ(wholeNumber("0"), 0.0);
  EXPECT_EQ(wholeNumber(" 0.0 "), 0.0);
  EXPECT_EQ(wholeNumber("-1"), -1.0);
  EXPECT_EQ(wholeNumber("1e3"), 1000.0);
  for (const char* bad : {"", "  ", "Uninhabited", "0abc", "1 2", "-", "."})
    EXPECT_FALSE(wholeNumber(bad).has_value()) << bad;
}

TEST(NumberText, ShortestFormWithFifteenDigits) {
  struct Case {
    double v;
    const char* text;
  };
  // 0.1 + 0.2 is slightly above 0.3 as a double, which fifteen digits hide. Exponents carry a sign
  // and at least two digits, and negative zero loses its sign.
  for (Case c : {Case{0.1 + 0.2, "0.3"},
                 {1350000, "1350000"},
                 {-7, "-7"},
                 {0.5, "0.5"},
                 {1e20, "1E+20"},
                 {1.5e-7, "1.5E-07"},
                 {-0.0, "0"},
                 {1.0 / 3, "0.333333333333333"},
                 {1100.0 / 650, "1.69230769230769"}})
    EXPECT_EQ(numberText(c.v), c.text);
}

TEST(Cell, FourConversions) {
  // An empty cell and a text of length 0 agree in length and both equal "", so only isEmpty()
  // tells them apart.
  Cell empty;
  Cell blank = Cell::fromText("");
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_FALSE(blank.isEmpty());
  EXPECT_EQ(empty.length(), 0u);
  EXPECT_EQ(blank.length(), 0u);
  EXPECT_EQ(empty.numericValue(), 0);
  EXPECT_EQ(empty.textValue(), "");
  EXPECT_FALSE(empty.textEquals("None"));
  EXPECT_TRUE(empty.textEquals(""));
  EXPECT_EQ(Cell::fromInt16(-5).textValue(), "-5");
  EXPECT_EQ(Cell::fromDouble(2.5).textValue(), "2.5");
  EXPECT_EQ(Cell::fromDouble(2.5).length(), 3u);
  EXPECT_EQ(Cell::fromText("45%").numericValue(), 45);
  EXPECT_TRUE(Cell::fromInt32(3).textEquals("3"));
}

}  // namespace
}  // namespace corvane::model

#include "tables/grid_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/csv_reader.h"
#include "support/map_fixture.h"

namespace corvane::tables {
namespace {

using testing::MapFixture;

// Planets named as given, in table order, and the race "Hulk".
GridTable namedGrid(MapFixture& f, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i)
    f.set(static_cast<int>(i) + 1, model::Col::PlanetName, model::Cell::fromText(names[i]));
  return buildGridTable(f.game);
}

TEST(GridCsv, FieldsAreQuotedOnlyWhenTheyMustBeAndConvertedToUtf8) {
  struct Case {
    std::string name;   // Latin-1, as the tables keep it
    std::string field;  // the bytes of the CSV field
  };
  const std::vector<Case> cases = {
      {"Alpha", "Alpha"},
      {"Alpha Centauri", "Alpha Centauri"},    // blanks need no quotes
      {"Ross, Jr.", "\"Ross, Jr.\""},          // a comma does
      {"The \"Eye\"", "\"The \"\"Eye\"\"\""},  // a quote is doubled inside quotes
      {"\xC9toile", "\xC3\x89toile"},          // E acute, Latin-1 to UTF-8
      {"\xD8resund, \"N\"", "\"\xC3\x98resund, \"\"N\"\"\""},
      {"", ""},
  };
  for (const Case& c : cases) {
    MapFixture f(1);
    const GridTable t = namedGrid(f, {c.name});
    EXPECT_EQ(gridCsv(t, {3}), "Name\r\n" + c.field + "\r\n") << c.name;
  }
}

// A text a spreadsheet would run as a formula is marked as text with a leading '; numbers,
// negative ones too, stay numbers.
TEST(GridCsv, TextsASpreadsheetWouldRunAreMarkedAsText) {
  struct Case {
    std::string text;   // Latin-1, as the tables keep it
    std::string field;  // the bytes of the CSV field
  };
  const std::vector<Case> cases = {
      {"=1+2", "'=1+2"},
      {"+Alpha", "'+Alpha"},
      {"-Beta", "'-Beta"},
      {"-", "'-"},
      {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
      {"\t=1+2", "'\t=1+2"},
      {"\r=1+2", "\"'\r=1+2\""},                                            // quoted for its line break
      {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},  // and for its quotes
      {"-15", "-15"},
      {"+2.5", "+2.5"},
      {"-1.5E+3", "-1.5E+3"},
      {"A=B", "A=B"},
      {" =1", " =1"},
      {"'quoted", "'quoted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MapFixture f(1);
    f.set(1, model::Col::Owner, model::Cell::fromText(c.text));
    const GridTable t = namedGrid(f, {c.text});
    EXPECT_EQ(gridCsv(t, {3, 4}), "Name,Owner\r\n" + c.field + "," + c.field + "\r\n");
  }
  // A race's name heads its column: the heading is a text whatever the name.
  const std::vector<Case> races = {{"=1+2", "'=1+2 Est Hab %"},
                                   {"-15", "'-15 Est Hab %"},
                                   {"@Home", "'@Home Est Hab %"},
                                   {"Hulk", "Hulk Est Hab %"}};
  for (const Case& c : races) {
    SCOPED_TRACE(c.text);
    MapFixture f(0);
    f.name(2, c.text);
    const GridTable t = buildGridTable(f.game);
    EXPECT_EQ(gridCsv(t, {kGridPlanetColumns}), c.field + "\r\n");
  }
}

TEST(GridCsv, RaceHeadingsStandOnOneLineAndSOIKeepsItsBlank) {
  MapFixture f(2);
  f.name(2, "Hulk");
  f.name(7, "S\xE9lune");
  const GridTable t = namedGrid(f, {"A", "B"});
  const std::string csv = gridCsv(t, allGridColumns(t));
  const auto records = testing::readCsv(csv);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 3u);
  const std::vector<std::string>& heading = (*records)[0];
  ASSERT_EQ(heading.size(), 27u);
  EXPECT_EQ(heading[0], "#");
  EXPECT_EQ(heading[8], "SOI ");
  EXPECT_EQ(heading[24], "Empire Exp. Value");
  EXPECT_EQ(heading[25], "Hulk Est Hab %");
  EXPECT_EQ(heading[26], "S\xC3\xA9lune Est Hab %");
  // Only the record ends break lines: no heading is quoted for a line break of its own.
  EXPECT_EQ(csv.find('\n'), csv.find("\r\n") + 1);
  EXPECT_EQ(csv.find('"'), std::string::npos);
}

TEST(GridCsv, NoPlanetsLeaveTheHeadingRowAlone) {
  MapFixture f(0);
  const GridTable t = buildGridTable(f.game);
  EXPECT_EQ(gridCsv(t, {0, 3}), "#,Name\r\n");
}

TEST(GridColumns, NamedByTheirHeadingOrTheirRace) {
  MapFixture f(1);
  f.name(3, "Hulk");
  f.name(5, "\xC9lan");
  const GridTable t = namedGrid(f, {"A"});
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"Name", 3},
      {"name", 3},
      {"SOI", 8},  // the heading's trailing blank need not be typed
      {"Y Co-ord", 2},
      {"empire exp. value", 24},
      {"Hulk", 25},
      {"Hulk Est Hab %", 25},
      {"\xE9LAN", 26},  // accented capitals ignore case too
      {"Planet", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [name, column] : cases) EXPECT_EQ(gridColumnNamed(t, name), column) << name;
}

TEST(GridSort, AccentedNamesIgnoreCaseAsTheirLetters) {
  MapFixture f(4);
  GridTable t = namedGrid(f, {"\xE9z",
                              "\xC9"
                              "a",
                              "Zeta", "ab"});
  sortGridRows(t, 3, true);
  std::vector<std::string> names;
  for (int r = 0; r < t.rows(); ++r) names.push_back(t.shown(r, 3).text);
  // Letters a..z come before the accented ones, whose capitals and small letters sort alike.
  EXPECT_EQ(names, (std::vector<std::string>{"ab", "Zeta",
                                             "\xC9"
                                             "a",
                                             "\xE9z"}));
}

}  // namespace
}  // namespace corvane::tables

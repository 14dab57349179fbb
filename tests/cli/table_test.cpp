/*
 * Runs the table command in-process through runTable and checks its exit status, its stderr text
 * and the CSV it writes. For the demo game the expected CSV is not stored: the test loads the same
 * map through loadForCli, builds and sorts the table itself, and compares the two texts whole. A
 * small game written into a temporary folder covers what needs exact cell values.
 */
#include "cli/table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/load_options.h"
#include "support/csv_reader.h"
#include "support/fixtures.h"
#include "tables/fleet_table.h"
#include "tables/grid_table.h"

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// GoogleTest constructs a new fixture for each test, so every test starts with its own folder and
// an empty err.
class TableDemo : public ::testing::Test {
 protected:
  // Callers pass only the options under test. Each call replaces err, so a check on err must come
  // before the next call.
  int table(std::vector<std::string> args) {
    // Inserted at the front, so {"--out", csv} becomes map path, --year, 2410, --out, csv.
    args.insert(args.begin(), {testing::repoPath("examples/demo/demo.map"), "--year", "2410"});
    ::testing::internal::CaptureStderr();
    int status = runTable(args);
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
  // The demo's grid as the window builds it, sorted as a press on a heading would.
  tables::GridTable grid(int column, bool ascending) {
    // The hab rule is left at its default, which lets the --hab test use this grid as the other
    // side of its comparison. Load messages are captured and dropped.
    CliOptions o;
    o.mapPath = testing::repoPath("examples/demo/demo.map");
    o.year = "2410";
    ::testing::internal::CaptureStderr();
    model::Game game = loadForCli(o, nullptr);
    ::testing::internal::GetCapturedStderr();
    tables::GridTable t = tables::buildGridTable(game);
    // A negative column keeps the order buildGridTable gave, and ascending is then ignored.
    if (column >= 0) tables::sortGridRows(t, column, ascending);
    return t;
  }
  TempDir out;
  std::string err;
};

TEST_F(TableDemo, WritesTheGridSortedByTheNamedColumn) {
  struct Case {
    std::string sort;  // "" = no --sort
    int column;
    bool ascending;
  };
  // "name" has no direction suffix and is expected to sort ascending, just as "SOI:asc" does with
  // one.
  const std::vector<Case> cases = {
      {"", -1, true},
      {"Population:desc", 7, false},
      {"name", 3, true},
      {"SOI:asc", 8, true},
  };
  for (const Case& c : cases) {
    // Every pass writes the same path, so from the second case on the command has to replace an
    // existing file.
    const std::string csv = out.file("planets.csv");
    std::vector<std::string> args = {"--out", csv};
    if (!c.sort.empty()) args.insert(args.begin(), {"--sort", c.sort});
    ASSERT_EQ(table(args), 0) << err;
    const std::string written = testing::readAll(csv);
    const tables::GridTable t = grid(c.column, c.ascending);
    EXPECT_EQ(written, tables::gridCsv(t, tables::allGridColumns(t))) << c.sort;

    std::string fault;
    const auto records = testing::readCsv(written, &fault);
    ASSERT_TRUE(records) << fault;
    ASSERT_EQ(records->size(), 129u);  // the heading and the demo's 128 planets
    // Every record must be as wide as the heading, which also makes the [3] lookups below
    // dependable.
    for (const auto& r : *records) ASSERT_EQ(r.size(), (*records)[0].size());
    if (c.column == 3) {
      // By name, ignoring letter case (the demo's names are plain ASCII).
      auto lower = [](std::string t) {
        // std::tolower is undefined for negative values other than EOF, and plain char may be
        // signed, hence the cast to unsigned char first.
        for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return t;
      };
      // Record 0 is the heading and record 1 the first planet, so the first pair compared is 1 and
      // 2. Equal names may stand in either order.
      for (size_t r = 2; r < records->size(); ++r)
        ASSERT_LE(lower((*records)[r - 1][3]), lower((*records)[r][3])) << r;
    }
  }
  // Written through a temporary file, of which nothing is left.
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(out.path())) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"planets.csv"});
}

// --hab game: the race columns are the grid's by the game's rule; the reported Hab stays.
TEST_F(TableDemo, HabGameGivesTheRaceColumnsTheGamesRule) {
  CliOptions o;
  o.mapPath = testing::repoPath("examples/demo/demo.map");
  o.year = "2410";
  o.habRule = model::HabRule::Game;
  ::testing::internal::CaptureStderr();
  const model::Game game = loadForCli(o, nullptr);
  ::testing::internal::GetCapturedStderr();
  const tables::GridTable byGame = tables::buildGridTable(game);
  const tables::GridTable classic = grid(-1, true);

  const std::string csv = out.file("planets.csv");
  ASSERT_EQ(table({"--hab", "game", "--out", csv}), 0) << err;
  EXPECT_EQ(testing::readAll(csv), tables::gridCsv(byGame, tables::allGridColumns(byGame)));
  // One index serves both grids, as the rule is expected to change cell texts and not the column
  // layout.
  const int hab = *tables::gridColumnNamed(byGame, "Hab");
  int differing = 0;
  for (int row = 1; row <= game.planetRows(); ++row) {
    EXPECT_EQ(byGame.cell(row, hab).text, classic.cell(row, hab).text) << row;
    for (int c = tables::kGridPlanetColumns; c < byGame.columns; ++c)
      if (byGame.cell(row, c).text != classic.cell(row, c).text) ++differing;
  }
  // Without at least one differing cell, the CSV comparison above would pass even if --hab were
  // ignored.
  EXPECT_GT(differing, 0);
}

// Names that a spreadsheet would run as formulas reach the table marked as text; the
// coordinates, negative hab values and other numbers stay numbers.
TEST(Table, NamesASpreadsheetWouldRunAreWrittenAsText) {
  TempDir dir;
  const std::string map = dir.write("g.map", "#\tX\tY\tName\r\n1\t1100\t1200\t=1+2\r\n2\t1300\t1250\t-Mid\r\n");
  dir.write("g.P1",
            "Planet Name\tOwner\r\n"
            "=1+2\t@Guild\tNone\t0\t100000\t-15%\tq\t10\t10\t10%\t1\t1\t1\t1\t1\t1\t50\t50\t50\t100\t\r\n"
            "-Mid\t+Others\tNone\t0\t5000\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n");
  const std::string csv = dir.file("planets.csv");
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(runTable({map, "--assign", "+Others=2", "--out", csv}), 0);
  ::testing::internal::GetCapturedStderr();
  std::string fault;
  const auto records = testing::readCsv(testing::readAll(csv), &fault);
  ASSERT_TRUE(records) << fault;
  ASSERT_EQ(records->size(), 3u);
  const auto& heading = (*records)[0];
  // With 27 fields, the two race columns are the last ones, 25 and 26.
  ASSERT_EQ(heading.size(), 27u);
  EXPECT_EQ(heading[25], "'@Guild Est Hab %");
  EXPECT_EQ(heading[26], "'+Others Est Hab %");
  const auto& first = (*records)[1];
  EXPECT_EQ(first[1], "1100");
  EXPECT_EQ(first[3], "'=1+2");
  EXPECT_EQ(first[4], "'@Guild");
  EXPECT_EQ((*records)[2][3], "'-Mid");
  EXPECT_EQ((*records)[2][4], "'+Others");
  // Marked names start with an apostrophe, so '-Mid is not counted, and the size check leaves out
  // a lone "-". What is counted are negative values written without a mark.
  int negative = 0;
  for (const auto& r : *records)
    for (const std::string& field : r) negative += field.size() > 1 && field[0] == '-';
  EXPECT_GT(negative, 0);  // a race's hab of a planet it cannot live on
}

TEST_F(TableDemo, AnUnknownColumnOrAFileThatCannotBeWrittenIsTold) {
  // A bad column name gives status 2, while a failed write below gives 1.
  EXPECT_EQ(table({"--sort", "Planets", "--out", out.file("t.csv")}), 2);
  EXPECT_NE(err.find("--sort \"Planets\": the planet grid has no column of that name"), std::string::npos) << err;
  // The folder "missing" is never created, so the output file cannot be opened there.
  const std::string missing = (out.path() / "missing" / "t.csv").string();
  EXPECT_EQ(table({"--out", missing}), 1);
  EXPECT_NE(err.find(missing), std::string::npos) << err;
  // Covers both runs: neither may leave an output or a temporary file behind.
  EXPECT_TRUE(fs::is_empty(out.path()));
}

// --fleets: the fleet grid as the window builds it, sorted as a press on its heading would.
TEST_F(TableDemo, FleetsWritesTheFleetGrid) {
  CliOptions o;
  o.mapPath = testing::repoPath("examples/demo/demo.map");
  o.year = "2410";
  ::testing::internal::CaptureStderr();
  const model::Game game = loadForCli(o, nullptr);
  ::testing::internal::GetCapturedStderr();
  struct Case {
    std::vector<std::string> sort;
    const char* column;  // nullptr: the table's own order
    bool ascending;
  };
  const std::vector<Case> cases = {
      {{}, nullptr, true},
      {{"--sort", "Ship Cnt:desc"}, "Ship Cnt", false},
      {{"--sort", "fleet name"}, "Fleet Name", true},
  };
  for (const Case& c : cases) {
    const std::string csv = out.file("fleets.csv");
    std::vector<std::string> args = {"--fleets", "--out", csv};
    args.insert(args.end(), c.sort.begin(), c.sort.end());
    ASSERT_EQ(table(args), 0) << err;
    // Built anew for each case, so one case's sort cannot carry over into the next.
    tables::FleetTable t = tables::buildFleetTable(game);
    // The lookup takes the bare column name; the ":desc" suffix belongs to the command line only.
    if (c.column) tables::sortFleetRows(t, *tables::fleetColumnNamed(c.column), c.ascending);
    const std::string written = testing::readAll(csv);
    EXPECT_EQ(written, tables::fleetCsv(t)) << (c.column ? c.column : "");
    // The text is cut at the first line end, then to 18 characters, the length of "#,Fleet
    // Name,Owner".
    EXPECT_EQ(written.substr(0, written.find("\r\n")).substr(0, 18), "#,Fleet Name,Owner");
  }
  // A planet grid's column is none of the fleet grid's.
  EXPECT_EQ(table({"--fleets", "--sort", "Starbase", "--out", out.file("f.csv")}), 2);
  EXPECT_NE(err.find("--sort \"Starbase\": the fleet grid has no column of that name"), std::string::npos) << err;
}

}  // namespace
}  // namespace corvane::cli

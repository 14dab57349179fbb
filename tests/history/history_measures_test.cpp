// The measures kept beside the years: read back as kept, gone with their year's files, and
// a history of the layout before them upgraded when it is written, never when it is read.
#include <gtest/gtest.h>

#include <filesystem>

#include "history/history.h"
#include "history_fixture.h"
#include "support/fixtures.h"

namespace corvane::history {
namespace {

using corvane::testing::readAll;
using corvane::testing::TempDir;
using namespace corvane::history::testing;
namespace fs = std::filesystem;

std::vector<MeasureRow> someRows() {
  MeasureRow a{1, "Humanoids", 12, 12, 1234567.5, 4321, 3, 5000, 310};
  // A Latin-1 name, and a year without borders: no territory.
  MeasureRow b{5,
               "G\xE9"
               "ants",
               2,
               9,
               20000,
               0,
               0,
               std::nullopt,
               12.25};
  return {a, b};
}

TEST(HistoryMeasures, AreReadBackByMethodUntilTheirYearIsRecordedAgain) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  History h = History::openForWriting(path, mapText());
  h.recordAll({yearOf(2401), yearOf(2402), yearOf(2403)});
  h.keepMeasures(2401, 1, someRows());
  h.keepMeasures(2402, 1, {});  // computed, no race in it
  h.keepMeasures(2403, 2, someRows());
  const std::map<int, std::vector<MeasureRow>> expected{{2401, someRows()}, {2402, {}}};
  EXPECT_EQ(h.measures(1), expected);
  EXPECT_EQ(History::openForReading(path).measures(1), expected);
  EXPECT_EQ(h.measures(2).size(), 1u);
  EXPECT_TRUE(h.measures(3).empty());

  h.keepMeasures(2401, 1, {someRows()[1]});  // in place of those it had
  EXPECT_EQ(h.measures(1).at(2401), std::vector<MeasureRow>{someRows()[1]});

  EXPECT_EQ(h.record(yearOf(2401)), RecordOutcome::Unchanged);
  EXPECT_EQ(h.measures(1).count(2401), 1u) << "the same files keep their measures";
  EXPECT_EQ(h.record(yearOf(2401, 4, 200, 1)), RecordOutcome::Replaced);
  EXPECT_EQ(h.measures(1).count(2401), 0u) << "other files, other measures";
  EXPECT_EQ(h.measures(1).count(2402), 1u);
}

TEST(HistoryMeasures, AreKeptOnlyForAYearOfAWritableHistory) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  {
    History h = History::openForWriting(path, mapText());
    h.record(yearOf(2401));
    EXPECT_THROW(h.keepMeasures(2405, 1, someRows()), std::invalid_argument);
    EXPECT_TRUE(h.measures(1).empty());
  }
  History r = History::openForReading(path);
  try {
    r.keepMeasures(2401, 1, someRows());
    FAIL() << "kept in a history opened for reading";
  } catch (const HistoryError& e) {
    EXPECT_EQ(e.kind(), HistoryError::Kind::ReadOnly);
  }
}

// The demo's history is of the first layout: it reads as ever (no measures), and its first
// write brings it up to the layout with measures, its years untouched.
TEST(HistoryMeasures, AHistoryOfTheFirstLayoutIsUpgradedWhenWritten) {
  TempDir dir;
  const std::string path = dir.file("demo.CVH");
  fs::copy_file(corvane::testing::repoPath("examples/demo/demo.CVH"), path);
  ASSERT_EQ(queryNumber(path, "PRAGMA user_version"), 1) << "the demo's history should stay of the first layout";
  const std::string before = readAll(path);
  std::vector<YearSummary> years;
  {
    const History r = History::openForReading(path);
    years = r.years();
    ASSERT_EQ(years.size(), 9u);  // 2401..2409; its first load keeps 2410
    EXPECT_TRUE(r.measures(1).empty());
  }
  EXPECT_EQ(readAll(path), before) << "reading never writes";

  const std::string map = readAll(corvane::testing::repoPath("examples/demo/demo.map"));
  const std::optional<YearRecord> first = History::openForReading(path).year(2401);
  {
    History w = History::openForWriting(path, map);
    EXPECT_EQ(queryNumber(path, "PRAGMA user_version"), 2);
    w.keepMeasures(2401, 1, someRows());
  }
  const History r = History::openForReading(path);
  EXPECT_EQ(r.years(), years);
  EXPECT_EQ(r.year(2401), first);
  EXPECT_EQ(r.measures(1), (std::map<int, std::vector<MeasureRow>>{{2401, someRows()}}));
}

}  // namespace
}  // namespace corvane::history

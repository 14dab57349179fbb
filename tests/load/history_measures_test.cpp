// The measures of the years a generated game's history keeps: against each year's own race
// totals, kept once computed, never written into a history opened for reading, and computed
// again once a year is recorded again.
#include "load/history_measures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gamegen/game_series.h"
#include "load/file_set.h"
#include "load/history_import.h"
#include "load/history_year.h"
#include "load/load_game.h"
#include "support/fixtures.h"

namespace corvane::load {
namespace {

namespace fs = std::filesystem;
using model::Attr;
using testing::TempDir;

// Three years of a generated five-player game whose player 5 sends no report: its race,
// placed by hand, is known only from the others' reports, many of them old.
class HistoryMeasuresTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    gamegen::GameSpec plan;
    plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
    plan.outBase = dir_->file("series/game");
    plan.players = 5;
    plan.reporting = {1, 2, 3, 4};
    gamegen::SeriesSpec series;
    series.years = 3;
    folders_ = gamegen::writeSeries(plan, series);
  }
  static std::vector<history::Assignment> placed() { return {{gamegen::raceNames()[4], 5}}; }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // A game folder NAME whose history keeps the series; its map's path.
  static std::string keptGame(const std::string& name) {
    fs::create_directory(dir_->path() / name);
    const std::string map = dir_->file(name + "/game.map");
    fs::copy_file(fs::path(folders_[0]) / "game.map", map);
    PlacingResolver resolver(placed());
    ImportOptions options;
    options.resolver = &resolver;
    importPastTurns(map, folders_, options);
    return map;
  }

  // Year k loaded from its own folder, with borders, as a player loads the year's files.
  static model::Game yearFromFiles(size_t k) {
    const std::string map = folders_[k] + "/game.map";
    LoadRequest request;
    const auto refused =
        checkFileSet(*initialChoice(discoverGameFiles(map), false), map, "100", std::to_string(2401 + k), request);
    EXPECT_FALSE(refused) << refused->message;
    request.loadMode.borders = true;
    PlacingResolver resolver(placed());
    LoadOptions options;
    options.resolver = &resolver;
    return loadGame(request, options);
  }

  static TempDir* dir_;
  static std::vector<std::string> folders_;
};
TempDir* HistoryMeasuresTest::dir_ = nullptr;
std::vector<std::string> HistoryMeasuresTest::folders_;

// A race with a report sees all its planets: its measures are its race totals. A race
// without one has only the planets others saw that very year counted, fewer than the year's
// table gives it. The territory is the year's grid's.
TEST_F(HistoryMeasuresTest, TheMeasuresAreEachYearsOwnFigures) {
  const std::string map = keptGame("figures");
  history::History kept = history::History::openForWriting(history::historyPath(map), testing::readAll(map));
  const HistoryMeasures m = historyMeasures(map, kept);
  ASSERT_EQ(m.years.size(), 3u);
  EXPECT_TRUE(m.faults.empty());
  int staleYears = 0;
  for (size_t k = 0; k < m.years.size(); ++k) {
    SCOPED_TRACE(2401 + static_cast<int>(k));
    const model::Game game = yearFromFiles(k);
    EXPECT_EQ(m.years[k].gameYear, game.gameYear);
    EXPECT_EQ(m.years[k].races, analysis::yearMeasures(game)) << "the history's year is the year's files";
    ASSERT_EQ(m.years[k].races.size(), 5u);
    for (const analysis::RaceMeasures& r : m.years[k].races) {
      SCOPED_TRACE(r.player);
      EXPECT_EQ(r.race, game.races.name(r.player));
      EXPECT_EQ(r.planetsKnown, game.races.num(Attr::TotalPlanets, r.player));
      ASSERT_TRUE(r.territory);
      EXPECT_EQ(*r.territory, game.races.num(Attr::Territory, r.player));
      if (r.player <= 4) {
        EXPECT_EQ(r.planets, r.planetsKnown);
        EXPECT_EQ(r.population, game.races.num(Attr::TotalPopulation, r.player));
        EXPECT_EQ(r.resources, game.races.num(Attr::TotalResources, r.player));
        EXPECT_FALSE(analysis::seenLittle(r));
      }
    }
    const analysis::RaceMeasures& five = m.years[k].races[4];
    ASSERT_EQ(five.player, 5);
    EXPECT_GT(five.planetsKnown, 0);
    EXPECT_LE(five.planets, five.planetsKnown);
    if (five.planets < five.planetsKnown) {
      ++staleYears;
      EXPECT_LT(five.population, game.races.num(Attr::TotalPopulation, 5)) << "only planets seen that year count";
    }
  }
  EXPECT_GT(staleYears, 0) << "the others saw some of race 5's planets in earlier years only";
}

// Computed once: the second time reads them all from the history; a year recorded again
// (other files) loses its measures, and only it is computed again.
TEST_F(HistoryMeasuresTest, MeasuresAreKeptUntilTheirYearIsRecordedAgain) {
  const std::string map = keptGame("kept");
  const std::string path = history::historyPath(map);
  HistoryMeasures first;
  {
    history::History kept = history::History::openForWriting(path, testing::readAll(map));
    int calls = 0;
    first = historyMeasures(map, kept, [&](int, int total) {
      EXPECT_EQ(total, 3);
      ++calls;
      return true;
    });
    EXPECT_EQ(first.computed, 3);
    EXPECT_TRUE(first.kept);
    EXPECT_EQ(calls, 4) << "once before each year and once when done";
  }
  {
    history::History kept = history::History::openForWriting(path, testing::readAll(map));
    const HistoryMeasures again = historyMeasures(map, kept);
    EXPECT_EQ(again.computed, 0);
    EXPECT_EQ(again.years, first.years);
  }
  importPastTurns(map, {folders_[2]}, [] {
    ImportOptions o;
    o.year = 2402;
    return o;
  }());
  history::History kept = history::History::openForWriting(path, testing::readAll(map));
  const HistoryMeasures after = historyMeasures(map, kept);
  EXPECT_EQ(after.computed, 1);
  ASSERT_EQ(after.years.size(), 3u);
  EXPECT_EQ(after.years[0], first.years[0]);
  EXPECT_NE(after.years[1].races, first.years[1].races);
  EXPECT_EQ(after.years[2], first.years[2]);
}

// A history opened for reading gets the same figures and is left byte for byte as it was.
TEST_F(HistoryMeasuresTest, AHistoryOpenedForReadingIsNotWritten) {
  const std::string map = keptGame("read");
  const std::string path = history::historyPath(map);
  const std::string before = testing::readAll(path);
  HistoryMeasures read;
  {
    history::History kept = history::History::openForReading(path);
    read = historyMeasures(map, kept);
    EXPECT_EQ(read.computed, 3);
    EXPECT_FALSE(read.kept);
    EXPECT_TRUE(read.faults.empty());
  }
  EXPECT_EQ(testing::readAll(path), before);
  EXPECT_TRUE(history::History::openForReading(path).measures(analysis::kMeasuresMethod).empty());
  history::History kept = history::History::openForWriting(path, testing::readAll(map));
  EXPECT_EQ(historyMeasures(map, kept).years, read.years);
}

}  // namespace
}  // namespace corvane::load

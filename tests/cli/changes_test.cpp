// corvane changes on a generated game's years kept in its history: the rows as CSV and as
// JSON, the years compared in the order asked, a year missing a report, and every refusal.
#include "cli/changes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

#include "gamegen/game_series.h"
#include "load/history_import.h"
#include "load/history_year.h"
#include "support/csv_reader.h"
#include "support/fixtures.h"
#include "tables/changes_table.h"

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::TempDir;

using Ran = testing::CommandRun;

Ran changes(const std::vector<std::string>& args) { return testing::runCaptured(runChanges, args); }

// Four years of a generated four-player game, DIR/series/<year>; the game folders the
// histories are kept in are made by the tests from them.
class ChangesCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    gamegen::GameSpec plan;
    plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
    plan.outBase = dir_->file("series/game");
    plan.players = 4;
    gamegen::SeriesSpec series;
    series.years = 4;
    folders_ = gamegen::writeSeries(plan, series);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // A game folder NAME beside the series whose history keeps `sources`; its map's path.
  static std::string keptGame(const std::string& name, const std::vector<std::string>& sources) {
    fs::create_directory(dir_->path() / name);
    const std::string map = dir_->file(name + "/game.map");
    fs::copy_file(fs::path(folders_[0]) / "game.map", map);
    load::importPastTurns(map, sources);
    return map;
  }
  // A copy of year k's folder without player `without`'s report.
  static std::string withoutReport(size_t k, int without) {
    const fs::path to = dir_->path() / ("lacking" + std::to_string(without));
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(folders_[k]))
      if (e.path().filename() != "game.P" + std::to_string(without))
        fs::copy_file(e.path(), to / e.path().filename());
    return to.string();
  }
  // A kept year as a load from the history gives it.
  static model::Game keptYear(const std::string& map, int year) {
    const history::History kept = history::History::openForReading(history::historyPath(map));
    load::KeptYearLoad k = load::keptYearLoad(map, kept, year, 100, false);
    load::LoadOptions options;
    options.resolver = &k.resolver;
    return load::loadGame(k.request, options);
  }

  static TempDir* dir_;
  static std::vector<std::string> folders_;
};
TempDir* ChangesCommand::dir_ = nullptr;
std::vector<std::string> ChangesCommand::folders_;

// The CSV and the JSON hold the rows of the two years in the order asked, and the JSON's
// objects are the CSV's records.
TEST_F(ChangesCommand, WritesTheRowsAsCsvOrJson) {
  const std::string map = keptGame("game", folders_);
  const std::vector<analysis::PlanetChange> expected =
      analysis::yearChanges(keptYear(map, 2401), keptYear(map, 2404));
  ASSERT_FALSE(expected.empty()) << "the generated years should differ";

  const Ran csv = changes({map, "--from", "2401", "--to", "2404"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out, tables::changesCsv(expected));
  const auto records = testing::readCsv(csv.out);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), expected.size() + 1);
  EXPECT_EQ(records->front(),
            (std::vector<std::string>{"Planet", "X", "Y", "Change", "Before", "After", "Owner in B"}));

  const std::string out = dir_->file("changes.JSON");
  const Ran json = changes({map, "--from", "2401", "--to", "2404", "--out", out});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json doc = nlohmann::json::parse(readAll(out));
  EXPECT_EQ(doc["from"], 2401);
  EXPECT_EQ(doc["to"], 2404);
  ASSERT_EQ(doc["changes"].size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    const nlohmann::json& row = doc["changes"][k];
    const std::vector<std::string>& record = (*records)[k + 1];
    EXPECT_EQ(row["PlanetNo"], expected[k].planetNo);
    EXPECT_EQ(row["Planet"], record[0]);
    EXPECT_EQ(std::to_string(row["X"].get<int>()), record[1]);
    EXPECT_EQ(std::to_string(row["Y"].get<int>()), record[2]);
    EXPECT_EQ(row["Change"], record[3]);
    EXPECT_EQ(row["Before"], record[4]);
    EXPECT_EQ(row["After"], record[5]);
    EXPECT_EQ(row["Owner in B"], record[6]);
    EXPECT_EQ(row["OwnerNo"], expected[k].ownerNoInB);
  }

  const std::string file = dir_->file("changes.csv");
  ASSERT_EQ(changes({map, "--from", "2401", "--to", "2404", "--out", file}).status, 0);
  EXPECT_EQ(readAll(file), csv.out);
}

// A year kept without player 3's report: a planet whose news in the later year are player
// 3's is not first seen then, as the earlier year could not have seen it; the planets the
// reports of both years show are compared as ever.
TEST_F(ChangesCommand, AYearMissingAReportComparesWhatBothSaw) {
  using model::Col;
  const std::string lacking = keptGame("lacking", {withoutReport(0, 3), folders_[1]});
  const model::Game before = keptYear(lacking, 2401), after = keptYear(lacking, 2402);
  // The case is there to be told: planets unseen in 2401 that player 3's report shows in 2402.
  int onlyByThree = 0;
  for (int row = 1; row <= after.planetRows(); ++row)
    onlyByThree += before.planets.at(row, Col::AgeText).isEmpty() &&
                   !after.planets.at(row, Col::AgeText).isEmpty() &&
                   after.planets.num(row, Col::SourcePlayer) == 3 && after.planets.num(row, Col::AgeYears) == 0;
  ASSERT_GT(onlyByThree, 0);

  const Ran r = changes({lacking, "--from", "2401", "--to", "2402", "--out", dir_->file("lacking.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json doc = nlohmann::json::parse(readAll(dir_->file("lacking.json")));
  std::map<std::string, int> kinds;
  for (const nlohmann::json& row : doc["changes"]) {
    ++kinds[row["Change"]];
    if (row["Change"] == "First seen") {
      EXPECT_NE(after.planets.num(row["PlanetNo"].get<int>(), Col::SourcePlayer), 3) << row.dump();
    }
  }
  EXPECT_GT(doc["changes"].size(), kinds["First seen"]) << "the planets both years saw are compared";
}

TEST_F(ChangesCommand, RefusesWhatItCannotCompare) {
  const std::string map = keptGame("refusals", {folders_[0], folders_[2]});
  const std::string bare = dir_->file("bare/game.map");
  fs::create_directory(dir_->path() / "bare");
  fs::copy_file(fs::path(folders_[0]) / "game.map", bare);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{map, "--from", "2402", "--to", "2403"},
       2,
       "corvane changes: --from 2402: the history holds no such year (it holds 2401,2403)"},
      {{map, "--from", "2401", "--to", "2404"},
       2,
       "corvane changes: --to 2404: the history holds no such year (it holds 2401,2403)"},
      {{map, "--from", "2403", "--to", "2401"}, 2, "corvane changes: --from 2403 must be a year before --to 2401"},
      {{map, "--from", "2403", "--to", "2403"}, 2, "corvane changes: --from 2403 must be a year before --to 2403"},
      {{map, "--to", "2403"}, 2, "corvane changes: --from needs the earlier year"},
      {{map, "--from", "2401"}, 2, "corvane changes: --to needs the later year"},
      {{map, "--from", "next", "--to", "2403"}, 2, "corvane changes: --from needs a game year, not \"next\""},
      {{"--from", "2401", "--to", "2403"}, 2, "corvane changes: no map file given"},
      {{map, "--from", "2401", "--to", "2403", "--soi", "150"}, 2, "corvane changes: unknown option --soi"},
      {{map, "--from", "2401", "--to", "2403", "--threat-distance", "near"},
       2,
       "corvane changes: --threat-distance needs a distance in light years 0..32767, not \"near\""},
      {{bare, "--from", "2401", "--to", "2403"},
       1,
       history::historyPath(bare) + ": the game has no history (corvane history import keeps past turns in it)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Ran r = changes(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace corvane::cli

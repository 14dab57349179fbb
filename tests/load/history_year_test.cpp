#include "load/history_year.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "gamegen/game_series.h"
#include "load/file_set.h"
#include "model/load_error.h"
#include "support/fixtures.h"

namespace corvane::load {
namespace {

namespace fs = std::filesystem;
using history::History;
using history::RecordOutcome;
using testing::TempDir;

// The load of one year's folder as the file-set dialog would make it: every report, the
// lowest player the user's own, the reports made in the folder's year.
LoadRequest requestFor(const std::string& mapPath, int year) {
  FileDiscovery found = discoverGameFiles(mapPath);
  std::optional<FileSetChoice> choice = initialChoice(found, found.newStyleCount() == 0);
  EXPECT_TRUE(choice.has_value());
  LoadRequest request;
  EXPECT_FALSE(checkFileSet(*choice, mapPath, "100", std::to_string(year), request)) << mapPath;
  return request;
}

// Loads a year from its files as the desktop program does and keeps it in the history.
model::Game loadAndRecord(const std::string& mapPath, int year, RecordResult* recorded = nullptr) {
  const LoadRequest request = requestFor(mapPath, year);
  std::map<int, std::string> read;
  RecordingResolver resolver(nullptr);
  LoadOptions options;
  options.reportsRead = &read;
  options.resolver = &resolver;
  model::Game game = loadGame(request, options);
  std::vector<model::LoadWarning> warnings;
  RecordResult r =
      recordYear(mapPath, yearRecordOf(request, read, resolver.placed(), yearCompanionFiles(mapPath, warnings)));
  EXPECT_TRUE(warnings.empty());
  if (recorded) *recorded = r;
  return game;
}

model::Game loadKept(const std::string& mapPath, int year) {
  const History kept = History::openForReading(history::historyPath(mapPath));
  KeptYearLoad load = keptYearLoad(mapPath, kept, year, 100, false);
  LoadOptions options;
  options.resolver = &load.resolver;
  return loadGame(load.request, options);
}

// Every year of a generated series, new-style and old-style, kept as it was loaded from its
// folder and loaded again from the history alone, after the folder's reports are gone: the
// same game. Each year is kept beside the map the player loads: the series' last folder,
// whose files are overwritten year by year as the game overwrites its exports.
TEST(HistoryYear, AKeptYearLoadsAsItsFilesDid) {
  for (const bool oldStyle : {false, true}) {
    SCOPED_TRACE(oldStyle ? "old-style" : "new-style");
    TempDir dir;
    gamegen::GameSpec plan;
    plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
    plan.outBase = dir.file("series/game");
    plan.players = 4;
    gamegen::SeriesSpec series;
    series.years = 4;
    series.oldStyle = oldStyle;
    const std::vector<std::string> folders = gamegen::writeSeries(plan, series);
    fs::create_directory(dir.path() / "game");
    const std::string mapPath = (dir.path() / "game" / "game.map").string();

    std::vector<model::Game> fromFiles;
    for (size_t k = 0; k < folders.size(); ++k) {
      for (const auto& e : fs::directory_iterator(folders[k]))
        fs::copy_file(e.path(), dir.path() / "game" / e.path().filename(), fs::copy_options::overwrite_existing);
      RecordResult recorded;
      fromFiles.push_back(loadAndRecord(mapPath, 2401 + static_cast<int>(k), &recorded));
      EXPECT_EQ(recorded.outcome, RecordOutcome::Added) << (recorded.warning ? recorded.warning->fault : "");
    }
    for (const auto& e : fs::directory_iterator(dir.path() / "game"))
      if (e.path().extension() != ".map" && e.path().extension() != ".CVH") fs::remove(e.path());

    const History kept = History::openForReading(history::historyPath(mapPath));
    ASSERT_EQ(kept.years().size(), folders.size());
    for (size_t k = 0; k < folders.size(); ++k) {
      const int year = 2401 + static_cast<int>(k);
      SCOPED_TRACE(year);
      const model::Game game = loadKept(mapPath, year);
      EXPECT_EQ(game.gameYear, year);
      EXPECT_EQ(game.myRace, fromFiles[k].myRace);
      EXPECT_EQ(game.loadMode, fromFiles[k].loadMode);
      EXPECT_EQ(game.planets, fromFiles[k].planets);
      EXPECT_EQ(game.races, fromFiles[k].races);
      EXPECT_EQ(game.warnings, fromFiles[k].warnings);
      // And the fleet reports: the year has its fleets.
      EXPECT_FALSE(game.fleets.empty());
      EXPECT_EQ(game.fleets, fromFiles[k].fleets);
      // The turn files were kept with the reports.
      const auto record = kept.year(year);
      int turnFiles = 0;
      for (const auto& f : record->files) turnFiles += f.kind == history::FileKind::TurnFile;
      EXPECT_EQ(turnFiles, 4);
    }
  }
}

struct DemoGame {
  TempDir dir;
  std::string mapPath;
  DemoGame() {
    testing::copyDemo(dir.path());
    mapPath = dir.file("demo.map");
  }
};

TEST(HistoryYear, TheSameYearAgainIsKeptOnceAndReplacedWhenItsFilesChange) {
  DemoGame demo;
  RecordResult r;
  loadAndRecord(demo.mapPath, 2410, &r);
  EXPECT_EQ(r.outcome, RecordOutcome::Added);
  loadAndRecord(demo.mapPath, 2410, &r);
  EXPECT_EQ(r.outcome, RecordOutcome::Unchanged);
  demo.dir.write("demo.P2", testing::readAll(demo.dir.file("demo.P2")) + "\r\n");
  loadAndRecord(demo.mapPath, 2410, &r);
  EXPECT_EQ(r.outcome, RecordOutcome::Replaced);
  EXPECT_FALSE(r.warning.has_value());
}

// A history that cannot take the year never fails the load: one warning says why, and the
// file is left exactly as it was.
TEST(HistoryYear, AHistoryThatCannotTakeTheYearGivesOneWarning) {
  struct Case {
    const char* what;
    std::string content;  // the history file's bytes before the load
    const char* says;
  };
  const Case cases[] = {
      {"not a history", "these are not the bytes of a database\n", "SQLite"},
      {"a truncated history", "SQLite format 3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DemoGame demo;
    const std::string path = demo.dir.write("demo.CVH", c.content);
    RecordResult r;
    loadAndRecord(demo.mapPath, 2410, &r);
    EXPECT_FALSE(r.outcome.has_value());
    ASSERT_TRUE(r.warning.has_value());
    EXPECT_EQ(r.warning->file, path);
    EXPECT_NE(r.warning->fault.find("the year 2410 was not kept in the game's history"), std::string::npos)
        << r.warning->fault;
    EXPECT_NE(r.warning->fault.find(c.says), std::string::npos) << r.warning->fault;
    EXPECT_EQ(testing::readAll(path), c.content);
  }

  // Another game's history beside this map.
  DemoGame demo;
  loadAndRecord(demo.mapPath, 2410);
  demo.dir.write("demo.map", testing::readAll(demo.mapPath) + "\r\n");
  RecordResult r;
  loadAndRecord(demo.mapPath, 2410, &r);
  EXPECT_EQ(r.fault, history::HistoryError::Kind::OtherMap);
  EXPECT_THROW(loadKept(demo.mapPath, 2410), model::LoadError);
}

// Loads one after another keep their years through one open history, but never into a file
// that is no longer the map's history or the history of another map.
TEST(HistoryYear, AKeeperFollowsTheFileAndTheMapOfEachLoad) {
  DemoGame demo;
  fs::remove(demo.dir.file("demo.CVH"));  // the demo's own years apart
  const LoadRequest request = requestFor(demo.mapPath, 2410);
  std::map<int, std::string> read;
  LoadOptions options;
  options.reportsRead = &read;
  loadGame(request, options);
  const history::YearRecord year = yearRecordOf(request, read, {}, {});
  const std::string path = demo.dir.file("demo.CVH");
  const auto keptYears = [](const std::string& p) {
    std::vector<int> years;
    for (const auto& y : History::openForReading(p).years()) years.push_back(y.gameYear);
    return years;
  };

  YearKeeper keeper;
  RecordResult r = keeper.record(demo.mapPath, year);
  EXPECT_EQ(r.outcome, RecordOutcome::Added);
  EXPECT_EQ(r.years, std::vector<int>{2410});
  EXPECT_EQ(keeper.record(demo.mapPath, year).outcome, RecordOutcome::Unchanged);

  // The history renamed away by someone else: the next year starts the new one at its name.
  const std::string aside = history::setAside(path);
  r = keeper.record(demo.mapPath, year);
  EXPECT_EQ(r.outcome, RecordOutcome::Added);
  EXPECT_EQ(keptYears(path), std::vector<int>{2410});
  EXPECT_EQ(keptYears(aside), std::vector<int>{2410});

  // Another map under the same name: refused as the other game's history, nothing written.
  demo.dir.write("demo.map", testing::readAll(demo.mapPath) + "\r\n");
  const std::string before = testing::readAll(path);
  r = keeper.record(demo.mapPath, year);
  EXPECT_FALSE(r.outcome.has_value());
  EXPECT_EQ(r.fault, history::HistoryError::Kind::OtherMap);
  EXPECT_TRUE(r.years.empty());
  EXPECT_EQ(testing::readAll(path), before);
}

TEST(HistoryYear, AYearTheHistoryDoesNotHoldIsRefusedNamingTheHistory) {
  DemoGame demo;
  loadAndRecord(demo.mapPath, 2410);
  try {
    loadKept(demo.mapPath, 2411);
    FAIL() << "a year not kept loaded";
  } catch (const model::LoadError& e) {
    EXPECT_EQ(e.file(), history::historyPath(demo.mapPath));
    EXPECT_EQ(e.fault(), "the history holds no year 2411");
  }
}

// The names placed by hand are kept with the year and placed the same way when it is shown
// again, whatever the current settings say.
TEST(HistoryYear, NamesPlacedByHandArePlacedAgain) {
  model::RaceTable races;
  races.at(model::Attr::RaceName, 1) = model::Cell::fromText("Humanoids");
  model::Game game;
  PlacingResolver placing({{"Rabbitoids", 3}, {"Humanoids", 4}, {"Nobody", 5}});
  placing.resolve({"Rabbitoids", "Nobody"}, races, game);
  EXPECT_EQ(races.name(3), "Rabbitoids");
  EXPECT_FALSE(races.exists(4));  // a name no longer unplaced is left alone
  EXPECT_EQ(races.name(5), "Nobody");

  struct Placer : model::PlayerResolver {
    void resolve(const std::vector<std::string>&, model::RaceTable& r, model::Game&) override {
      r.at(model::Attr::RaceName, 7) = model::Cell::fromText("Rabbitoids");
    }
  } byHand;
  RecordingResolver recording(&byHand);
  model::RaceTable after;
  recording.resolve({"Rabbitoids", "Nobody"}, after, game);
  EXPECT_EQ(recording.placed(), (std::vector<history::Assignment>{{"Rabbitoids", 7}}));
}

}  // namespace
}  // namespace corvane::load

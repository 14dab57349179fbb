#include "gamegen/report_writer.h"
#include "gamegen/game_series.h"
#include "history/history.h"
#include "load/load_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "analysis/habitability.h"
#include "model/game.h"
#include "model/load_error.h"
#include "model/race_data_file.h"
#include "model/report_file.h"
#include "support/fixtures.h"

namespace corvane {
using model::Attr;
using model::Cell;
using model::ReportField;
namespace {

using testing::TempDir;

// A universe of `planets` planets on a grid `step` light-years apart.
std::string gridMap(int planets, int step) {
  std::string map = "#\tX\tY\tName\r\n";
  for (int k = 0; k < planets; ++k)
    map += std::to_string(k + 1) + "\t" + std::to_string(1100 + (k % 6) * step) + "\t" +
           std::to_string(1100 + (k / 6) * step) + "\tP" + std::to_string(k + 1) + "\r\n";
  return map;
}

TEST(GameGen, EveryRaceGetsAHomeworldInACrampedUniverse) {
  TempDir dir;
  // 24 planets 10 ly apart: sixteen homeworlds cannot stand 60 ly apart, so they move closer.
  gamegen::GameSpec plan;
  plan.mapPath = dir.write("small.map", gridMap(24, 10));
  plan.outBase = dir.file("g");
  plan.players = 16;
  plan.reporting = {1};
  plan.ownedFraction = 0.5;
  plan.lostPlanets = false;  // player 1's report then shows every planet's current owner
  gamegen::writeGame(plan);

  // Player 1 scans the whole small universe; each of the sixteen races owns its homeworld.
  model::ReportLines report = model::readReportLines(dir.file("g.P1"));
  std::set<std::string> owners;
  for (const auto& line : report.lines) {
    auto fields = model::cutReportLine(line);
    if (fields.size() > 1 && !fields[1].empty()) owners.insert(fields[1]);
  }
  const auto& names = gamegen::raceNames();
  EXPECT_EQ(owners, std::set<std::string>(names.begin(), names.end()));
}

// A single game's fleet reports: one per reporting player beside its planet report, loading
// without a fault into the fleets asked for; none with fleets below 0.
TEST(GameGen, WritesTheFleetReportsBesideThePlanetReports) {
  TempDir dir;
  gamegen::GameSpec plan;
  plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
  plan.outBase = dir.file("g");
  plan.players = 4;
  plan.fleets = 30;
  const std::vector<std::string> written = gamegen::writeGame(plan);
  for (int p = 1; p <= 4; ++p)
    EXPECT_NE(std::find(written.begin(), written.end(), dir.file("g.F" + std::to_string(p))), written.end()) << p;
  load::LoadRequest request;
  request.mapPath = dir.file("g.map");
  for (int p = 1; p <= 4; ++p) {
    request.fileSet[p].path = dir.file("g.P" + std::to_string(p));
    request.fileSet[p].selected = true;
  }
  request.myRace = 1;
  const model::Game game = load::loadGame(request);
  EXPECT_TRUE(game.warnings.empty());
  EXPECT_EQ(game.fleets.size(), 30u);
  for (const model::Fleet& f : game.fleets) EXPECT_EQ(f.sourcePlayer, f.ownerNo) << f.name;

  TempDir none;
  plan.outBase = none.file("g");
  plan.fleets = -1;
  gamegen::writeGame(plan);
  EXPECT_FALSE(std::filesystem::exists(none.file("g.F1")));
}

TEST(GameGen, RefusesAGameTheUniverseCannotHold) {
  TempDir dir;
  struct Case {
    int planets;
    int players;
    const char* message;
  };
  for (Case c :
       {Case{10, 16, "too few for 16 homeworlds"}, {24, 17, "1 to 16 players"}, {24, 0, "1 to 16 players"}}) {
    gamegen::GameSpec plan;
    plan.mapPath = dir.write("u.map", gridMap(c.planets, 100));
    plan.outBase = dir.file("g");
    plan.players = c.players;
    try {
      gamegen::writeGame(plan);
      ADD_FAILURE() << c.players << " players on " << c.planets << " planets";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Reports and race data only of players in the game.
  for (bool report : {true, false}) {
    gamegen::GameSpec plan;
    plan.mapPath = dir.write("u.map", gridMap(24, 100));
    plan.outBase = dir.file("g");
    plan.players = 4;
    (report ? plan.reporting : plan.raceData) = {1, 5};
    EXPECT_THROW(gamegen::writeGame(plan), std::runtime_error) << report;
  }
  // A map line without coordinates names its line.
  gamegen::GameSpec plan;
  plan.mapPath = dir.write("bad.map", "#\tX\tY\tName\r\n1\t1100\t1200\tA\r\n2\tx\t1200\tB\r\n");
  plan.outBase = dir.file("g");
  EXPECT_THROW(gamegen::writeGame(plan), model::LoadError);
}

// The same seed still gives the same game: the demo is what its README's command writes.
// The demo is the last year of ten of one generated game (the command in examples/demo's
// README); its history holds the nine years before.
TEST(GameGen, TheDemoGameIsWhatItsCommandWrites) {
  TempDir dir;
  gamegen::GameSpec plan;
  plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
  plan.outBase = dir.file("demo");
  plan.players = 4;
  plan.reporting = {1, 2, 3};
  plan.ownedFraction = 0.45;
  plan.knownFraction = 0.35;
  plan.seed = 2;
  plan.raceData = {1};
  gamegen::SeriesSpec series;
  series.years = 10;
  series.firstYear = 2401;
  const std::vector<std::string> folders = gamegen::writeSeries(plan, series);
  ASSERT_EQ(folders.size(), 10u);
  for (const char* ext : {".map", ".P1", ".P2", ".F1", ".F2", ".CVD"})
    EXPECT_EQ(testing::readAll(folders.back() + "/demo" + ext),
              testing::readAll(testing::repoPath(std::string("examples/demo/demo") + ext)))
        << ext;
  // Player 3 last exported a year before (the years file says so).
  for (const char* ext : {".P3", ".F3"})
    EXPECT_EQ(testing::readAll(folders[8] + "/demo" + ext),
              testing::readAll(testing::repoPath(std::string("examples/demo/demo") + ext)))
        << ext;

  const history::History kept = history::History::openForReading(testing::repoPath("examples/demo/demo.CVH"));
  std::vector<int> years;
  for (const history::YearSummary& y : kept.years()) years.push_back(y.gameYear);
  EXPECT_EQ(years, (std::vector<int>{2401, 2402, 2403, 2404, 2405, 2406, 2407, 2408, 2409}));
  for (size_t k = 0; k + 1 < folders.size(); ++k) {
    const std::optional<history::YearRecord> year = kept.year(2401 + static_cast<int>(k));
    ASSERT_TRUE(year.has_value());
    EXPECT_EQ(year->myRace, 1);
    int reports = 0, fleetReports = 0;
    for (const history::StoredFile& f : year->files) {
      SCOPED_TRACE(f.name);
      EXPECT_EQ(f.bytes, testing::readAll(folders[k] + "/" + f.name));
      reports += f.kind == history::FileKind::Report;
      fleetReports += f.kind == history::FileKind::Fleet;
    }
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(fleetReports, 3);
  }
}

// Every race has ranges the game can set, and every report's Value is the game's hab of the
// reporting player's race for the environment the line shows.
TEST(GameGen, ReportsShowTheGamesHabOfTheReportersRace) {
  TempDir dir;
  gamegen::GameSpec plan;
  plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
  plan.outBase = dir.file("g");
  plan.players = 6;
  plan.reporting = {1, 2, 5};
  plan.raceData = {1, 2, 3, 4, 5, 6};
  plan.seed = 7;
  gamegen::writeGame(plan);

  model::Game game;
  game.raceDataPath = dir.file("g.CVD");
  for (int p = 1; p <= plan.players; ++p)
    game.races.at(Attr::RaceName, p) = Cell::fromText(gamegen::raceNames()[p - 1]);
  model::readRaceDataFile(game);
  EXPECT_TRUE(game.warnings.empty());
  for (int p = 1; p <= plan.players; ++p) {
    const model::RaceTable& r = game.races;
    for (Attr end : {Attr::MinGrav, Attr::MaxGrav})
      EXPECT_EQ(analysis::gameShownGravity(analysis::gameGravityClick(r.num(end, p))), r.num(end, p)) << p;
    for (Attr end : {Attr::MinTemp, Attr::MaxTemp}) {
      EXPECT_EQ(static_cast<int>(r.num(end, p)) % 4, 0) << p;
      EXPECT_LE(std::abs(r.num(end, p)), 200) << p;
    }
    for (Attr end : {Attr::MinRad, Attr::MaxRad}) {
      EXPECT_EQ(r.num(end, p), std::floor(r.num(end, p))) << p;
      EXPECT_GE(r.num(end, p), 0) << p;
      EXPECT_LE(r.num(end, p), 100) << p;
    }
    EXPECT_LT(r.num(Attr::MinGrav, p), r.num(Attr::MaxGrav, p));
    EXPECT_LT(r.num(Attr::MinTemp, p), r.num(Attr::MaxTemp, p));
    EXPECT_LT(r.num(Attr::MinRad, p), r.num(Attr::MaxRad, p));
  }

  model::PlanetTable seen(1);
  std::set<int> values;
  for (int me : plan.reporting) {
    model::ReportLines report = model::readReportLines(dir.file("g.P" + std::to_string(me)));
    ASSERT_FALSE(report.lines.empty());
    for (const auto& line : report.lines) {
      auto f = model::cutReportLine(line);
      auto field = [&](ReportField k) { return f[static_cast<size_t>(k) - 1]; };
      seen.at(1, model::Col::Grav) = Cell::fromText(field(ReportField::Grav));
      seen.at(1, model::Col::Temp) = Cell::fromText(field(ReportField::Temp));
      seen.at(1, model::Col::Rad) = Cell::fromText(field(ReportField::Rad));
      const int hab = analysis::calcHabValue(game.races, seen, me, 1, model::HabRule::Game);
      ASSERT_NE(hab, -100) << line;
      EXPECT_EQ(field(ReportField::HabValue), std::to_string(hab) + "%") << me << ": " << line;
      values.insert(hab);
    }
  }
  // Habitable planets and uninhabitable ones alike.
  EXPECT_LT(*values.begin(), 0);
  EXPECT_GT(*values.rbegin(), 50);
}

}  // namespace
}  // namespace corvane

#include "gamegen/game_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

#include "cli/dump.h"
#include "model/report_file.h"
#include "support/fixtures.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using json = nlohmann::json;
using cli::runDump;
using model::cutReportLine;
using model::readReportLines;
using model::ReportField;

struct SeriesCase {
  const char* what;
  std::vector<int> reporting;
  int firstYear;
  bool oldStyle;
};

// The planets a report lists, with the age of each view.
std::map<std::string, int> agesIn(const std::string& path) {
  std::map<std::string, int> ages;
  for (const auto& line : readReportLines(path).lines) {
    auto f = cutReportLine(line);
    ages[f.at(0)] = std::stoi(f.at(static_cast<size_t>(ReportField::ReportAge) - 1));
  }
  return ages;
}

// Five years of a four-player game on a small real universe, every year loaded by
// `corvane dump` from the folder's files alone, the year given.
TEST(GameSeries, EveryYearLoadsAndTheGameMovesOn) {
  for (const SeriesCase& c :
       {SeriesCase{"new-style", {}, 2401, false}, SeriesCase{"old-style", {2, 3}, 2450, true}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    gamegen::GameSpec plan;
    plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
    plan.outBase = dir.file("game");
    plan.players = 4;
    plan.reporting = c.reporting;
    gamegen::SeriesSpec series;
    series.years = 5;
    series.firstYear = c.firstYear;
    series.oldStyle = c.oldStyle;
    const std::vector<std::string> folders = gamegen::writeSeries(plan, series);
    ASSERT_EQ(folders.size(), 5u);

    const std::vector<int> reporting = c.reporting.empty() ? std::vector<int>{1, 2, 3, 4} : c.reporting;
    const std::string report = c.oldStyle ? "game.PLA" : "game.P" + std::to_string(reporting.front());
    const std::string map = testing::readAll(folders[0] + "/game.map");
    std::vector<json> games;  // each year's planets as the dump gives them
    for (int k = 0; k < 5; ++k) {
      const int year = c.firstYear + k;
      const fs::path folder = folders[static_cast<size_t>(k)];
      SCOPED_TRACE(year);
      EXPECT_EQ(folder, dir.path() / std::to_string(year));
      EXPECT_EQ(testing::readAll((folder / "game.map").string()), map);

      // The reports, fleet reports and turn files of the players, nothing else.
      std::set<std::string> names, expected = {"game.map", report};
      for (int p : reporting) expected.insert("game.M" + std::to_string(p));
      if (c.oldStyle) expected.insert("game.FLE");
      if (!c.oldStyle)
        for (int p : reporting) {
          expected.insert("game.P" + std::to_string(p));
          expected.insert("game.F" + std::to_string(p));
        }
      for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
      EXPECT_EQ(names, expected);

      // A turn file's first block is its header: the magic, then the turn at bytes 12-13.
      for (int p : reporting) {
        const std::string bytes = testing::readAll((folder / ("game.M" + std::to_string(p))).string());
        ASSERT_GE(bytes.size(), 14u);
        EXPECT_EQ(bytes.substr(2, 4), "J3J3");
        EXPECT_EQ(2400 + static_cast<uint8_t>(bytes[12]) + 256 * static_cast<uint8_t>(bytes[13]), year);
      }

      const std::string out = dir.file("dump.json");
      ::testing::internal::CaptureStderr();
      const int status = runDump({(folder / "game.map").string(), "--year", std::to_string(year), "--out", out});
      const std::string err = ::testing::internal::GetCapturedStderr();
      ASSERT_EQ(status, 0) << err;
      EXPECT_EQ(err.find("warning"), std::string::npos) << err;
      json game = json::parse(testing::readAll(out));
      EXPECT_TRUE(game["warnings"].empty()) << game["warnings"];
      // Only new-style reports give the environment.
      bool environment = false;
      for (const auto& planet : game["planets"]) environment = environment || planet["Grav"].is_string();
      EXPECT_EQ(environment, !c.oldStyle);
      games.push_back(std::move(game["planets"]));
    }

    // Planets change hands and populations change from year to year.
    int ownerChanges = 0;
    for (size_t k = 1; k < games.size(); ++k) {
      int populationChanges = 0;
      ASSERT_EQ(games[k].size(), games[k - 1].size());
      for (size_t row = 0; row < games[k].size(); ++row) {
        ownerChanges += games[k][row]["Owner"] != games[k - 1][row]["Owner"];
        populationChanges += games[k][row]["Population"] != games[k - 1][row]["Population"];
      }
      EXPECT_GT(populationChanges, 0) << c.firstYear + k;
    }
    EXPECT_GT(ownerChanges, 0);

    // A player forgets nothing: a planet of one year's report is in the next one's, seen
    // again (age 0) or its old view a year older; some are seen one year and not the next.
    int aged = 0;
    for (int p : c.oldStyle ? std::vector<int>{reporting.front()} : reporting) {
      const std::string file = c.oldStyle ? "/game.PLA" : "/game.P" + std::to_string(p);
      for (size_t k = 1; k < folders.size(); ++k) {
        const auto before = agesIn(folders[k - 1] + file), after = agesIn(folders[k] + file);
        for (const auto& [planet, age] : before) {
          ASSERT_TRUE(after.count(planet)) << planet << " in " << folders[k] << file;
          const int now = after.at(planet);
          EXPECT_TRUE(now == 0 || now == age + 1) << planet << ": " << age << " then " << now;
          aged += age == 0 && now == 1;
        }
      }
    }
    EXPECT_GT(aged, 0);
  }
}

// The fleets of a series, as the dump of each year gives them: every year's fleet reports load
// without a fault into the fleets drawn (all players report, so every fleet is in its owner's
// report), the fleets travel from year to year, others' fleets are seen with what scanners
// tell, and armed fleets come near other races' planets.
TEST(GameSeries, FleetsTravelAndAreSeenByTheirNeighbours) {
  TempDir dir;
  gamegen::GameSpec plan;
  plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
  plan.outBase = dir.file("game");
  plan.players = 4;
  plan.fleets = 60;
  gamegen::SeriesSpec series;
  series.years = 4;
  const std::vector<std::string> folders = gamegen::writeSeries(plan, series);
  std::vector<json> years;
  for (size_t k = 0; k < folders.size(); ++k) {
    const std::string out = dir.file("dump.json");
    ::testing::internal::CaptureStderr();
    const int status = runDump({folders[k] + "/game.map", "--year", std::to_string(2401 + k), "--out", out});
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0) << err;
    json game = json::parse(testing::readAll(out));
    EXPECT_TRUE(game["warnings"].empty()) << game["warnings"];
    ASSERT_EQ(game["fleets"].size(), 60u);
    years.push_back(std::move(game));
  }
  int moved = 0, foreignViews = 0, threats = 0;
  for (size_t k = 0; k < years.size(); ++k) {
    const json& fleets = years[k]["fleets"];
    for (size_t i = 0; i < fleets.size(); ++i) {
      const json& f = fleets[i];
      EXPECT_EQ(f["SourcePlayer"], f["OwnerNo"]);  // every owner reports its own
      if (k > 0) {
        const json& before = years[k - 1]["fleets"][i];
        ASSERT_EQ(before["FleetNo"], f["FleetNo"]);
        moved += before["PosX"] != f["PosX"] || before["PosY"] != f["PosY"];
      }
      const bool armed = f["Warship"].get<int>() > 0 || f["Bomber"].get<int>() > 0;
      for (const json& p : years[k]["planets"]) {
        if (!p["OwnerNo"].is_number() || p["OwnerNo"] == f["OwnerNo"]) continue;
        const double d = std::hypot(p["PosX"].get<double>() - f["PosX"].get<double>(),
                                    p["PosY"].get<double>() - f["PosY"].get<double>());
        if (armed && d <= 100) {
          ++threats;
          break;
        }
      }
    }
    // What player 1's report tells of the others' fleets: their ships, not their cargo.
    for (const auto& line : readReportLines(folders[k] + "/game.F1").lines) {
      const auto f = cutReportLine(line);
      if (f.at(12) == gamegen::raceNames()[0]) continue;
      ++foreignViews;
      EXPECT_FALSE(f.at(6).empty()) << line;
      EXPECT_TRUE(f.at(11).empty()) << line;
      EXPECT_EQ(f.at(0).rfind(f.at(12).substr(0, f.at(12).size() - 1) + " ", 0), 0u) << line;
    }
  }
  EXPECT_GT(moved, 0);
  EXPECT_GT(foreignViews, 0);
  EXPECT_GT(threats, 0);
}

TEST(GameSeries, TheSameSeedWritesTheSameSeries) {
  TempDir a, b;
  std::string bytes[2];
  int k = 0;
  for (const TempDir* dir : {&a, &b}) {
    gamegen::GameSpec plan;
    plan.mapPath = testing::repoPath("tests/data/maps/tiny-normal-00001.map");
    plan.outBase = dir->file("g");
    plan.players = 3;
    plan.seed = 9;
    gamegen::SeriesSpec series;
    series.years = 4;
    for (const auto& folder : gamegen::writeSeries(plan, series))
      for (const char* f : {"/g.P1", "/g.P2", "/g.P3", "/g.M2"}) bytes[k] += testing::readAll(folder + f);
    ++k;
  }
  EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(GameSeries, RefusesYearsBeyondTheGames) {
  struct Case {
    int years, firstYear;
    const char* message;
  };
  for (Case c : {Case{0, 2401, "at least one year"}, Case{3, 2399, "not all game years"},
                 Case{10, 3992, "3992 to 4001"}, Case{2147483647, 2401, "2401 to 2147486047"}}) {
    TempDir dir;
    gamegen::GameSpec plan;
    plan.mapPath = testing::repoPath("tests/data/maps/tiny-normal-00001.map");
    plan.outBase = dir.file("g");
    gamegen::SeriesSpec series;
    series.years = c.years;
    series.firstYear = c.firstYear;
    try {
      gamegen::writeSeries(plan, series);
      ADD_FAILURE() << c.years << " years from " << c.firstYear;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_empty(dir.path())) << c.firstYear;
  }
}

}  // namespace
}  // namespace corvane

// corvane history import and list, and the kept years loaded again with --history-year: a
// generated game's years imported from their folders, each dumped from the history as its
// files dump, and every source the import refuses.
#include "cli/history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <tuple>

#include "analysis/year_measures.h"
#include "cli/dump.h"
#include "gamegen/game_series.h"
#include "history/history.h"
#include "support/csv_reader.h"
#include "support/fixtures.h"

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::TempDir;

using Ran = testing::CommandRun;
using testing::runCaptured;

Ran history(const std::vector<std::string>& args) { return runCaptured(runHistory, args); }

// A generated game's years, DIR/series/<year>, and the player's game folder DIR/game holding
// the map the history is kept beside.
struct Series {
  TempDir dir;
  std::vector<std::string> folders;
  std::string map;
  explicit Series(int years, bool oldStyle = false, std::vector<int> reporting = {}) {
    gamegen::GameSpec plan;
    plan.mapPath = testing::repoPath("tests/data/maps/small-normal-00001.map");
    plan.outBase = dir.file("series/game");
    plan.players = 4;
    plan.reporting = std::move(reporting);
    gamegen::SeriesSpec series;
    series.years = years;
    series.oldStyle = oldStyle;
    folders = gamegen::writeSeries(plan, series);
    fs::create_directory(dir.path() / "game");
    map = dir.file("game/game.map");
    fs::copy_file(plan.mapPath, map);
  }
  std::string historyFile() const { return dir.file("game/game.CVH"); }
  std::vector<int> keptYears() const {
    std::vector<int> years;
    if (!fs::exists(historyFile())) return years;
    for (const auto& y : history::History::openForReading(historyFile()).years()) years.push_back(y.gameYear);
    return years;
  }
  // A folder of one year's exports copied from the series, to be spoiled by a test.
  std::string copyOf(size_t k, const std::string& name) const {
    const fs::path to = dir.path() / name;
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(folders[k])) fs::copy_file(e.path(), to / e.path().filename());
    return to.string();
  }
};

std::string dumpOf(const std::vector<std::string>& args, const TempDir& dir) {
  std::vector<std::string> all = args;
  all.push_back("--out");
  all.push_back(dir.file("dump.json"));
  const Ran r = runCaptured(runDump, all);
  EXPECT_EQ(r.status, 0) << r.err;
  return readAll(dir.file("dump.json"));
}

// Every year of a generated series, new-style and old-style, imported from its folder and
// dumped from the history alone equals the dump of its files, with the SOI and the borders
// given to both.
TEST(HistoryCommand, AKeptYearDumpsAsItsFilesDo) {
  for (const bool oldStyle : {false, true}) {
    SCOPED_TRACE(oldStyle ? "old-style" : "new-style");
    Series s(10, oldStyle);
    // One year as a player may keep it: its years file (player 2's report two years old) and
    // a fleet report beside the reports.
    std::string years = "2405\r\n2403\r\n";
    for (int p = 3; p <= 16; ++p) years += "2405\r\n";
    std::ofstream(s.folders[4] + "/game.YRS") << years;
    std::ofstream(s.folders[4] + "/game.F2")
        << "Fleet Name\tX\tY\tPlanet\tDestination\tBattle Plan\tShip Cnt\r\nRabbitoid Scout #1\t1100\t1200\t\t-- "
           "\tDefault\t1\t"
        << std::string(22, '\t') << "\r\n";
    std::vector<std::string> args = {"import", s.map};
    args.insert(args.end(), s.folders.begin(), s.folders.end());
    const Ran imported = history(args);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.err.find("[10/10] " + s.folders[9] + ": 2410 (from game.M"), std::string::npos)
        << imported.err;
    EXPECT_NE(imported.err.find("10 years kept (10 added, 0 replaced, 0 unchanged)"), std::string::npos);
    for (size_t k = 0; k < s.folders.size(); ++k) {
      const std::string year = std::to_string(2401 + k);
      SCOPED_TRACE(year);
      const std::vector<std::string> options = {"--soi", "150", "--borders"};
      std::vector<std::string> files = {s.folders[k] + "/game.map", "--year", year};
      std::vector<std::string> kept = {s.map, "--history-year", year};
      files.insert(files.end(), options.begin(), options.end());
      kept.insert(kept.end(), options.begin(), options.end());
      EXPECT_TRUE(dumpOf(kept, s.dir) == dumpOf(files, s.dir)) << "the dumps differ";
    }
    const auto year = history::History::openForReading(s.historyFile()).year(2405);
    std::vector<std::tuple<std::string, history::FileKind, int>> files;
    for (const history::StoredFile& f : year->files)
      if (f.kind != history::FileKind::TurnFile) files.emplace_back(f.name, f.kind, f.reportYear);
    using K = history::FileKind;
    using Files = decltype(files);
    const Files expected =
        oldStyle ? Files{{"game.PLA", K::OldStyleReport, 2405},
                         {"game.YRS", K::Years, 0},
                         {"game.F2", K::Fleet, 0},
                         {"game.FLE", K::OldStyleFleet, 0}}
                 : Files{{"game.P1", K::Report, 2405}, {"game.P2", K::Report, 2403}, {"game.P3", K::Report, 2405},
                         {"game.P4", K::Report, 2405}, {"game.YRS", K::Years, 0},    {"game.F1", K::Fleet, 0},
                         {"game.F2", K::Fleet, 0},     {"game.F3", K::Fleet, 0},     {"game.F4", K::Fleet, 0}};
    EXPECT_EQ(files, expected);
  }
}

// Races no report identifies are placed by --assign and kept so with their year: the kept
// year dumps as its files do with the same placements, and what --assign could not place is told.
TEST(HistoryCommand, RacesPlacedByAssignAreKeptWithTheYear) {
  Series s(2, false, {1, 2});
  const std::string third = gamegen::raceNames()[2];
  const Ran r = history({"import", s.map, s.folders[0], s.folders[1], "--assign", third + "=3", "--me", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("unplaced race: " + gamegen::raceNames()[3]), std::string::npos) << r.err;
  const auto year = history::History::openForReading(s.historyFile()).year(2402);
  EXPECT_EQ(year->assignments, (std::vector<history::Assignment>{{third, 3}}));
  EXPECT_EQ(year->myRace, 2);
  EXPECT_TRUE(dumpOf({s.map, "--history-year", "2402"}, s.dir) ==
              dumpOf({s.folders[1] + "/game.map", "--year", "2402", "--assign", third + "=3", "--me", "2"}, s.dir))
      << "the dumps differ";
}

// The same run again changes nothing; a source whose reports changed replaces its year.
TEST(HistoryCommand, ImportingAYearAgainReplacesItOnlyWhenItsFilesDiffer) {
  Series s(2);
  ASSERT_EQ(history({"import", s.map, s.folders[0], s.folders[1]}).status, 0);
  std::ofstream(s.folders[1] + "/game.P2", std::ios::app) << "\r\n";
  const Ran again = history({"import", s.map, s.folders[0], s.folders[1]});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.err.find("2 years kept (0 added, 1 replaced, 1 unchanged)"), std::string::npos) << again.err;
}

// A refused source or one whose files do not load stops the import naming it, and nothing
// of the run is kept, not even the sources before it.
TEST(HistoryCommand, ARefusedSourceKeepsNothingOfTheRun) {
  struct Case {
    const char* what;
    std::function<std::string(const Series&)> source;  // makes the bad source
    std::vector<std::string> options;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"no reports",
       [](const Series& s) {
         const std::string f = s.copyOf(2, "2403");
         for (int p = 1; p <= 4; ++p) fs::remove(f + "/game.P" + std::to_string(p));
         return f;
       },
       {},
       2,
       "holds no reports (game.P1..game.P16 or game.PLA)"},
      {"two maps",
       [](const Series& s) {
         const std::string f = s.copyOf(2, "2403");
         fs::copy_file(f + "/game.map", f + "/other.map");
         return f;
       },
       {},
       2,
       "holds two maps (game.map, other.map)"},
      {"another map",
       [](const Series& s) {
         const std::string f = s.copyOf(2, "2403");
         std::ofstream(f + "/game.map", std::ios::app) << "99\t1000\t1000\tElsewhere\r\n";
         return f;
       },
       {},
       2,
       "holds the reports of another map: game.map is not the game's map game.map"},
      {"reports named after another map",
       [](const Series& s) {
         const std::string f = s.copyOf(2, "2403");
         fs::remove(f + "/game.map");
         for (int p = 1; p <= 4; ++p)
           fs::rename(f + "/game.P" + std::to_string(p), f + "/other.P" + std::to_string(p));
         return f;
       },
       {},
       2,
       "holds the reports of another map (other.P1), none of game.map"},
      {"no year",
       [](const Series& s) {
         const std::string f = s.copyOf(2, "turns");
         for (int p = 1; p <= 4; ++p) fs::remove(f + "/game.M" + std::to_string(p));
         return f;
       },
       {},
       2,
       "no year to be found"},
      {"a year given twice",
       [](const Series& s) { return s.copyOf(1, "again"); },
       {},
       2,
       "the year 2402 is also the year of "},
      {"--year with several sources",
       [](const Series& s) { return s.folders[2]; },
       {"--year", "2403"},
       2,
       "--year gives the year of one source, and 2 are given"},
      {"--me without its report",
       [](const Series& s) { return s.folders[2]; },
       {"--me", "9"},
       2,
       "--me 9: no report file for that player"},
      {"a report year after the source's",
       [](const Series& s) {
         const std::string f = s.copyOf(2, "2403");
         std::ofstream(f + "/game.YRS") << "2403\r\n2404\r\n";
         return f;
       },
       {},
       1,
       "game.YRS, line 2: One or more game files has a Year higher then the Game Year"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Series s(3);
    ASSERT_EQ(history({"import", s.map, s.folders[0]}).status, 0);
    const std::string before = readAll(s.historyFile());
    const std::string bad = c.source(s);
    std::vector<std::string> args = {"import", s.map, s.folders[1], bad};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Ran r = history(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing of this import was kept"), std::string::npos) << r.err;
    EXPECT_EQ(s.keptYears(), std::vector<int>{2401});
    EXPECT_EQ(readAll(s.historyFile()), before);
  }

  // A report that cannot be read fails the load of its source: exit 1, and no history is made.
  Series s(2);
  const std::string bad = s.copyOf(1, "2402");
  fs::remove(bad + "/game.P3");
  if (!testing::writeUnreadable(s.dir, "2402/game.P3")) GTEST_SKIP() << "no unreadable file here";
  const Ran r = history({"import", s.map, s.folders[0], bad});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("corvane history import: " + bad + ": " + bad + "/game.P3"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(s.historyFile()));
}

// The year of a source: --year, else a turn file's header (either magic), else the folder's name.
TEST(HistoryCommand, TakesTheYearFromTheTurnFileElseTheFolderName) {
  struct Case {
    const char* what;
    std::string folder;
    std::vector<std::string> turnFiles;  // the bytes of game.M1, game.M2, ...
    std::vector<std::string> options;
    int year;  // 0: refused
  };
  auto header = [](const char* magic, int turn) {
    std::string h(16, '\0');
    h.replace(2, 4, magic);
    h[12] = static_cast<char>(turn & 0xff);
    h[13] = static_cast<char>(turn >> 8);
    return h;
  };
  const Case cases[] = {
      {"J3J3", "turns", {header("J3J3", 17)}, {}, 2417},
      {"J3D1", "turns", {header("J3D1", 300)}, {}, 2700},
      {"turn files agreeing", "turns", {header("J3J3", 5), header("J3D1", 5)}, {}, 2405},
      {"the header over the folder's name", "2450", {header("J3J3", 5)}, {}, 2405},
      {"the folder's name", "2450", {}, {}, 2450},
      {"no magic, the folder's name", "3999", {header("XXXX", 5)}, {}, 3999},
      {"too short, the folder's name", "3999", {header("J3J3", 5).substr(0, 13)}, {}, 3999},
      {"--year over both", "2450", {header("J3J3", 5)}, {"--year", "2433"}, 2433},
      {"turn files disagreeing", "2450", {header("J3J3", 5), header("J3J3", 6)}, {}, 0},
      {"a turn past 4000", "2450", {header("J3J3", 1601)}, {}, 0},
      {"a folder's name past 4000", "4001", {}, {}, 0},
      {"neither", "turns", {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Series s(1);
    const std::string f = s.copyOf(0, c.folder);
    for (int p = 1; p <= 4; ++p) fs::remove(f + "/game.M" + std::to_string(p));
    for (size_t k = 0; k < c.turnFiles.size(); ++k)
      std::ofstream(f + "/game.M" + std::to_string(k + 1), std::ios::binary) << c.turnFiles[k];
    std::vector<std::string> args = {"import", s.map, f};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Ran r = history(args);
    EXPECT_EQ(r.status, c.year ? 0 : 2) << r.err;
    EXPECT_EQ(s.keptYears(), c.year ? std::vector<int>{c.year} : std::vector<int>{});
  }
}

TEST(HistoryCommand, ListsOneLinePerYear) {
  Series s(3, true);
  ASSERT_EQ(history({"import", s.map, s.folders[0], s.folders[2]}).status, 0);
  const Ran r = history({"list", s.map});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::regex lines(
      "2401  old-style  players 1  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC\n"
      "2403  old-style  players 1  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC\n");
  EXPECT_TRUE(std::regex_match(r.out, lines)) << r.out;

  Series none(1);
  const Ran missing = history({"list", none.map});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            none.historyFile() + ": the game has no history (corvane history import keeps past turns in it)\n");
  EXPECT_EQ(playersText({1, 2, 3, 4, 6, 7, 9, 10, 11, 16}), "1-4,6,7,9-11,16");
}

// A history the import cannot write exits 1 naming it and what is wrong, and is left as it
// is; a read-only one is still read by --history-year.
TEST(HistoryCommand, AHistoryThatCannotBeWrittenIsNamedAndLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> spoil;
    const char* says;
    bool readable;
  };
  auto setByte = [](size_t at, char value) {
    return [at, value](const std::string& path) {
      std::string bytes = readAll(path);
      bytes[at] = value;
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };
  };
  const Case cases[] = {
      {"read-only", [](const std::string& path) { ::chmod(path.c_str(), 0444); }, "the file is read-only", true},
      // The database header's user version (bytes 60-63) and application id (68-71).
      {"newer", setByte(63, 9), "written by a newer version of Corvane", false},
      {"foreign", setByte(71, 'X'), "not a Corvane history (an SQLite database of another program)", false},
      {"no SQLite file", setByte(0, 'X'), "not a Corvane history (not an SQLite database)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Series s(2);
    ASSERT_EQ(history({"import", s.map, s.folders[0]}).status, 0);
    c.spoil(s.historyFile());
    const std::string before = readAll(s.historyFile());
    const Ran r = history({"import", s.map, s.folders[1]});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(s.historyFile() + ": " + c.says), std::string::npos) << r.err;
    EXPECT_EQ(readAll(s.historyFile()), before);
    if (c.readable) {
      EXPECT_TRUE(dumpOf({s.map, "--history-year", "2401"}, s.dir) ==
                  dumpOf({s.folders[0] + "/game.map", "--year", "2401"}, s.dir))
          << "the dumps differ";
    } else {
      const Ran dump = runCaptured(runDump, {s.map, "--history-year", "2401"});
      EXPECT_EQ(dump.status, 1);
      EXPECT_EQ(dump.err.rfind(s.historyFile() + ": " + c.says, 0), 0u) << dump.err;
    }
    EXPECT_EQ(readAll(s.historyFile()), before);
  }
}

// A history cut short (a copy stopped half-way) is told naming it, with the exit status of bad
// input, and left as it is.
TEST(HistoryCommand, ADamagedHistoryIsToldNamingIt) {
  Series s(3);
  ASSERT_EQ(history({"import", s.map, s.folders[0], s.folders[1], s.folders[2]}).status, 0);
  const std::string whole = readAll(s.historyFile());
  const std::string cut = whole.substr(0, whole.size() / 2);
  std::ofstream(s.historyFile(), std::ios::binary | std::ios::trunc) << cut;
  const Ran dump = runCaptured(runDump, {s.map, "--history-year", "2403"});
  EXPECT_EQ(dump.status, 1);
  EXPECT_EQ(dump.err.rfind(s.historyFile() + ": the history is damaged", 0), 0u) << dump.err;
  const Ran import = history({"import", s.map, s.folders[0]});
  EXPECT_EQ(import.status, 1);
  EXPECT_NE(import.err.find(s.historyFile() + ": the history is damaged"), std::string::npos) << import.err;
  EXPECT_EQ(readAll(s.historyFile()), cut);
}

// --history-year loads what the year recorded: the options that would choose otherwise are
// refused, and a year or a history that is not there is told.
TEST(HistoryCommand, HistoryYearRefusesTheOptionsThatChooseTheFiles) {
  Series s(1);
  ASSERT_EQ(history({"import", s.map, s.folders[0]}).status, 0);
  struct Case {
    std::vector<std::string> options;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"--player", "2"}, 2, "--player cannot go with --history-year"},
      {{"--me", "2"}, 2, "--me cannot go with --history-year"},
      {{"--year", "2401"}, 2, "--year cannot go with --history-year"},
      {{"--report-year", "2=2400"}, 2, "--report-year cannot go with --history-year"},
      {{"--basic"}, 2, "--basic cannot go with --history-year"},
      {{"--assign", "X=3"}, 2, "--assign cannot go with --history-year"},
      {{"--soi", "20"}, 2, "Minimum SOI must be 50ly"},
      {{"--history-year", "2402"}, 1, "the history holds no year 2402"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args = {s.map, "--history-year", "2401"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Ran r = runCaptured(runDump, args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  fs::remove(s.historyFile());
  const Ran r = runCaptured(runDump, {s.map, "--history-year", "2401"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the game has no history"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace corvane::cli

namespace corvane::cli {
namespace {

// One row per year and race with the planets seen, their figures and the territory; the same
// table whether the measures were computed now, kept before, or a read-only history lacks them.
TEST(HistoryCommand, TablesEachYearsMeasuresPerRace) {
  Series s(3);
  ASSERT_EQ(history({"import", s.map, s.folders[0], s.folders[1], s.folders[2]}).status, 0);
  const Ran first = history({"table", s.map});
  ASSERT_EQ(first.status, 0) << first.err;
  const auto records = testing::readCsv(first.out);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 1u + 3 * 4);
  EXPECT_EQ(records->front(), (std::vector<std::string>{"Year", "Player", "Race", "Planets", "Population",
                                                        "Resources", "Starbases", "Territory Cells", "Score"}));
  for (size_t k = 1; k < records->size(); ++k) {
    const std::vector<std::string>& row = (*records)[k];
    EXPECT_EQ(row[0], std::to_string(2401 + (k - 1) / 4));
    EXPECT_EQ(row[1], std::to_string(1 + (k - 1) % 4));
    EXPECT_EQ(row[2], gamegen::raceNames()[(k - 1) % 4]);
    EXPECT_NE(row[3], "0") << "a reporting race sees its own planets";
    EXPECT_NE(row[7], "") << "the years are measured with borders";
  }
  // A headless command writes the history only when told to import: the measures are left
  // for the desktop program to keep.
  EXPECT_EQ(history::History::openForReading(s.historyFile()).measures(analysis::kMeasuresMethod).size(), 0u)
      << "the history written by a table";

  const std::string out = s.dir.file("measures.csv");
  ASSERT_EQ(history({"table", s.map, "--out", out}).status, 0);
  EXPECT_EQ(readAll(out), first.out);

  Series r(2);
  ASSERT_EQ(history({"import", r.map, r.folders[0], r.folders[1]}).status, 0);
  ::chmod(r.historyFile().c_str(), 0444);
  const std::string before = readAll(r.historyFile());
  const Ran readOnly = history({"table", r.map});
  EXPECT_EQ(readOnly.status, 0) << readOnly.err;
  EXPECT_EQ(readOnly.out, first.out.substr(0, first.out.find("\r\n2403,")) + "\r\n");
  EXPECT_EQ(readAll(r.historyFile()), before);
}

TEST(HistoryCommand, TableRefusesWhatItCannotTable) {
  Series s(1);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"table", s.map},
       1,
       s.historyFile() + ": the game has no history (corvane history import keeps past turns in it)"},
      {{"table", s.map, "--me", "2"}, 2, "corvane history: unknown option --me"},
      {{"table"}, 2, "corvane history: no map file given"},
      {{"chart", s.map}, 2, "corvane history: unknown command \"chart\" (import, list or table)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Ran r = history(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  const Ran help = history({"table", "-h"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_NE(help.out.find("--out <FILE>"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace corvane::cli

// Whatever bytes the files hold, a load either succeeds or ends with a LoadError naming a
// file; it never crashes, hangs or throws anything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "load/file_set.h"
#include "load/load_game.h"
#include "model/load_error.h"
#include "support/fixtures.h"

namespace corvane::load {
using model::Game;
using model::LoadWarning;
namespace {

// Bytes biased towards what matters to the readers: separators, quotes, digits, signs.
std::string noise(std::mt19937& rng, size_t length) {
  static const std::string alphabet = "\t\t\t,,\"\r\n\n\r0123456789-.%E Aa[]#\xB0\xFF";
  std::string s;
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (size_t i = 0; i < length; ++i) s += (i % 13 == 7) ? static_cast<char>(byte(rng)) : alphabet[pick(rng)];
  return s;
}

// Takes a valid text and damages a few places of it: mostly a few bytes of noise, now and
// then a number beyond what the readers hold or a text longer than any name.
std::string damaged(std::mt19937& rng, std::string s) {
  static const std::string kExtremes[] = {"99999999999", "-2147483000", "2147483647", "32700",
                                          std::string(300, 'N')};
  std::uniform_int_distribution<int> edits(1, 6);
  std::uniform_int_distribution<size_t> kind(0, 19);
  for (int e = edits(rng); e > 0 && !s.empty(); --e) {
    std::uniform_int_distribution<size_t> at(0, s.size() - 1);
    size_t p = at(rng);
    size_t k = kind(rng);
    s.replace(p, std::min<size_t>(s.size() - p, 3), k < std::size(kExtremes) ? kExtremes[k] : noise(rng, 3));
  }
  return s;
}

TEST(BadInput, NoFileCanCrashTheLoad) {
  testing::TempDir dir;
  const std::string map = "#\tX\tY\tName\r\n1\t1100\t1100\tHome\r\n2\t1150\t1200\tMid\r\n3\t1190\t1140\tFar\r\n";
  const std::string p1 =
      "h\r\nHome\tA\tSpace Dock\t0\t500000\t50%\tx\t10\t10\t40%\t1\t2\t3\t-1\t4\t5\t"
      "50\t60\t70\t100\t1.0g\t20\t50\t1.0g\t20\t50\t0%\t0%\t100\t50\t\t\t\t-1\t-1\t\t\t\r\n"
      "Mid\tB\tNone\t2\t1000\t\t\t\t\t45%\r\n";
  const std::string p2 = "h\r\nMid\tB\tNone\t0\t9000\t\tq\t1\t1\t0%\t\t\t\t\t\t\t\t\t\t5\t2g\t0\t40\r\n";
  const std::string cvi =
      "## x ##\r\n[Player Races]\r\nA\r\nB\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n[My "
      "Race]\r\n 1 \r\n";
  const std::string cvc = "\"A\",1,10,20,30\r\n\"B\",2,1,2,3\r\n";
  const std::string cvl = "L,1,2,3,4,5\r\nC,1,2,3,4\r\nT,1,2,\"a, b\",8,1\r\n";
  std::string cvd = "\"A\"\r\n";
  for (int k = 0; k < 25; ++k) cvd += (k == 9 ? "\"JoaT\"" : "1") + std::string("\r\n");
  const std::string yrs = "\"2400\"\r\n\"2400\"\r\n";

  LoadRequest request;
  request.mapPath = dir.file("G.map");
  for (int s : {1, 2}) {
    request.fileSet[s].path = dir.file("G.P" + std::to_string(s));
    request.fileSet[s].selected = true;
  }
  request.myRace = 1;
  request.loadMode = {model::DataMode::Advanced, true};
  request.soiSetting = 60;

  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    const int victim = round % 7;
    auto pickText = [&](int which, const std::string& good) {
      if (which != victim) return good;
      return round % 2 ? damaged(rng, good) : noise(rng, 40 + round % 200);
    };
    dir.write("G.map", pickText(0, map));
    dir.write("G.P1", pickText(1, p1));
    dir.write("G.P2", pickText(2, p2));
    dir.write("G.CVI", pickText(3, cvi));
    dir.write("G.CVC", pickText(4, cvc));
    dir.write("G.CVL", pickText(5, cvl));
    dir.write("G.CVD", pickText(6, cvd));
    dir.write("G.YRS", yrs);
    try {
      Game game = loadGame(request);
      EXPECT_GE(game.planetCount, 1);
    } catch (const model::LoadError& e) {
      EXPECT_FALSE(e.file().empty()) << "round " << round;
      // Only the map and the reports can fail a load: what the companion files cannot give
      // is skipped and told.
      EXPECT_TRUE(e.file() == dir.file("G.map") || e.file() == dir.file("G.P1") || e.file() == dir.file("G.P2"))
          << "round " << round << ": " << e.what();
    }
  }
}

// Whatever bytes the years file, the old my-race file and the settings file hold, choosing
// the files never fails and every player's year is the one its own line gives.
TEST(BadInput, NoCompanionFileFailsTheFileSet) {
  testing::TempDir dir;
  const std::string map = dir.write("G.map", "#\tX\tY\tName\r\n1\t1100\t1100\tHome\r\n");
  dir.write("G.P1", "h\r\n");
  dir.write("G.P2", "h\r\n");
  std::string yrs;
  for (int p = 1; p <= 16; ++p) yrs += "\"" + std::to_string(2400 + p) + "\"\r\n";
  const std::string cvi = "## x ##\r\n[Player Races]\r\nA\r\n\r\n[My Race]\r\n 2 \r\n";
  std::mt19937 rng(4711);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const int victim = round % 3;
    std::string damagedYears = yrs;
    if (victim == 0) {
      // Damage one line only, so that every other line must still give its own year.
      const int line = 1 + round % 16;
      size_t at = 0;
      for (int l = 1; l < line; ++l) at = damagedYears.find("\r\n", at) + 2;
      std::string bytes = noise(rng, 1 + round % 9);
      std::erase_if(bytes, [](char c) { return c == '\r' || c == '\n'; });
      damagedYears.insert(at + 1, bytes);
    }
    dir.write("G.YRS", damagedYears);
    dir.write("G.CVR", victim == 1 ? damaged(rng, "2\r\n") : "2\r\n");
    dir.write("G.CVI", victim == 2 ? damaged(rng, cvi) : cvi);
    const FileDiscovery found = discoverGameFiles(map);
    ASSERT_TRUE(found.years);
    const int line = 1 + round % 16;
    for (int p = 1; p <= 16; ++p) {
      if (victim != 0 || p != line) {
        EXPECT_EQ((*found.years)[p], std::to_string(2400 + p)) << p;
      }
    }
    const std::optional<FileSetChoice> choice = initialChoice(found, false);
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->myRace == 1 || choice->myRace == 2);
    for (const LoadWarning& w : choice->warnings)
      EXPECT_TRUE(w.file == dir.file("G.YRS") || w.file == dir.file("G.CVR") || w.file == dir.file("G.CVI"))
          << w.file;
  }
}

// Faults no reader can work around end the load with the file and the line they stand on.
// Each case replaces one file of a good game.
TEST(BadInput, UnusableFilesNameTheFileAndLine) {
  testing::TempDir dir;
  const std::string name255(255, 'n'), name256(256, 'n');
  const std::string map = "#\tX\tY\tName\r\n1\t1100\t1100\tHome\r\n2\t1150\t1200\tMid\r\n";
  const std::string p1 =
      "h\r\nHome\tA\tNone\t0\t500000\t50%\tx\t10\t10\t40%\t1\t2\t3\t4\t4\t5\t50\t60\t70\t100\t\r\n";
  const std::string p2 = "h\r\nMid\tB\tNone\t0\t9000\t\tq\t1\t1\t0%\t\t\t\t\t\t\t\t\t\t5\t\r\n";
  auto cvi = [](const std::string& second) {
    std::string t = "## x ##\r\n[Player Races]\r\nA\r\n" + second + "\r\n";
    for (int k = 3; k <= 16; ++k) t += "\r\n";
    return t + "[My Race]\r\n 1 \r\n";
  };
  auto cvd = [](const std::string& name) {
    std::string t = "\"" + name + "\"\r\n";
    for (int k = 0; k < 25; ++k) t += "1\r\n";
    return t;
  };
  struct Case {
    const char* file;
    std::string content;
    int line;
    const char* fault;
  };
  std::vector<Case> cases = {
      {"G.map", map + "3\t1190\t1140\t" + name256 + "\r\n", 4, "planet name is longer than 255"},
      {"G.map", map + "3\t-2147483000\t1140\tFar\r\n", 4, "out of range"},
      {"G.map", map + "3\t1190\t-2147483000\tFar\r\n", 4, "out of range"},
      {"G.map", map + "3\t1190\t99999999999\tFar\r\n", 4, "out of range"},
      {"G.P1", p1 + "Mid\t" + name256 + "\tNone\t0\r\n", 3, "race name is longer than 255"},
      {"G.P2", "h\r\nMid\t" + name256 + "\tNone\t0\t9000\t\tq\r\n", 2, "race name is longer than 255"},
  };

  LoadRequest request;
  request.mapPath = dir.file("G.map");
  for (int s : {1, 2}) {
    request.fileSet[s].path = dir.file("G.P" + std::to_string(s));
    request.fileSet[s].selected = true;
  }
  request.myRace = 1;
  request.loadMode = {model::DataMode::Advanced, false};
  auto writeGood = [&] {
    dir.write("G.map", map);
    dir.write("G.P1", p1);
    dir.write("G.P2", p2);
    dir.write("G.CVI", cvi("B"));
    dir.write("G.CVD", cvd("A"));
    dir.write("G.CVC", "\"A\",1,10,20,30\r\n");
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.fault);
    writeGood();
    dir.write(c.file, c.content);
    try {
      loadGame(request);
      ADD_FAILURE() << "loaded";
    } catch (const model::LoadError& e) {
      EXPECT_EQ(e.file(), dir.file(c.file));
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(e.fault().find(c.fault), std::string::npos) << e.what();
    }
  }

  // A name of the longest length the files may hold loads, in every reader.
  writeGood();
  dir.write("G.map", map + "3\t1190\t1140\t" + name255 + "\r\n");
  dir.write("G.P2", "h\r\nMid\t" + name255 + "\tNone\t0\t9000\t\tq\t1\t1\t0%\t\t\t\t\t\t\t\t\t\t5\t\r\n" +
                        name255 + "\t\tNone\t0\r\n");
  dir.write("G.CVI", cvi(name255));
  dir.write("G.CVD", cvd(name255));
  dir.write("G.CVC", "\"" + name255 + "\",2,1,2,3\r\n");
  Game game = loadGame(request);
  EXPECT_EQ(game.races.name(2), name255);
  EXPECT_EQ(game.planets.at(3, model::Col::PlanetName).textValue(), name255);
  EXPECT_EQ(game.colours.of(2), (model::Rgb{1, 2, 3}));
  EXPECT_EQ(game.races.num(model::Attr::MinGrav, 2), 1);
}

// Damage in the companion files, and what the reports hold that the game never writes there,
// never fails a load: what cannot be used is skipped, and told at its file and line. Each case
// changes one file of a sound game, which is then loaded as the file-set dialog loads it.
TEST(BadInput, WhatALoadCannotUseIsToldAtItsFileAndLine) {
  testing::TempDir dir;
  const std::string name256(256, 'n');
  const std::string map = "#\tX\tY\tName\r\n1\t1100\t1100\tHome\r\n2\t1150\t1200\tMid\r\n";
  // A report line of the given first fields, with as many empty ones behind as make 37.
  auto line = [](const std::string& fields) {
    return fields + std::string(37 - std::count(fields.begin(), fields.end(), '\t'), '\t') + "\r\n";
  };
  const std::string header = "Planet Name\tOwner\r\n";
  const std::string home =
      line("Home\tA\tNone\t0\t500000\t50%\tx\t10\t10\t40%\t1\t2\t3\t4\t4\t5\t50\t60\t70\t100");
  const std::string p1 = header + home + line("Mid\tB\tNone\t3\t9000");
  const std::string p2 = header + line("Mid\tB\tNone\t0\t9000\t\tq\t1\t1\t0%\t\t\t\t\t\t\t\t\t\t5");
  auto cvi = [](const std::string& second) {
    std::string t = "## x ##\r\n[Player Races]\r\nA\r\n" + second + "\r\n";
    for (int k = 3; k <= 16; ++k) t += "\r\n";
    return t + "[My Race]\r\n 1 \r\n";
  };
  auto cvd = [](const std::string& name) {
    std::string t = "\"" + name + "\"\r\n";
    for (int k = 0; k < 25; ++k) t += "1\r\n";
    return t;
  };
  auto years = [](const std::string& first) {
    std::string t = first + "\r\n\"2398\"\r\n";
    for (int k = 3; k <= 16; ++k) t += "\"\"\r\n";
    return t;
  };
  const std::string unreadable = "(unreadable)";
  struct Case {
    const char* file;  // the file changed, or made
    std::string content;
    LoadWarning told;  // its file is the name in `dir`; the fault's beginning
  };
  const std::vector<Case> cases = {
      {"G.CVI", cvi(name256), {"G.CVI", 4, "the race name is longer than 255"}},
      {"G.CVI", cvi(std::string("\0\0\0", 3)), {"G.CVI", 4, "holds a NUL or another control character"}},
      {"G.CVI", cvi("\x1b[31mjunk"), {"G.CVI", 4, "holds a NUL or another control character"}},
      {"G.CVD", cvd("A") + cvd(name256), {"G.CVD", 27, "the race name is longer than 255"}},
      {"G.CVC",
       "\"A\",1,10,20,30\r\n\"" + name256 + "\",2,1,2,3\r\n",
       {"G.CVC", 2, "the race name is longer than 255"}},
      {"G.YRS", years("\"2399\","), {"G.YRS", 1, "is not written as one year"}},
      {"G.CVR", "Ants\r\n", {"G.CVR", 1, "holds \"Ants\", which is no player number"}},
      {"G.CVI", "[My Race]\r\n 17 \r\n", {"G.CVI", 2, "[My Race] holds \"17\""}},
      {"G.CVL", unreadable, {"G.CVL", 0, "the file cannot be read"}},
      {"G.CVI", unreadable, {"G.CVI", 0, "the file cannot be read"}},
      {"G.CVC", unreadable, {"G.CVC", 0, "the file cannot be read"}},
      {"G.CVD", unreadable, {"G.CVD", 0, "the file cannot be read"}},
      {"G.YRS", unreadable, {"G.YRS", 0, "the file cannot be read"}},
      {"G.CVR", unreadable, {"G.CVR", 0, "the file cannot be read"}},
      {"G.CVA", "\"B\",2\r\n\"B\",two\r\n", {"G.CVA", 2, "is no allied race record"}},
      {"G.CVA", unreadable, {"G.CVA", 0, "the file cannot be read"}},
      // The same files, written again under a name that differs only in case.
      {"g.p2", p2, {"g.p2", 0, "is passed over for G.P2"}},
      {"G.p2", p2, {"G.p2", 0, "is passed over for G.P2"}},
      {"g.cvc", "\"A\",1,1,1,1\r\n", {"g.cvc", 0, "is passed over for G.CVC"}},
      {"g.cva", "\"B\",2\r\n", {"g.cva", 0, "is passed over for G.CVA"}},
      {"g.yrs", years("\"2399\""), {"g.yrs", 0, "is passed over for G.YRS"}},
      // The reports: a file cut short in mid-line, junk where the game writes numbers.
      {"G.P1", p1.substr(0, p1.rfind("9000") + 2), {"G.P1", 3, "stops after field 5,"}},
      {"G.P2",
       header + line("Mid\tB\tNone\t0\tmany\t\tq\t1\t1\t0%\t\t\t\t\t\t\t\t\t\t5"),
       {"G.P2", 2, "field 5 (Population) holds \"many\""}},
      {"G.P1",
       header + home + line("Mid\tB\tNone\t3\t9000\t\t\t\t\t\t2k"),
       {"G.P1", 3, "field 11 (S Iron) holds \"2k\""}},
  };
  auto writeGood = [&] {
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
    dir.write("G.map", map);
    dir.write("G.P1", p1);
    dir.write("G.P2", p2);
    dir.write("G.CVI", cvi("B"));
    dir.write("G.CVD", cvd("A"));
    dir.write("G.CVC", "\"A\",1,10,20,30\r\n");
    dir.write("G.CVL", "C,1100,1100,50,3\r\n");
    dir.write("G.YRS", years("\"2399\""));
    dir.write("G.CVR", "1\r\n");
    dir.write("G.CVA", "\"B\",2\r\n");
  };
  // As the file-set dialog loads: the files found beside the map, every report, the game year.
  auto load = [&] {
    std::optional<FileSetChoice> choice = initialChoice(discoverGameFiles(dir.file("G.map")), false);
    EXPECT_TRUE(choice);
    LoadRequest request;
    EXPECT_EQ(checkFileSet(*choice, dir.file("G.map"), "100", "2400", request), std::nullopt);
    return loadGame(request);
  };
  writeGood();
  const Game sound = load();
  ASSERT_EQ(sound.warnings, std::vector<LoadWarning>{});
  EXPECT_EQ(sound.fileSet[2].year, "2398");

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.told.fault);
    writeGood();
    if (c.content == unreadable) {
      if (!testing::writeUnreadable(dir, c.file)) continue;  // no such file on this system
    } else {
      dir.write(c.file, c.content);
    }
    Game game;
    try {
      game = load();
    } catch (const model::LoadError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    ASSERT_EQ(game.warnings.size(), 1u) << (game.warnings.empty() ? "" : model::warningText(game.warnings[0]));
    const LoadWarning& w = game.warnings[0];
    EXPECT_EQ(w.file, dir.file(c.told.file));
    EXPECT_EQ(w.line, c.told.line) << w.fault;
    EXPECT_TRUE(w.fault.starts_with(c.told.fault)) << w.fault;
    // The rest of the game is what the sound files give.
    EXPECT_EQ(game.planetCount, 2);
    EXPECT_EQ(game.races.name(1), "A");
    EXPECT_EQ(game.races.name(2), "B");
    if (std::string(c.file) != "G.CVA") {
      EXPECT_TRUE(game.allied[2]);
    }
    if (std::string(c.file) == "G.YRS" && c.content != unreadable) {
      EXPECT_EQ(game.fileSet[2].year, "2398");  // the stray comma spoils no later player's year
    }
  }
}

// A report cut short, as `head -c 3000 demo.P3` cuts the demo's: the cut planet is loaded as
// far as its line goes, and the user is told at that line.
TEST(BadInput, ATruncatedReportIsToldAtItsLastLine) {
  namespace fs = std::filesystem;
  testing::TempDir dir;
  testing::copyDemo(dir.path());
  const std::string p3 = testing::readAll(dir.file("demo.P3"));
  // Cut part way through a line, after a whole field (a field cut in two is a fault of its own).
  const size_t cut = p3.rfind('\t', 3000) + 1;
  dir.write("demo.P3", p3.substr(0, cut));
  const int cutLine = static_cast<int>(std::count(p3.begin(), p3.begin() + static_cast<long>(cut), '\n')) + 1;
  std::optional<FileSetChoice> choice = initialChoice(discoverGameFiles(dir.file("demo.map")), false);
  ASSERT_TRUE(choice);
  LoadRequest request;
  ASSERT_EQ(checkFileSet(*choice, dir.file("demo.map"), "100", "2410", request), std::nullopt);
  const Game game = loadGame(request);
  ASSERT_EQ(game.warnings.size(), 1u) << model::warningText(game.warnings[0]);
  EXPECT_EQ(game.warnings[0].file, dir.file("demo.P3"));
  EXPECT_EQ(game.warnings[0].line, cutLine);
  EXPECT_TRUE(game.warnings[0].fault.starts_with("stops after field ")) << game.warnings[0].fault;
  EXPECT_NE(game.warnings[0].fault.find("where the file's other lines hold 37"), std::string::npos)
      << game.warnings[0].fault;
}

}  // namespace
}  // namespace corvane::load

// Whatever bytes the files hold, a load either succeeds or ends with a LoadError naming a
// file; it never crashes, hangs or throws anything else.
#include <gtest/gtest.h>

#include <random>

#include "load/load_game.h"
#include "model/text_io.h"
#include "support/fixtures.h"

namespace corvane {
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
  request.loadMode = {DataMode::Advanced, true};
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
    } catch (const LoadError& e) {
      EXPECT_FALSE(e.file().empty()) << "round " << round;
    }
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
      {"G.CVI", cvi(name256), 4, "race name is longer than 255"},
      {"G.CVD", cvd("A") + cvd(name256), 27, "race name is longer than 255"},
      {"G.CVC", "\"A\",1,10,20,30\r\n\"" + name256 + "\",2,1,2,3\r\n", 2, "race name is longer than 255"},
  };

  LoadRequest request;
  request.mapPath = dir.file("G.map");
  for (int s : {1, 2}) {
    request.fileSet[s].path = dir.file("G.P" + std::to_string(s));
    request.fileSet[s].selected = true;
  }
  request.myRace = 1;
  request.loadMode = {DataMode::Advanced, false};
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
    } catch (const LoadError& e) {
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
  EXPECT_EQ(game.planets.at(3, Col::PlanetName).textValue(), name255);
  EXPECT_EQ(game.colours.of(2), (Rgb{1, 2, 3}));
  EXPECT_EQ(game.races.num(Attr::MinGrav, 2), 1);
}

}  // namespace
}  // namespace corvane

#include "model/map_file.h"

#include <gtest/gtest.h>

#include "model/load_error.h"
#include "model/text_file.h"
#include "support/fixtures.h"

namespace corvane::model {
namespace {

using testing::TempDir;

Game scanAndRead(const std::string& path) {
  Game g;
  g.setMapPath(path);
  scanMapFile(g);
  g.planets = PlanetTable(g.planetCount);
  readMapPlanets(g);
  return g;
}

TEST(MapGeometry, ExtentRoundsUpToTheNextHundred) {
  struct Case {
    int extent;
    int maxCoord;
    int gridCells;
  };
  for (Case c : {Case{1587, 1600, 650},
                 {1600, 1700, 650},
                 {2187, 2200, 650},
                 {1000, 1100, 650},
                 {6599, 6600, 650},
                 {6600, 6700, 649},
                 {2999, 3000, 650}}) {
    UniverseGeometry g = geometryForExtent(c.extent);
    EXPECT_EQ(g.maxCoord, c.maxCoord) << c.extent;
    EXPECT_EQ(g.gridCells, c.gridCells) << c.extent;
    EXPECT_DOUBLE_EQ(g.lyPerCell, (c.maxCoord - 1000) / 650.0);
    EXPECT_DOUBLE_EQ(g.drawScale, 10000.0 / (c.maxCoord - 1000));
  }
}

TEST(MapFile, ReadsARealUniverse) {
  Game g = scanAndRead(testing::repoPath("tests/data/maps/huge-packed-00001.map"));
  EXPECT_EQ(g.planetCount, 955);
  EXPECT_EQ(g.geometry.maxCoord, 3000);
  EXPECT_EQ(g.geometry.gridCells, 650);
  // Row 1 is the first planet line of the file, shifted and flipped.
  std::string text = readFileBytes(g.mapPath);
  auto lines = splitLines(text);
  std::string first(lines[1]);
  size_t a = first.find('\t'), b = first.find('\t', a + 1), c = first.find('\t', b + 1);
  int x = std::stoi(first.substr(a + 1, b - a - 1));
  int y = std::stoi(first.substr(b + 1, c - b - 1));
  EXPECT_EQ(g.planets.num(1, Col::PosX), x - 1000);
  EXPECT_EQ(g.planets.num(1, Col::PosY), 3000 - y);
  EXPECT_EQ(g.planets.at(1, Col::PlanetName).textValue(), first.substr(c + 1));
  EXPECT_EQ(g.planets.at(955, Col::PlanetNo).kind(), Cell::Kind::Int16);
}

TEST(MapFile, LineRulesAndNames) {
  TempDir dir;
  // LF, CR LF and a lone CR end lines; blank lines are skipped; the name is the rest of the
  // line (commas kept, blanks trimmed, surrounding quotes dropped); values outside the usual
  // range are kept as read.
  std::string map =
      "#\tX\tY\tName\r\n"
      "1\t1100\t1200\tAlpha, the First\n"
      "\r\n"
      "2\t2187\t1050\t  \"Quoted Name\"  \r"
      "40000\t900\t2150\tBeta\r\n"
      "  3 \t 1500\t1000\tO'Neil 9";
  Game g = scanAndRead(dir.write("u.map", map));
  ASSERT_EQ(g.planetCount, 4);
  EXPECT_EQ(g.geometry.maxCoord, 2200);  // widest X 2187 and highest Y 2150 both count
  EXPECT_EQ(g.planets.at(1, Col::PlanetName).textValue(), "Alpha, the First");
  EXPECT_EQ(g.planets.at(2, Col::PlanetName).textValue(), "Quoted Name");
  EXPECT_EQ(g.planets.num(3, Col::PlanetNo), 40000);
  EXPECT_EQ(g.planets.num(3, Col::PosX), -100);
  EXPECT_EQ(g.planets.num(3, Col::PosY), 50);
  EXPECT_EQ(g.planets.num(4, Col::PosY), 1200);  // Y = 1000 gives the largest stored Y
  EXPECT_EQ(g.planets.at(4, Col::PlanetName).textValue(), "O'Neil 9");
}

TEST(MapFile, UnusableFilesAreLoadErrors) {
  TempDir dir;
  struct Case {
    const char* content;
    int line;
  };
  for (Case c : {Case{"#\tX\tY\tName\r\n", 0},
                 {"#\tX\tY\tName\r\n1\t1100\t1200\tA\r\n2\t11x0\t1200\tB\r\n", 3},
                 {"#\tX\tY\tName\r\n1\t1100 1200 A\r\n", 2},
                 {"#\tX\tY\tName\r\n1\t500\t600\tA\r\n", 0},
                 // Beyond the 16-bit extent of a universe, named where it stands.
                 {"#\tX\tY\tName\r\n1\t1100\t1200\tA\r\n2\t99999\t600\tB\r\n", 3},
                 {"#\tX\tY\tName\r\n1\t1100\t32700\tA\r\n", 2},
                 // Beyond 32 bits, or where X - 1000 or MaxCoord - Y would leave them.
                 {"#\tX\tY\tName\r\n1\t1100\t99999999999\tA\r\n", 2},
                 {"#\tX\tY\tName\r\n1\t1100\t1200\tA\r\n2\t-2147483000\t1200\tB\r\n", 3},
                 {"#\tX\tY\tName\r\n1\t1100\t1200\tA\r\n2\t1200\t-2147483000\tB\r\n", 3},
                 {"#\tX\tY\tName\r\n1\t-2147483648\t1200\tA\r\n", 2},
                 {"", 0}}) {
    std::string path = dir.write("bad.map", c.content);
    Game g;
    g.setMapPath(path);
    try {
      scanMapFile(g);
      ADD_FAILURE() << "accepted: " << c.content;
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), path);
      EXPECT_EQ(e.line(), c.line) << e.what();
    }
  }
  // The largest coordinates whose stored values still fit are kept as read.
  Game g = scanAndRead(dir.write("edge.map",
                                 "#\tX\tY\tName\r\n1\t32699\t1200\tA\r\n"
                                 "2\t-2147482648\t-2147450947\tB\r\n"));
  EXPECT_EQ(g.geometry.maxCoord, 32700);
  EXPECT_EQ(g.planets.num(2, Col::PosX), -2147483648.0);
  EXPECT_EQ(g.planets.num(2, Col::PosY), 2147483647.0);

  Game missing;
  missing.setMapPath(dir.file("none.map"));
  EXPECT_THROW(scanMapFile(missing), LoadError);
}

}  // namespace
}  // namespace corvane::model

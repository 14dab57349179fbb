#include "cli/render.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "analysis/threats.h"
#include "cli/load_options.h"
#include "film/map_picture.h"
#include "map/planet_marks.h"
#include "model/map_file.h"
#include "support/fixtures.h"

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

class RenderDemo : public ::testing::Test {
 protected:
  int render(std::vector<std::string> args) {
    args.insert(args.begin(), {testing::repoPath("examples/demo/demo.map"), "--year", "2410"});
    ::testing::internal::CaptureStderr();
    int status = runRender(args);
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
  TempDir out;
  std::string err;
};

TEST_F(RenderDemo, DrawsThePlanetsWhereTheyAre) {
  const std::string png = out.file("map.png");
  ASSERT_EQ(render({"--layers", "planets", "--size", "1002", "--out", png}), 0) << err;
  QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.width(), 1002);
  // Planet 1 of the demo map: its white dot sits at its canvas position.
  model::Game g;
  g.setMapPath(testing::repoPath("examples/demo/demo.map"));
  model::scanMapFile(g);
  g.planets = model::PlanetTable(g.planetCount);
  model::readMapPlanets(g);
  const double scale = g.geometry.drawScale * 1002 / 10020;
  int px = static_cast<int>(g.planets.num(1, model::Col::PosX) * scale);
  int py = static_cast<int>(g.planets.num(1, model::Col::PosY) * scale);
  EXPECT_EQ(image.pixel(px, py) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0u);
  // Written through a temporary file, of which nothing is left.
  std::vector<std::string> written;
  for (const auto& e : fs::directory_iterator(out.path())) written.push_back(e.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{"map.png"});
}

TEST_F(RenderDemo, TimingsNameEveryLayerAndTheRedraw) {
  const std::string bmp = out.file("map.bmp");
  ASSERT_EQ(render({"--layers", "borders,planets,owned", "--view", "100,100,400,400", "--timings", "--out", bmp}),
            0)
      << err;
  EXPECT_TRUE(fs::exists(bmp));
  for (const char* line : {"influence grid ", "borders ", "planets ", "owned planets ", "redraw "})
    EXPECT_NE(err.find(line), std::string::npos) << line << " in " << err;
}

TEST_F(RenderDemo, RefusesBadArguments) {
  const std::string png = out.file("x.png");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  std::vector<Case> cases = {
      {{"--layers", "planets,nebula", "--out", png}, "unknown layer"},
      {{"--layers", "planets"}, "--out"},
      {{"--out", png}, "--layers"},
      {{"--layers", "planets", "--out", out.file("x.jpg")}, ".png or .bmp"},
      {{"--layers", "names-white,names-coloured", "--out", png}, "exclude"},
      {{"--layers", "planets", "--view", "5,5,5,9", "--out", png}, "--view"},
      {{"--layers", "planets", "--size", "0", "--out", png}, "--size"},
      {{"--layers", "hab-estimated", "--race", "Nobody", "--out", png}, "no race named"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render(c.args), 2) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  EXPECT_FALSE(fs::exists(png));
}

// --race takes the name as typed (UTF-8) and finds it among the files' Latin-1 names.
TEST(Render, RaceNamedInUtf8) {
  TempDir dir;
  const std::string map = dir.write("g.map", "#\tX\tY\tName\r\n1\t1100\t1200\tHome\r\n2\t1300\t1250\tMid\r\n");
  dir.write("g.P1",
            "header\r\nHome\t\xD8rsted Guild\tNone\t0\t100000\t50%\tq\t10\t10\t10%\t1\t1\t1\t1\t1\t1\t"
            "50\t50\t50\t100\t1.00g\t20\xB0"
            "C\t50mR\t\r\n");
  struct Case {
    std::string race;
    int status;
    const char* message;
  };
  std::vector<Case> cases = {
      {"\xC3\x98rsted Guild", 0, ""},
      {"\xCE\xA9mega", 2, "--race \"\xCE\xA9mega\": no race has that name"},
      {"Nobody \xC3\x98", 2, "no race named \"Nobody \xC3\x98\" in this game"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    int status = runRender(
        {map, "--layers", "hab-estimated", "--race", c.race, "--size", "64", "--out", dir.file("m.png")});
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// Annotation texts are drawn at the size their file gives, however large, as far as they
// fall on the picture, and the file stays as it was: 300 points shows the stems of an "H"
// taller than the picture; 13,574 and 32,767 points show the space before their first
// letters.
TEST(Render, AnnotationTextsOfAnySizeAreDrawnWhereTheyFall) {
  TempDir dir;
  const std::string map = dir.write("g.map", "#\tX\tY\tName\r\n1\t1100\t1200\tHome\r\n2\t1300\t1250\tMid\r\n");
  dir.write("g.P1",
            "Planet Name\tOwner\tStarbase\tReport Age\tPopulation\tValue\tMines\tFactories\tDef%\tSurface "
            "Ironium\tBoranium\tGermanium\tIronium MR\tBoranium MR\tGermanium MR\tIronium MC\tBoranium MC\t"
            "Germanium MC\tResources\tGravity\tTemperature\tRadiation\r\n");
  const std::string records = "T,1000,1350,Hig,300,2\r\nT,1200,1300,Hello,13574,1\r\nT,1100,1200,Wide,32767,3\r\n";
  const std::string cvl = dir.write("g.CVL", records);
  const std::string png = dir.file("m.png");
  ::testing::internal::CaptureStderr();
  const int status = runRender({map, "--layers", "annotations", "--size", "300", "--out", png});
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << err;
  const QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.width(), 300);
  // MaxCoord 1400, 25 units a light-year: "Hig" starts at pixel (0, 37), 400 pixels an em;
  // its "H" has its left stem 0.08-0.18 em from its start.
  EXPECT_EQ(image.pixel(50, 250) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.pixel(10, 250) & 0xFFFFFF, 0u);
  EXPECT_EQ(testing::readAll(cvl), records);
}

TEST(RenderLayers, EveryNameSwitchesSomething) {
  for (const auto& name : renderLayerNames()) {
    map::MapSwitches s;
    ASSERT_TRUE(switchLayer(name, s)) << name;
    EXPECT_FALSE(s == map::MapSwitches{}) << name;
  }
  EXPECT_EQ(renderLayerNames().size(), 26u);
}

// The changes layer is told against an earlier year of the history: --changes-from names it,
// and a year the history does not hold, or one not before the year drawn, is a usage fault
// naming what the history holds.
TEST(RenderChanges, TheChangesAreDrawnSinceTheYearChangesFromNames) {
  TempDir dir;
  testing::copyDemo(dir.path());
  const std::string map = (dir.path() / "demo.map").string();
  auto render = [&](std::vector<std::string> args, const std::string& png, std::string& err) {
    args.insert(args.begin(), {map, "--year", "2410", "--out", png});
    ::testing::internal::CaptureStderr();
    const int status = runRender(args);
    err = ::testing::internal::GetCapturedStderr();
    return status;
  };
  std::string err;
  const std::string planets = dir.file("planets.png"), changes = dir.file("changes.png");
  ASSERT_EQ(render({"--layers", "planets"}, planets, err), 0) << err;
  ASSERT_EQ(render({"--layers", "planets,changes", "--changes-from", "2409"}, changes, err), 0) << err;
  EXPECT_NE(QImage(QString::fromStdString(planets)), QImage(QString::fromStdString(changes)));

  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case faults[] = {
      {{"--layers", "changes"}, "changes needs --changes-from A"},
      {{"--layers", "planets", "--changes-from", "2409"}, "--changes-from goes with the changes layer"},
      {{"--layers", "changes", "--changes-from", "soon"}, "--changes-from needs a game year, not \"soon\""},
      {{"--layers", "changes", "--changes-from", "2300"},
       "--changes-from 2300: the history holds no such year (it holds 2401-2409)"},
      {{"--layers", "changes", "--changes-from", "2410"}, "--changes-from 2410 must be a year before 2410"},
  };
  for (const Case& c : faults) {
    SCOPED_TRACE(c.says);
    const std::string png = dir.file("fault.png");
    EXPECT_EQ(render(c.args, png, err), 2);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(png));
  }
}

// The fleets and threats layers on the demo game with a foreign warship put 60 ly from one
// of the user's planets: its ring in its owner's colour either way, the red sight of a threat
// only while --threat-distance reaches it.
TEST(Render, TheThreatDistanceDecidesWhatTheThreatsLayerRings) {
  auto optionsWith = [](const std::string& distance) {
    return parseCliOptions(CliCommand::Render,
                           {testing::repoPath("examples/demo/demo.map"), "--year", "2410", "--layers",
                            "fleets,threats", "--threat-distance", distance, "--size", "1002", "--out", "m.png"});
  };
  model::Game game = loadForCli(optionsWith("40"), nullptr);
  ASSERT_EQ(game.threatDistance, 40);
  ASSERT_GE(game.myRace, 1);
  constexpr toolkit::Colour kRed{255, 0, 0};
  int raider = 0;
  for (int p = 1; p <= model::kMaxPlayers && !raider; ++p)
    if (p != game.myRace && game.races.exists(p) && map::playerColour(game, p) != kRed) raider = p;
  ASSERT_NE(raider, 0);

  // A point 60 ly from one of the user's planets and more than 40 from every one.
  const analysis::NearbyPlanets within40(game, game.myRace, 40), within100(game, game.myRace, 100);
  std::optional<analysis::GamePoint> spot;
  for (int r = 1; r <= game.planetRows() && !spot; ++r) {
    if (!analysis::isOwnPlanet(game, r)) continue;
    const analysis::GamePoint home = analysis::planetPoint(game, r);
    for (auto [dx, dy] : {std::pair{60, 0}, {-60, 0}, {0, 60}, {0, -60}}) {
      const analysis::GamePoint p{home.x + dx, home.y + dy};
      if (!within40.nearest(p) && within100.nearest(p)) {
        spot = p;
        break;
      }
    }
  }
  ASSERT_TRUE(spot);
  model::Fleet f;
  f.ownerNo = static_cast<int16_t>(raider);
  f.number = 1;
  f.x = static_cast<int32_t>(spot->x);
  f.y = static_cast<int32_t>(spot->y);
  f.ships = 1;
  f.warship = 1;
  f.eta = 2;
  game.fleets = {f};

  HeadlessApp app(true);
  app.start();
  const double scale = game.geometry.drawScale * 1002 / 10020;
  const int cx = static_cast<int>((f.x - 1000) * scale),
            cy = static_cast<int>((game.geometry.maxCoord - f.y) * scale);
  // The pixels of one colour round the fleet.
  auto near = [&](const QImage& image, QRgb colour) {
    int n = 0;
    for (int x = cx - 12; x <= cx + 12; ++x)
      for (int y = cy - 12; y <= cy + 12; ++y)
        if ((image.pixel(x, y) & 0xFFFFFF) == colour) ++n;
    return n;
  };
  const toolkit::Colour owner = map::playerColour(game, raider);
  const QRgb ownerPixel = static_cast<QRgb>(owner.red << 16 | owner.green << 8 | owner.blue);
  for (const auto& [distance, ringed] : {std::pair{"100", true}, {"40", false}}) {
    SCOPED_TRACE(distance);
    const CliOptions options = optionsWith(distance);
    model::Game loaded = loadForCli(options, nullptr);
    loaded.fleets = game.fleets;
    film::MapPicture picture(options.size);
    picture.draw(loaded, pictureRequest(options, layerRace(loaded, options.race)));
    const QImage image = picture.image().copy();
    EXPECT_GT(near(image, ownerPixel), 0);
    EXPECT_EQ(near(image, 0xFF0000u) > 0, ringed);
  }
  app.finish();
}

}  // namespace
}  // namespace corvane::cli

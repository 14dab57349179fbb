// The dump's streamed writer against the JSON tree it replaced: for real loads (the demo, a
// damaged demo, a generated 16-player game) and for a game made by hand with the values whose
// printing is easiest to get wrong, the two texts must be the same bytes, but for doubles
// the library prints in other digits than the shortest: those must read back the same.
#include "cli/dump_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <random>

#include "cli/dump.h"
#include "cli/load_options.h"
#include "cli/options.h"
#include "gamegen/report_writer.h"
#include "support/fixtures.h"

namespace corvane::cli {
using model::Cell;
using model::Game;
namespace {

namespace fs = std::filesystem;

std::string treeText(const Game& game) {
  return gameToJson(game).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string streamedText(const Game& game) {
  std::string out;
  writeGameJson(game, out);
  return out;
}

// The first differing byte with some context, rather than two multi-megabyte strings. Texts
// that differ only in how doubles are written read back to the same values.
void expectSameText(const Game& game) {
  const std::string tree = treeText(game);
  const std::string streamed = streamedText(game);
  if (tree == streamed) return;
  if (nlohmann::ordered_json::parse(tree) == nlohmann::ordered_json::parse(streamed)) return;
  size_t at = 0;
  while (at < tree.size() && at < streamed.size() && tree[at] == streamed[at]) ++at;
  const size_t from = at > 60 ? at - 60 : 0;
  ADD_FAILURE() << "differ at byte " << at << " of " << tree.size() << " / " << streamed.size()
                << "\ntree:     " << tree.substr(from, 120) << "\nstreamed: " << streamed.substr(from, 120);
}

Game load(std::vector<std::string> args) {
  ::testing::internal::CaptureStderr();
  Game game = loadForCli(parseCliOptions(CliCommand::Dump, args), nullptr);
  ::testing::internal::GetCapturedStderr();
  return game;
}

TEST(DumpWriter, DemoWithBordersAndDamagedReports) {
  testing::TempDir dir;
  testing::copyDemo(dir.path());
  Game clean = load({dir.file("demo.map"), "--year", "2410", "--borders"});
  ASSERT_TRUE(clean.grid.has_value());
  expectSameText(clean);

  // Junk bytes in a report reach the warnings' faults; a cut report leaves rows half filled.
  std::string junk(5000, '\0');
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919 + 13) % 256);
  dir.write("demo.P2", junk);
  std::string p3 = testing::readAll(dir.file("demo.P3"));
  p3.resize(p3.size() / 2);
  dir.write("demo.P3", p3 + std::string("\x01\x02\x00zz", 5));
  Game damaged = load({dir.file("demo.map"), "--year", "2410"});
  ASSERT_FALSE(damaged.warnings.empty());
  expectSameText(damaged);
}

TEST(DumpWriter, GeneratedSixteenPlayerGame) {
  testing::TempDir dir;
  gamegen::GameSpec plan;
  plan.mapPath = testing::repoPath("tests/data/maps/huge-packed-00001.map");
  plan.outBase = dir.file("big");
  plan.players = 16;
  plan.reporting = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  plan.seed = 7;
  gamegen::writeGame(plan);
  Game game = load({dir.file("big.map"), "--borders"});
  ASSERT_TRUE(game.grid.has_value());
  expectSameText(game);
}

TEST(DumpWriter, ValuesHardToPrint) {
  Game game;
  game.geometry = {1800, 650, 800.0 / 650, 10000.0 / 800};
  const double doubles[] = {1e20,
                            -0.0,
                            0.0,
                            3.0,
                            -2.0,
                            0.1,
                            1.0 / 3,
                            1e-5,
                            0.0001,
                            123456789012345.0,
                            1234567890123456.0,
                            1e15,
                            1e16,
                            1e300,
                            5e-324,
                            -1.5e-7,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            2.0 / 3 * 1e21};
  const std::string texts[] = {"",
                               "plain",
                               "Caf\xE9 \xC6gir",
                               "quote \" and back\\slash",
                               std::string("ctl \x01\x1F\t\r\n\b\f\x7F\0z", 14),
                               "\xFF\xA0\x80"};
  const int rows = 40;
  game.planets = model::PlanetTable(rows);
  for (int row = 1; row <= rows; ++row)
    for (int c = 1; c <= model::kPlanetColumns; ++c) {
      Cell& cell = game.planets.at(row, model::colAt(c));
      switch ((row + c) % 5) {
        case 0: break;  // Empty
        case 1: cell = Cell::fromInt16(static_cast<int16_t>(-32768 + row * 977)); break;
        case 2: cell = Cell::fromInt32(static_cast<int32_t>(-2147483647 + row * 104729)); break;
        case 3: cell = Cell::fromDouble(doubles[(row * 7 + c) % std::size(doubles)]); break;
        default: cell = Cell::fromText(texts[(row + c * 3) % std::size(texts)]); break;
      }
    }
  // Two races share a Latin-1 name: the object keeps one key for both.
  const char* names[] = {"Hum\xE4noids", "Rabbitoids", "Hum\xE4noids", "X\"Y"};
  for (int r = 1; r <= 4; ++r) game.races.at(model::Attr::RaceName, r + 2) = Cell::fromText(names[r - 1]);
  for (int a = 2; a <= model::kRaceAttributes; ++a)
    game.races.at(model::attrAt(a), 4) = Cell::fromDouble(doubles[a % std::size(doubles)]);
  game.annotationList = "note \xB0 one\r\nnote two\r\n";
  game.warnings = {{"d\xC3\xA9mo.P2", 1, "junk \xFF\xFE here"}, {"demo.P3", 0, "holds a NUL"}};
  // Fleets: every field known, and a foreign one of unknowns and texts hard to print.
  model::Fleet known;
  known.ownerNo = 2;
  known.number = 17;
  known.owner = "Hum\xE4noids";
  known.name = "Caf\xE9 #17";
  known.x = 1229;
  known.y = 1473;
  known.planet = "quote \" and back\\slash";
  known.planetNo = 3;
  known.destination = texts[4];
  known.destPlanetNo = 40;
  known.destX = 1100;
  known.destY = 2000;
  known.battlePlan = "Default";
  known.ships = 2147483647;
  known.task = "\xFF\xA0\x80";
  int figure = 0;
  for (auto* v :
       {&known.iron,  &known.bora,    &known.germ,  &known.colonists, &known.fuel,    &known.mass,  &known.warp,
        &known.eta,   &known.cloak,   &known.scan,  &known.pen,       &known.mining,  &known.sweep, &known.laying,
        &known.terra, &known.unarmed, &known.scout, &known.warship,   &known.utility, &known.bomber})
    *v = figure++;
  known.sourcePlayer = 16;
  model::Fleet foreign;
  foreign.number = 1;
  foreign.name = "X\"Y #1";
  foreign.sourcePlayer = 1;
  game.fleets = {known, foreign};
  game.grid = model::InfluenceGrid(4);
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 4; ++j)
      game.grid->set(i, j, static_cast<int16_t>((i * 5 + j) % 17), static_cast<int16_t>(i * 9000 - j * 4000));
  expectSameText(game);

  game.planets = model::PlanetTable(0);
  game.warnings.clear();
  game.grid.reset();
  expectSameText(game);
}

void collectDoubles(const nlohmann::ordered_json& j, std::vector<double>& out) {
  if (j.is_number_float()) out.push_back(j.get<double>());
  if (j.is_structured())
    for (const auto& e : j) collectDoubles(e, out);
}

// Every double the demo and a generated 16-player game dump, and random ones (any bits, and
// figures of a few decimals as the reports hold): the dump's text and the JSON library's read
// back to the same double, never longer; where they differ it is in the digits alone, in the
// same layout.
TEST(DumpWriter, DoublesReadBackAsTheLibraryPrintsThem) {
  std::vector<double> values;
  {
    testing::TempDir dir;
    gamegen::GameSpec plan;
    plan.mapPath = testing::repoPath("tests/data/maps/huge-packed-00001.map");
    plan.outBase = dir.file("big");
    plan.players = 16;
    plan.seed = 11;
    gamegen::writeGame(plan);
    for (const Game& game : {load({testing::repoPath("examples/demo/demo.map"), "--year", "2410", "--borders"}),
                             load({dir.file("big.map"), "--borders"})})
      collectDoubles(gameToJson(game), values);
  }
  const size_t fromGames = values.size();
  ASSERT_GT(fromGames, 1000u);
  std::mt19937_64 random(2026);
  while (values.size() < fromGames + 200000) {
    const uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    values.push_back(static_cast<double>(static_cast<int64_t>(bits % 20000001) - 10000000) /
                     std::pow(10.0, static_cast<double>((bits >> 60) % 6)));
  }
  const auto readBack = [](const std::string& text) {
    double v = std::numeric_limits<double>::quiet_NaN();
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
    return v;
  };
  size_t differing = 0, differingInGames = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    std::string ours;
    appendJsonNumber(ours, v);
    const std::string library = nlohmann::json(v).dump();
    if (ours == library) continue;
    ++differing;
    if (i < fromGames) ++differingInGames;
    SCOPED_TRACE(library + " / " + ours);
    EXPECT_EQ(std::bit_cast<uint64_t>(readBack(ours)), std::bit_cast<uint64_t>(v));
    EXPECT_EQ(std::bit_cast<uint64_t>(readBack(library)), std::bit_cast<uint64_t>(v));
    EXPECT_LE(ours.size(), library.size());
    EXPECT_EQ(ours.find('e') == std::string::npos, library.find('e') == std::string::npos);
    EXPECT_EQ(ours[0] == '-', library[0] == '-');
    if (ours.find('e') != std::string::npos)
      EXPECT_EQ(ours.substr(ours.find('e')), library.substr(library.find('e')));
    else
      EXPECT_EQ(ours.find('.') - (ours[0] == '-'), library.find('.') - (library[0] == '-')) << "the point moved";
  }
  std::cout << values.size() << " doubles (" << fromGames << " from the games): " << differing
            << " written in other digits (" << differingInGames << " from the games)\n";
}

}  // namespace
}  // namespace corvane::cli

/*
 * Checks how a race's stored figures become display text, averages, a small territory picture and
 * editable habitat limits, and how they are saved to disk. Tests that need a filled race table
 * start from statsGame, change a few cells and compare the result, while the recalculation tests
 * build planets with recalcGame instead. Range editing is tested in three layers: rangeRule gives
 * the prompt and limits, judgeRangeAnswer sorts a typed text against them, and editRange runs the
 * whole dialogue through a scripted prompter and stores what was accepted. The scripted answer has
 * to be queued before the call that asks for it.
 */
#include "views/empire_stats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "model/numbers.h"
#include "model/race_data_file.h"
#include "support/demo_game.h"
#include "support/fixtures.h"
#include "support/map_fixture.h"
#include "toolkit/prompter.h"

namespace corvane::views {
using model::Attr;
using model::Cell;
using model::Col;
using model::DataMode;
using model::Game;
namespace {

using testing::MapFixture;
using testing::TempDir;

void setNum(Game& g, Attr a, int r, double v) { g.races.at(a, r) = Cell::fromDouble(v); }

// Race 1 "Ants" with 4 planets and totals worth averaging; race 2 "Bees" with none.
Game statsGame(model::LoadMode loadMode = {DataMode::Advanced, true}) {
  MapFixture f;
  f.name(1, "Ants");
  f.name(2, "Bees");
  // The game is copied out because the fixture ends with this function.
  Game g = f.game;
  g.loadMode = loadMode;
  setNum(g, Attr::TotalPlanets, 1, 4);
  setNum(g, Attr::MajorPlanets, 1, 3);
  setNum(g, Attr::TotalPopulation, 1, 1000001);
  setNum(g, Attr::TotalMines, 1, 7);
  setNum(g, Attr::TotalFactories, 1, 3);
  setNum(g, Attr::TotalResources, 1, 4001);
  setNum(g, Attr::TotalIron, 1, 12.345);
  setNum(g, Attr::TotalBora, 1, 0.5);
  setNum(g, Attr::TotalGerm, 1, 10);
  setNum(g, Attr::Territory, 1, 5321);
  // These three pairs also serve as limits in the range tests: a new minimum gravity may not pass
  // 2.5, and a new maximum gravity may not fall below 0.5.
  setNum(g, Attr::MinGrav, 1, 0.5);
  setNum(g, Attr::MaxGrav, 1, 2.5);
  setNum(g, Attr::MinTemp, 1, -40);
  setNum(g, Attr::MaxTemp, 1, 60);
  setNum(g, Attr::MinRad, 1, 10);
  setNum(g, Attr::MaxRad, 1, 70);
  // A stored zero, not an empty cell: the averages of race 2 would divide by it, so the view has
  // to give a text instead.
  setNum(g, Attr::TotalPlanets, 2, 0);
  return g;
}

TEST(RaceView, TotalsAndAveragesOfARaceWithPlanets) {
  const RaceView v = raceView(statsGame(), 1);
  EXPECT_TRUE(v.hasPlanets);
  // The index is the attribute's number in the race table, not a position on the form: 3 is the
  // planet count, 8 the lowest gravity, 11 the highest temperature, 14 the territory and 15 the
  // iron total.
  EXPECT_EQ(v.shown[3], "4");
  EXPECT_EQ(v.shown[2], "3");
  EXPECT_EQ(v.shown[14], "5321");
  EXPECT_EQ(v.shown[15], "12.345");
  EXPECT_EQ(v.shown[8], "0.5");
  EXPECT_EQ(v.shown[11], "60");
  // Whole units round down (1000001 / 4 = 250000.25, 7 / 4 = 1.75, 4001 / 4 = 1000.25); the
  // minerals keep three decimals, halves to even (12.345 / 4 = 3.08625).
  const std::array<std::string, kAverages> expected = {"250000", "1", "0", "1000", "3.086", "0.125", "2.5"};
  // The order is population, mines, factories, resources, then the three minerals. Three factories
  // on four planets are 0.75 and so read 0, while 0.5 / 4 keeps its 0.125 and 10 / 4 reads 2.5
  // without trailing zeros.
  EXPECT_EQ(v.averages, expected);
}

TEST(RaceView, ARaceWithoutPlanetsReadsNoPlanetsEverywhereButItsInformation) {
  Game g = statsGame();
  // Immunity has to win over the missing planets: numbers 12 and 13, the radiation limits, read
  // immune below while their neighbours read that there are no planets.
  g.races.at(Attr::RadImmune, 2) = Cell::fromInt16(1);
  g.races.at(Attr::PRT, 2) = Cell::fromText("JoaT");
  // lrt counts from 1 and the view's array from 0, so number 14 appears as v.lrt[13].
  g.races.at(model::lrt(14), 2) = Cell::fromInt16(1);
  g.races.at(Attr::RaceNotes, 2) = Cell::fromText("quiet");
  const RaceView v = raceView(g, 2);
  EXPECT_FALSE(v.hasPlanets);
  for (int n = kFirstShownAttr; n <= 11; ++n) EXPECT_EQ(v.shown[n], kNoPlanets) << n;
  EXPECT_EQ(v.shown[12], kImmune);
  EXPECT_EQ(v.shown[13], kImmune);
  for (int n = 14; n <= kLastShownAttr; ++n) EXPECT_EQ(v.shown[n], kNoPlanets) << n;
  for (const std::string& a : v.averages) EXPECT_EQ(a, kNoPlanets);
  EXPECT_EQ(v.immune, (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(v.prt, "JoaT");
  EXPECT_TRUE(v.lrt[13]);
  EXPECT_FALSE(v.lrt[0]);
  EXPECT_EQ(v.notes, "quiet");
}

// The territory text depends on the borders flag alone, so both data modes are run with the flag
// off and on; the figure 5321 is stored in all four games.
TEST(RaceView, TerritoryNeedsBorders) {
  for (DataMode data : {DataMode::Advanced, DataMode::Basic}) {
    const char* what = data == DataMode::Advanced ? "advanced data" : "basic data";
    EXPECT_EQ(raceView(statsGame({data, false}), 1).shown[14], kUnavailable) << what;
    EXPECT_EQ(raceView(statsGame({data, true}), 1).shown[14], "5321") << what;
  }
}

TEST(RaceView, ImmuneTypesReadImmuneAndTheOthersTheirRanges) {
  Game g = statsGame();
  g.races.at(Attr::GravImmune, 1) = Cell::fromInt16(1);
  // The cell is filled but holds 0, so immunity must be judged by the cell's value and not by its
  // being present.
  g.races.at(Attr::TempImmune, 1) = Cell::fromDouble(0);  // as the race data file gives it
  const RaceView v = raceView(g, 1);
  EXPECT_EQ(v.shown[8], kImmune);
  EXPECT_EQ(v.shown[9], kImmune);
  EXPECT_EQ(v.shown[10], "-40");
  EXPECT_EQ(v.shown[13], "70");
  EXPECT_EQ(v.immune, (std::array<bool, 3>{true, false, false}));
}

// Two races share the name, and the lower number is returned. A match needs the whole name in the
// same case, and a name that nobody has gives nullopt.
TEST(RaceNamed, FirstExactMatchFromRaceZero) {
  model::RaceTable t;
  t.at(Attr::RaceName, 2) = Cell::fromText("Ants");
  t.at(Attr::RaceName, 5) = Cell::fromText("Ants");
  EXPECT_EQ(raceNamed(t, "Ants"), 2);
  EXPECT_EQ(raceNamed(t, "ants"), std::nullopt);
  EXPECT_EQ(raceNamed(t, "Ant"), std::nullopt);
  // Race 0 has no name, so an empty text shows it.
  EXPECT_EQ(raceNamed(t, ""), 0);
}

TEST(EmpirePreview, OnlyWithBordersAndAGrid) {
  Game g = statsGame();
  EXPECT_FALSE(previewAvailable(g));  // no grid was built
  g.grid = model::InfluenceGrid(650);
  EXPECT_TRUE(previewAvailable(g));
  // The grid is still there, so this shows that the flag alone is enough to withhold the preview.
  g.loadMode.borders = false;
  EXPECT_FALSE(previewAvailable(g));
}

TEST(EmpirePreview, EveryTenthGridCellInTheRaceColour) {
  Game g = statsGame();
  // Picture pixel (x, y) takes its colour from grid cell (10x, 10y). With a side of 65 pixels the
  // last cell sampled is 640, so cell 650 exists in the grid but has no pixel.
  g.grid = model::InfluenceGrid(650);
  g.colours.set(1, {200, 100, 50});
  g.grid->set(0, 0, 1, 5);
  g.grid->set(640, 10, 1, 5);   // pixel (64, 1)
  g.grid->set(20, 630, 1, 5);   // pixel (2, 63)
  g.grid->set(30, 30, 2, 5);    // another race
  g.grid->set(11, 10, 1, 5);    // between sampled cells
  g.grid->set(650, 650, 1, 5);  // beyond the picture
  const QImage image = empirePreview(g, 1);
  // Stops the test on a wrong size, because the pixel reads below rely on it.
  ASSERT_EQ(image.size(), QSize(kPreviewSide, kPreviewSide));
  const QRgb race = qRgb(200, 100, 50);
  int coloured = 0;
  for (int x = 0; x < kPreviewSide; ++x)
    for (int y = 0; y < kPreviewSide; ++y) {
      const QRgb p = image.pixel(x, y);
      if (p == race)
        ++coloured;
      else
        EXPECT_EQ(p, qRgb(0, 0, 0)) << x << "," << y;
    }
  // Six cells were set, but three count: (30, 30) is sampled as pixel (3, 3) and stays black
  // because race 2 owns it, (11, 10) falls between samples and (650, 650) lies outside.
  EXPECT_EQ(coloured, 3);
  EXPECT_EQ(image.pixel(0, 0), race);
  EXPECT_EQ(image.pixel(64, 1), race);
  EXPECT_EQ(image.pixel(2, 63), race);
}

TEST(EmpirePreview, TheDemoGameTerritory) {
  const Game& g = testing::demoGame();
  for (int race = 1; race <= 4; ++race) {
    const QImage image = empirePreview(g, race);
    const model::Rgb c = g.colours.of(race);
    int coloured = 0;
    for (int x = 0; x < kPreviewSide; ++x)
      for (int y = 0; y < kPreviewSide; ++y) {
        // The expected picture is worked out again from the grid's owners, so this holds for
        // whatever territory the demo game has.
        const bool own = g.grid->owner(10 * x, 10 * y) == race;
        coloured += own;
        EXPECT_EQ(image.pixel(x, y), own ? qRgb(c.red, c.green, c.blue) : qRgb(0, 0, 0));
      }
    // Without this, a race that owned no sampled cell would pass with a wholly black picture.
    EXPECT_GT(coloured, 0) << race;
  }
}

TEST(RangeRule, PromptsAndLimitsOfTheSixLabels) {
  const Game g = statsGame();
  struct Case {
    int n;
    std::string prompt;
    double lowest, highest;
  };
  // Each label is bounded by the scale on one side and by the race's other stored limit on the
  // other. A new minimum temperature runs from the scale's -200 to the current maximum 60, and a
  // new maximum from the current minimum -40 to the scale's 200.
  const Case cases[] = {
      {8, "Enter New Minimum Gravity Value for Ants\n\n(Enter Decimals using a dot . )", 0.12, 2.5},
      {9, "Enter New Maximum Gravity Value for Ants\n\n((Enter Decimals using a dot . ))", 0.5, 8},
      {10, "Enter New Minimum Temperature Value for Ants", -200, 60},
      {11, "Enter New Maximum Temperature Value for Ants", -40, 200},
      {12, "Enter New Minimum Radiation Value for Ants", 0, 70},
      {13, "Enter New Maximum Radiation Value for Ants", 10, 100},
  };
  for (const Case& c : cases) {
    const RangeRule r = rangeRule(g.races, 1, c.n);
    EXPECT_EQ(r.prompt, c.prompt) << c.n;
    EXPECT_EQ(r.lowest, c.lowest) << c.n;
    EXPECT_EQ(r.highest, c.highest) << c.n;
  }
}

TEST(RangeAnswer, RoundedToTwoDecimalsAndCheckedAgainstTheLimits) {
  const Game g = statsGame();  // gravity 0.5 .. 2.5, temperature -40 .. 60, radiation 10 .. 70
  using K = RangeOutcome::Kind;
  struct Case {
    int n;
    const char* answer;
    K kind;
    double value;
  };
  // Rounding comes before the limit check, which decides the cases near the edge: 8.004 becomes 8
  // and is accepted, 100.01 stays 100.01 and is refused, and 3.005 becomes 3, still over 2.5. An
  // empty or blank answer means no change and is kept apart from text that is no number.
  const Case cases[] = {
      {8, "3.005", K::Refused, 3},  // above the current maximum gravity
      {8, "1.234", K::Accepted, 1.23},
      {8, "2.5", K::Accepted, 2.5},  // the limits themselves are allowed
      {8, "0.12", K::Accepted, 0.12},
      {8, "0.11", K::Refused, 0.11},
      {8, "", K::Unchanged, 0},
      {9, "8.004", K::Accepted, 8},  // rounds into the limit
      {9, "0.49", K::Refused, 0.49},
      {10, "-200", K::Accepted, -200},
      {10, "-201", K::Refused, -201},
      {11, "200", K::Accepted, 200},
      {11, " 45 ", K::Accepted, 45},  // blanks around the number do not count
      {11, "+1.5e+1", K::Accepted, 15},
      {13, "100.004", K::Accepted, 100},
      {13, "100.01", K::Refused, 100.01},
      {13, "1e999", K::Refused, std::numeric_limits<double>::infinity()},  // beyond a double
      {8, "   ", K::Unchanged, 0},
      // Text that is no number is refused, wherever 0 lies: read as far as it goes it would
      // put a value in place that was never typed.
      {8, "abc", K::NotANumber, 0},
      {10, "abc", K::NotANumber, 0},
      {12, "abc", K::NotANumber, 0},
      {13, "abc", K::NotANumber, 0},
      {10, "45 C", K::NotANumber, 0},
      {9, "1,5", K::NotANumber, 0},  // a decimal comma would have given 1
      {9, "1.5.2", K::NotANumber, 0},
      {11, "1 50", K::NotANumber, 0},
      {9, "-", K::NotANumber, 0},
      {9, "2e", K::NotANumber, 0},
  };
  for (const Case& c : cases) {
    // Judging stores nothing, so each case meets the same limits whatever the earlier ones
    // answered.
    const RangeOutcome o = judgeRangeAnswer(rangeRule(g.races, 1, c.n), c.answer);
    EXPECT_EQ(o.kind, c.kind) << c.n << " " << c.answer;
    // The other two outcomes carry no value to compare; the 0 in their rows only fills the field.
    if (o.kind == K::Accepted || o.kind == K::Refused) {
      EXPECT_DOUBLE_EQ(o.value, c.value) << c.n << " " << c.answer;
    }
  }
}

TEST(EditRange, AcceptedValueIsStoredAndShown) {
  Game g = statsGame();
  toolkit::ScriptedPrompter p;
  p.answerInput("1.234");
  // The label's text is trimmed before it is offered as the default answer. The rounded value is
  // both returned as text for the label and written to the table, so the two agree on 1.23.
  EXPECT_EQ(editRange(g.races, 1, 8, "  0.5 ", p), "1.23");
  ASSERT_EQ(p.asked().size(), 1u);
  EXPECT_EQ(p.asked()[0].kind, toolkit::ScriptedPrompter::Asked::Kind::Input);
  EXPECT_EQ(p.asked()[0].title, "Enter New Value");
  EXPECT_EQ(p.asked()[0].defaultAnswer, "0.5");
  EXPECT_EQ(g.races.at(Attr::MinGrav, 1).kind(), Cell::Kind::Double);
  EXPECT_DOUBLE_EQ(g.races.num(Attr::MinGrav, 1), 1.23);
}

TEST(EditRange, RefusalsAndCancelChangeNothing) {
  Game g = statsGame();
  // A full copy, compared once at the end, so a change made by any of the four attempts to any
  // cell would show.
  const model::RaceTable before = g.races;
  toolkit::ScriptedPrompter p;
  p.answerInput("3.005");
  EXPECT_EQ(editRange(g.races, 1, 8, "0.5", p), std::nullopt);
  // The input question comes first and the refusal message second, so a refused answer leaves two
  // entries.
  ASSERT_EQ(p.asked().size(), 2u);
  EXPECT_EQ(p.asked()[1].kind, toolkit::ScriptedPrompter::Asked::Kind::Message);
  EXPECT_EQ(p.asked()[1].text, "New Value either exceeds minimum or maximum allowed");

  // Clears the recorded questions, so that the counts below cover one attempt each.
  p.forget();
  p.answerInput("abc");
  EXPECT_EQ(editRange(g.races, 1, 10, "-40", p), std::nullopt);
  ASSERT_EQ(p.asked().size(), 2u);
  EXPECT_EQ(p.asked()[1].kind, toolkit::ScriptedPrompter::Asked::Kind::Message);
  EXPECT_EQ(p.asked()[1].text, "New Value \"abc\" is not a number");

  p.forget();
  p.answerInput("");  // a cancelled box
  EXPECT_EQ(editRange(g.races, 1, 10, "-40", p), std::nullopt);
  EXPECT_EQ(p.asked().size(), 1u);

  p.forget();
  // No answer is queued here: a label that reads Immune ends the edit with a message before any
  // input is asked for.
  EXPECT_EQ(editRange(g.races, 1, 11, "Immune", p), std::nullopt);
  ASSERT_EQ(p.asked().size(), 1u);
  EXPECT_EQ(p.asked()[0].kind, toolkit::ScriptedPrompter::Asked::Kind::Message);
  EXPECT_EQ(p.asked()[0].text, "This race is Immune to this hab type");

  EXPECT_EQ(g.races, before);
}

// A race whose planets have the given environments, with one planet of the race's number
// but no owner text and one of another race, both to be left out.
struct Env {
  double grav, temp, rad;
};
Game recalcGame(const std::vector<Env>& envs) {
  // Two rows more than the environments given, for the two planets that must be left out.
  MapFixture f(static_cast<int>(envs.size()) + 2);
  f.name(3, "Crows");
  f.name(4, "Doves");
  int row = 1;
  // Fills the next row, counted from 1. A null owner leaves the owner cell unset while the number
  // is still written, which makes the two disagree.
  auto planet = [&](const char* owner, int ownerNo, Env e) {
    if (owner) f.set(row, Col::Owner, Cell::fromText(owner));
    f.set(row, Col::OwnerNo, Cell::fromInt16(static_cast<int16_t>(ownerNo)));
    f.set(row, Col::Grav, Cell::fromDouble(e.grav));
    f.set(row, Col::Temp, Cell::fromDouble(e.temp));
    f.set(row, Col::Rad, Cell::fromDouble(e.rad));
    ++row;
  };
  for (const Env& e : envs) planet("Crows", 3, e);
  // The values of these two planets lie far out, so counting either one would stretch a range
  // visibly.
  planet(nullptr, 3, {0.2, -150, 1});
  planet("Doves", 4, {7.5, 150, 99});
  return f.game;
}

TEST(RecalcHabRanges, SpanOfThePlanetsWidenedInTheGivenOrder) {
  struct Case {
    const char* what;
    std::vector<Env> envs;
    std::array<double, 6> expected;  // MinGrav .. MaxRad
  };
  // Equal temperatures open to a width of 80 (20 to 100) and equal radiations to 20 (10 to 30),
  // cut off at the scale's top, as 150 to 200 shows. Gravities 1.0 and 1.2 are close enough to
  // raise the top by 0.5 to 1.7; 0.05 and 0.5 are not, so only the bottom is lifted to 0.12. With
  // no planets the limits stay reversed, the lows at the scale's top and the highs at its bottom,
  // and gravity's 0.12 still gains 0.5.
  const Case cases[] = {
      {"equal gravities and temperatures", {{0.8, 20, 30}, {0.8, 20, 60}}, {0.8, 1.4, 20, 100, 30, 60}},
      {"gravities close together", {{1.0, -50, 10}, {1.2, 50, 10}}, {1.0, 1.7, -50, 50, 10, 30}},
      {"the tops of the scales", {{7.9, 150, 90}}, {7.9, 8, 150, 200, 90, 100}},
      {"equal high gravities", {{6, 0, 0}}, {6, 8, 0, 80, 0, 20}},
      {"gravity below the scale", {{0.05, 0, 0}, {0.5, 10, 5}}, {0.12, 0.5, 0, 10, 0, 5}},
      {"no planets of the race", {}, {8, 0.62, 200, -200, 100, 0}},
  };
  for (const Case& c : cases) {
    Game g = recalcGame(c.envs);
    // Kept to show that the recalculation reads the planets without altering them.
    const model::PlanetTable planets = g.planets;
    recalcHabRanges(g, 3);
    const std::array<Attr, 6> attrs = {Attr::MinGrav, Attr::MaxGrav, Attr::MinTemp,
                                       Attr::MaxTemp, Attr::MinRad,  Attr::MaxRad};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(g.races.num(attrs[i], 3), c.expected[i]) << c.what << " " << i;
    // The comparison above tolerates a tiny binary remainder from the additions; the text has to
    // match as well.
    EXPECT_EQ(g.races.at(Attr::MaxGrav, 3).textValue(), model::numberText(c.expected[1])) << c.what;
    EXPECT_TRUE(g.races.at(Attr::MinGrav, 4).isEmpty()) << "another race is left alone";
    EXPECT_EQ(g.planets, planets);
  }
}

TEST(RecalcHabRanges, LeavesImmunitiesToTheDialog) {
  Game g = recalcGame({{1, 0, 50}});
  g.races.at(Attr::TempImmune, 3) = Cell::fromInt16(1);
  recalcHabRanges(g, 3);
  EXPECT_EQ(g.races.num(Attr::TempImmune, 3), 1);
}

TEST(SaveRaceInformation, WritesTheFileAndSaysSo) {
  TempDir dir;
  Game g = statsGame();
  // Also sets raceDataPath, which the save writes to, so it has to come before the save.
  g.setMapPath(dir.file("GAME.MAP"));
  const SaveOutcome o = saveRaceInformation(g);
  EXPECT_TRUE(o.saved);
  EXPECT_EQ(o.message, "Information Saved");
  EXPECT_EQ(testing::readAll(g.raceDataPath), model::raceDataFileText(g.races));
}

TEST(SaveRaceInformation, AFailedWriteIsToldNotHidden) {
  TempDir dir;
  Game g = statsGame();
  // The folder does not exist, so the file cannot be created.
  g.setMapPath(dir.file("missing/GAME.MAP"));
  const SaveOutcome o = saveRaceInformation(g);
  EXPECT_FALSE(o.saved);
  // Position 0 means the message starts with this sentence; what follows is left open, except that
  // it must name the file.
  EXPECT_EQ(o.message.rfind("The race information could not be saved.\n", 0), 0u) << o.message;
  EXPECT_NE(o.message.find("GAME.CVD"), std::string::npos) << o.message;
  EXPECT_FALSE(std::filesystem::exists(g.raceDataPath));
}

}  // namespace
}  // namespace corvane::views

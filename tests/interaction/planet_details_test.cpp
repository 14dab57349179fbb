#include "interaction/planet_details.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "analysis/habitability.h"
#include "model/report_file.h"
#include "support/demo_game.h"
#include "support/fixtures.h"
#include "support/map_fixture.h"

namespace corvane::interaction {
using model::Attr;
using model::Cell;
using model::Col;
namespace {

using corvane::testing::MapFixture;

Cell T(const std::string& s) { return Cell::fromText(s); }
Cell D(double v) { return Cell::fromDouble(v); }
Cell I(int16_t v) { return Cell::fromInt16(v); }

const std::string kDegC =
    "\xB0"
    "C";

TEST(PlanetDetails, UnexploredPlanet) {
  MapFixture f(1);
  f.name(1, "Humanoids");
  f.set(1, Col::StarsScore, I(0));
  const PlanetDetails d = showPlanetDetails(f.game, 1);
  EXPECT_EQ(d.PlanetName, "P1");
  EXPECT_EQ(d.StarsScore, "0");
  EXPECT_EQ(d.ReportAge, "Unexplored");
  EXPECT_EQ(d.ReportAge2, "");
  EXPECT_EQ(d.HabValue, "?%");
  EXPECT_EQ(d.Owner, "None");
  EXPECT_EQ(d.Owner2, "None");
  EXPECT_EQ(d.DataProv, "No Information");
  EXPECT_EQ(d.Starbase, "");
  EXPECT_EQ(d.Population, "");
  EXPECT_EQ(d.SOI, "0 l.y.");
  EXPECT_EQ(d.IronMCT, " ");
  EXPECT_EQ(d.GermMR, " ");
  EXPECT_EQ(d.BoraS, " ");
  EXPECT_EQ(d.Grav1, "0g");
  EXPECT_EQ(d.Temp2, "0" + kDegC);
  EXPECT_EQ(d.Rad1, "0mR");
  ASSERT_TRUE(d.RHab.has_value());
  EXPECT_EQ((*d.RHab)[0], "?? %");  // named race, environment unknown
  EXPECT_EQ((*d.RHab)[1], "");      // no race 2
  ASSERT_TRUE(d.stargate.has_value());
  EXPECT_EQ(d.stargate->SGType, "None Detected");
  EXPECT_TRUE(d.stargate->SSGList.empty());
  EXPECT_TRUE(d.stargate->DSGList.empty());
}

TEST(PlanetDetails, ForeignAndOwnPlanets) {
  MapFixture f(2);
  f.name(2, "Zorg");
  // Seen only in player 2's report: no hab value of ours.
  f.set(1, Col::PlanetName, T(" Kappa "));
  f.set(1, Col::Owner, T("Zorg"));
  f.set(1, Col::Starbase, T("Fort"));
  f.set(1, Col::AgeText, T("   3 years old"));
  f.set(1, Col::Population, T("Unknown"));
  f.set(1, Col::SourcePlayer, I(2));
  f.set(1, Col::SOI, D(37.9));
  f.set(1, Col::Defenses, T("45%"));
  f.set(1, Col::StarsScore, I(12));
  // Our own, reported this year, with an empty owner text.
  f.set(2, Col::Owner, T(""));
  f.set(2, Col::Starbase, T("None"));
  f.set(2, Col::AgeText, T("Current"));
  f.set(2, Col::Hab, D(45.5));
  f.set(2, Col::SourcePlayer, I(5));  // a player with no name
  f.set(2, Col::SOI, T("45.5"));
  f.set(2, Col::Mines, T("120"));
  f.set(2, Col::Factories, T("80"));
  f.set(2, Col::Resources, T("311"));

  const PlanetDetails a = showPlanetDetails(f.game, 1);
  EXPECT_EQ(a.PlanetName, " Kappa ");
  EXPECT_EQ(a.Owner, "Zorg");
  EXPECT_EQ(a.Owner2, "Zorg");
  EXPECT_EQ(a.Starbase, "Fort");
  EXPECT_EQ(a.ReportAge, "3 years old");
  EXPECT_EQ(a.ReportAge2, "3 years old");
  EXPECT_EQ(a.HabValue, "%");
  EXPECT_EQ(a.Population, "Unknown");
  EXPECT_EQ(a.DataProv, "Zorg");
  EXPECT_EQ(a.SOI, "37 l.y.");
  EXPECT_EQ(a.Defence, "45%");
  EXPECT_EQ(a.StarsScore, "12");

  const PlanetDetails b = showPlanetDetails(f.game, 2);
  EXPECT_EQ(b.Owner, "None");
  EXPECT_EQ(b.Owner2, "None");
  EXPECT_EQ(b.Starbase, "None");
  EXPECT_EQ(b.ReportAge, "Current");
  EXPECT_EQ(b.HabValue, "45.5%");
  EXPECT_EQ(b.DataProv, "");
  EXPECT_EQ(b.SOI, "45 l.y.");
  EXPECT_EQ(b.Mines, "120");
  EXPECT_EQ(b.Factories, "80");
  EXPECT_EQ(b.Resources, "311");
}

TEST(PlanetDetails, MiningRatesAndRemoteMining) {
  struct Case {
    const char *iron, *bora, *germ;
    const char *ironText, *boraText, *germText;
  };
  const Case cases[] = {
      {"Remote", "Remote", "Remote", "Remote ", "Remote ", "Remote "},
      {"Remote", "7", "", "Remote ", "Remote ", "Remote "},  // the iron column decides
      {"12", "Remote", "3", "12 ", "Remote ", "3 "},
      {"remote", "1", "2", "remote ", "1 ", "2 "},  // case-sensitive
  };
  for (const Case& c : cases) {
    MapFixture f(1);
    f.set(1, Col::IronMR, T(c.iron));
    f.set(1, Col::BoraMR, T(c.bora));
    f.set(1, Col::GermMR, T(c.germ));
    const PlanetDetails d = showPlanetDetails(f.game, 1);
    EXPECT_EQ(d.IronMR, c.ironText) << c.iron;
    EXPECT_EQ(d.BoraMR, c.boraText) << c.iron;
    EXPECT_EQ(d.GermMR, c.germText) << c.iron;
  }
}

TEST(PlanetDetails, MineralTextsKeepTheCellTextWithATrailingBlank) {
  MapFixture f(1);
  f.set(1, Col::IronMC, T("150"));
  f.set(1, Col::BoraMC, D(2.5));
  f.set(1, Col::StoredGerm, T("1 234"));
  const PlanetDetails d = showPlanetDetails(f.game, 1);
  EXPECT_EQ(d.IronMCT, "150 ");
  EXPECT_EQ(d.BoraMCT, "2.5 ");
  EXPECT_EQ(d.GermMCT, " ");
  EXPECT_EQ(d.GermS, "1 234 ");
}

// Sectors as the chart draws them from shares n1..n3: iron from 1 degree, then on.
std::vector<PieSector> sectors(double n1, double n2, double n3) {
  const double t = n1 + n2 + n3;
  const double a[3] = {n1 / t * 360, n2 / t * 360, n3 / t * 360};
  const double deg[4] = {1, a[0], a[0] + a[1], a[0] + a[1] + a[2]};
  std::vector<PieSector> s;
  for (int k = 0; k < 3; ++k) {
    s.push_back({deg[k], deg[k + 1], deg[k] * 3.1415927 / 180, deg[k + 1] * 3.1415927 / 180});
  }
  return s;
}

TEST(MineralCharts, Concentrations) {
  struct Case {
    Cell iron, bora, germ;
    std::vector<PieSector> pie;
    std::array<double, 3> bars;
  };
  const Case cases[] = {
      {Cell(), Cell(), Cell(), {}, {0, 0, 0}},
      {T("0"), T("Unknown"), T("0"), {}, {0, 0, 0}},
      // The sum is above 0, but the rounded total is 0: nothing to share.
      {D(0.5), D(0.4), D(0.5), {}, {0, 0, 0}},
      // 150 % caps its bar at 1600 twips; the shares use the full 150.
      {T("150"), T("50"), T("0"), sectors(150, 50, 0), {1600, 800, 0}},
      {T("100"), T("99.5"), T("101"), sectors(100, 100, 101), {1600, 1600, 1600}},
      // Halves to even: 2.5 and 1.5 both count as 2.
      {D(2.5), D(1.5), D(0), sectors(2, 2, 0), {32, 32, 0}},
      {T("1"), T("200"), T("159"), sectors(1, 200, 159), {16, 1600, 1600}},
  };
  for (const Case& c : cases) {
    MapFixture f(1);
    f.set(1, Col::IronMC, c.iron);
    f.set(1, Col::BoraMC, c.bora);
    f.set(1, Col::GermMC, c.germ);
    const MineralChart chart = showPlanetDetails(f.game, 1).concentration;
    EXPECT_EQ(chart.pie, c.pie) << c.iron.textValue() << "," << c.bora.textValue();
    EXPECT_EQ(chart.bars, c.bars) << c.iron.textValue() << "," << c.bora.textValue();
  }
}

TEST(MineralCharts, ConcentrationPieAngles) {
  MapFixture f(1);
  f.set(1, Col::IronMC, T("150"));
  f.set(1, Col::BoraMC, T("50"));
  f.set(1, Col::GermMC, T("0"));
  const MineralChart chart = concentrationChart(f.game.planets, 1);
  ASSERT_EQ(chart.pie.size(), 3u);
  EXPECT_DOUBLE_EQ(chart.pie[0].startDegrees, 1);  // not 0
  EXPECT_DOUBLE_EQ(chart.pie[0].endDegrees, 270);
  EXPECT_DOUBLE_EQ(chart.pie[1].startDegrees, 270);
  EXPECT_DOUBLE_EQ(chart.pie[1].endDegrees, 360);
  EXPECT_DOUBLE_EQ(chart.pie[1].endRadians, 2 * 3.1415927);
  EXPECT_TRUE(chart.pie[0].coversArea());
  EXPECT_FALSE(chart.pie[2].coversArea());  // a zero share
  // An iron share under one degree ends before its start: nothing to draw.
  f.set(1, Col::IronMC, T("0.6"));
  f.set(1, Col::BoraMC, T("500"));
  EXPECT_FALSE(concentrationChart(f.game.planets, 1).pie[0].coversArea());
}

TEST(MineralCharts, StoredMinerals) {
  struct Case {
    Cell iron, bora, germ;
    std::vector<PieSector> pie;
    std::array<double, 3> bars;
  };
  const Case cases[] = {
      // Nothing stored: an empty pie and bars of 0.16 twips.
      {T("0"), T("0"), T("0"), {}, {0.16, 0.16, 0.16}},
      {Cell(), Cell(), Cell(), {}, {0.16, 0.16, 0.16}},
      // One kiloton more of each; above 10000 kT the bar stops at 1600 twips.
      {T("20000"), T("99"), T("0"), sectors(20001, 100, 1), {1600, 0.16 * 100, 0.16}},
      {T("9999"), T("10000"), T("10001"), sectors(10000, 10001, 10002), {1600, 1600, 1600}},
      // 0.5 + 1 = 1.5 goes to 2, 1.5 + 1 = 2.5 goes to 2.
      {D(0.5), D(1.5), D(0), sectors(2, 2, 1), {0.16 * 2, 0.16 * 2, 0.16}},
  };
  for (const Case& c : cases) {
    MapFixture f(1);
    f.set(1, Col::StoredIron, c.iron);
    f.set(1, Col::StoredBora, c.bora);
    f.set(1, Col::StoredGerm, c.germ);
    const MineralChart chart = showPlanetDetails(f.game, 1).stored;
    EXPECT_EQ(chart.pie, c.pie) << c.iron.textValue() << "," << c.bora.textValue();
    EXPECT_EQ(chart.bars, c.bars) << c.iron.textValue() << "," << c.bora.textValue();
  }
}

TEST(MineralCharts, BarsStandOnTheBaseline) {
  EXPECT_DOUBLE_EQ(barTop(1600), 800);
  EXPECT_DOUBLE_EQ(barTop(0.16), 2399.84);
}

TEST(ChartType, CaptionToggles) {
  EXPECT_EQ(nextChartCaption("View as Bar Chart"), "View as Pie Chart");
  EXPECT_EQ(nextChartCaption("View as Pie Chart"), "View as Bar Chart");
  EXPECT_EQ(nextChartCaption(""), "View as Bar Chart");
}

TEST(PlanetDetails, HabitabilityPerRaceAndEnvironment) {
  MapFixture f(2);
  // Race 1 is immune to everything; race 3 lives at 0.5..2 g, -40..40 C, 20..80 mR.
  f.name(1, "Immunes");
  for (Attr a : {Attr::GravImmune, Attr::TempImmune, Attr::RadImmune}) f.setRace(1, a, I(1));
  f.name(3, "Middlers");
  f.setRace(3, Attr::MinGrav, D(0.5));
  f.setRace(3, Attr::MaxGrav, D(2));
  f.setRace(3, Attr::MinTemp, D(-40));
  f.setRace(3, Attr::MaxTemp, D(40));
  f.setRace(3, Attr::MinRad, D(20));
  f.setRace(3, Attr::MaxRad, D(80));
  for (int r : {1, 2}) {
    f.set(r, Col::Grav, T("1.00g"));
    f.set(r, Col::Temp, T("0"));
    f.set(r, Col::OrigGrav, T("1.25g"));
    f.set(r, Col::OrigTemp, T("-120"));
  }
  f.set(1, Col::Rad, T("50"));  // the centre of race 3's ranges
  f.set(1, Col::OrigRad, T("45.5"));
  f.set(2, Col::Rad, T("97"));  // 17 mR above race 3's range: capped at 15 points

  const PlanetDetails a = showPlanetDetails(f.game, 1);
  ASSERT_TRUE(a.RHab.has_value());
  const std::array<std::string, 16> expectA{"100%", "", "100%", "", "", "", "", "",
                                            "",     "", "",     "", "", "", "", ""};
  EXPECT_EQ(*a.RHab, expectA);
  EXPECT_EQ(a.Grav1, "1g");
  EXPECT_EQ(a.Temp1, "0" + kDegC);
  EXPECT_EQ(a.Rad1, "50mR");
  EXPECT_EQ(a.Grav2, "1.25g");
  EXPECT_EQ(a.Temp2, "-120" + kDegC);
  EXPECT_EQ(a.Rad2, "45.5mR");

  const PlanetDetails b = showPlanetDetails(f.game, 2);
  EXPECT_EQ((*b.RHab)[0], "100%");
  EXPECT_EQ((*b.RHab)[2], "-15%");
  EXPECT_EQ(b.Rad1, "97mR");
}

TEST(PlanetDetails, BasicDataLeavesRacesAndStargateAlone) {
  MapFixture f(2);
  f.game.loadMode = {model::DataMode::Basic, true};
  f.name(1, "Humanoids");
  f.set(1, Col::Rad, T("50"));
  f.set(1, Col::Grav, T("1.00g"));
  f.set(1, Col::GateRange, D(100));
  f.set(2, Col::GateRange, D(100));
  const PlanetDetails d = showPlanetDetails(f.game, 1);
  for (const std::string* s : {&d.Grav1, &d.Temp1, &d.Rad1, &d.Grav2, &d.Temp2, &d.Rad2}) {
    EXPECT_EQ(*s, "Unavailable");
  }
  EXPECT_FALSE(d.RHab.has_value());
  EXPECT_FALSE(d.stargate.has_value());
  // The rest of the panel is filled as usual.
  EXPECT_EQ(d.PlanetName, "P1");
  EXPECT_EQ(d.ReportAge, "Unexplored");
}

TEST(StargatePage, RangeHundredSafeAndDangerLists) {
  MapFixture f(10);
  f.set(1, Col::GateRange, D(100));
  f.set(1, Col::GateMass, D(300));
  f.place(1, 200, 200);
  struct Other {
    int x, y;
    Cell gate;
  };
  const Other others[] = {
      {300, 200, D(50)},         // 2: 100 ly, safe whatever its own range
      {200, 99, D(10)},          // 3: 101 ly, danger
      {700, 200, D(1)},          // 4: 500 ly, danger
      {200, 701, D(500)},        // 5: 501 ly, neither
      {230, 240, Cell()},        // 6: no gate
      {260, 280, D(0)},          // 7: no gate
      {130, 129, D(0.5)},        // 8: sqrt(4900 + 5041) = 99.7, rounds to 100: safe
      {200, 200, T("Unknown")},  // 9: a gate range that reads as 0
      {150, 200, D(10000)},      // 10: 50 ly, safe
  };
  for (int k = 0; k < 9; ++k) {
    f.place(k + 2, others[k].x, others[k].y);
    f.set(k + 2, Col::GateRange, others[k].gate);
  }
  const StargatePage page = *showPlanetDetails(f.game, 1).stargate;
  EXPECT_EQ(page.SGType, "300 Kt / 100 l.y.");
  EXPECT_EQ(page.SSGList, (std::vector<std::string>{"P2  (100 l.y.)", "P8  (100 l.y.)", "P10  (50 l.y.)"}));
  EXPECT_EQ(page.DSGList, (std::vector<std::string>{"P3  (101 l.y.)", "P4  (500 l.y.)"}));

  // From planet 2 (range 50) planet 1 is 100 ly away: danger, not safe.
  const StargatePage from2 = *showPlanetDetails(f.game, 2).stargate;
  EXPECT_EQ(from2.SGType, " Kt / 50 l.y.");
  EXPECT_TRUE(std::find(from2.DSGList.begin(), from2.DSGList.end(), "P1  (100 l.y.)") != from2.DSGList.end());
}

TEST(StargatePage, TypeTexts) {
  struct Case {
    Cell range, mass;
    std::string type;
  };
  const Case cases[] = {
      {D(10000), D(10000), "Inf Kt / Inf l.y."},   {D(100.4), T(" 300 "), "300 Kt / 100.4 l.y."},
      {T(" 250 "), I(10000), "Inf Kt / 250 l.y."}, {D(0.4), D(300), "None Detected"},  // rounds to 0: no gate
      {D(0.5), D(300), "None Detected"},                                               // 0.5 goes to the even 0
      {Cell(), Cell(), "None Detected"},
  };
  for (const Case& c : cases) {
    MapFixture f(1);
    f.set(1, Col::GateRange, c.range);
    f.set(1, Col::GateMass, c.mass);
    EXPECT_EQ(stargatePage(f.game.planets, 1, 1).SGType, c.type) << c.range.textValue();
  }
}

TEST(StargatePage, UnlimitedGateReachesEveryGateSafely) {
  MapFixture f(4, 5000);
  f.set(1, Col::GateRange, D(10000));
  f.set(1, Col::GateMass, D(10000));
  f.place(2, 3999, 3999);
  f.set(2, Col::GateRange, D(5));
  f.place(3, 10, 10);
  f.place(4, 0, 4000);
  f.set(4, Col::GateRange, D(100));
  const StargatePage page = *showPlanetDetails(f.game, 1).stargate;
  EXPECT_EQ(page.SGType, "Inf Kt / Inf l.y.");
  EXPECT_EQ(page.SSGList, (std::vector<std::string>{"P2  (5655 l.y.)", "P4  (4000 l.y.)"}));
  EXPECT_TRUE(page.DSGList.empty());
}

// On the demo the user's own race is known with its real ranges (its race data file), so
// the Value the user's report shows on page "Planet" is the game's hab of that race, the
// figure page "Hab" gives for it, on every planet the user's report covers.
TEST(PlanetDetails, DemoPlanetPageValueIsTheHabOfTheUsersRace) {
  const model::Game& game = corvane::testing::demoGame();
  const int me = game.myRace;
  ASSERT_EQ(game.races.name(me), "Humanoids");
  std::set<std::string> mine;
  for (const auto& line : model::readReportLines(corvane::testing::repoPath("examples/demo/demo.P1")).lines)
    mine.insert(model::cutReportLine(line).front());
  int covered = 0;
  int seenFresherByOthers = 0;
  for (int row = 1; row <= game.planets.rowCount(); ++row) {
    const bool reported = !game.planets.at(row, Col::AgeText).isEmpty();
    if (!mine.count(game.planets.at(row, Col::PlanetName).textValue()) || !reported) {
      // Only the user's own report fills the reported Value; a planet forgotten as lost
      // after the load has none either.
      EXPECT_TRUE(game.planets.at(row, Col::Hab).isEmpty()) << row;
      continue;
    }
    ++covered;
    // The environment shown is the freshest report's; where another race saw the planet
    // after the user did, terraforming since may have changed it from what the user's Value
    // was worked out for.
    if (game.planets.num(row, Col::SourcePlayer) != me) {
      ++seenFresherByOthers;
      continue;
    }
    const int hab = analysis::calcHabValue(game.races, game.planets, me, row, model::HabRule::Game);
    EXPECT_NE(hab, -100) << row;  // the report shows the environment
    EXPECT_EQ(showPlanetDetails(game, row).HabValue, std::to_string(hab) + "%") << row;
  }
  // All but the planets other races lost since somebody saw them theirs.
  EXPECT_GT(covered, static_cast<int>(mine.size()) - 5);
  EXPECT_GT(covered - seenFresherByOthers, covered / 2);
}

}  // namespace
}  // namespace corvane::interaction

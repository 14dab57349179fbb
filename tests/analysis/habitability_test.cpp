#include "analysis/habitability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/numbers.h"
#include "support/fixtures.h"

namespace corvane::analysis {
using model::Attr;
using model::Cell;
using model::HabRule;
namespace {

TEST(GravityClick, WorkedValuesOfTheScale) {
  struct Case {
    double g;
    int click;
  };
  for (Case c : {Case{0.12, -1},
                 {0.2, 12},
                 {0.25, 17},
                 {0.5, 25},
                 {1.0, 50},
                 {1.5, 62},
                 {2.0, 75},
                 {4.0, 83},
                 {8.0, 100},
                 {1.64, 66},
                 {1.08, 52},
                 {2.72, 78}})
    EXPECT_EQ(gravityClick(c.g), c.click) << c.g << " g";
}

TEST(GravityClick, PiecesMeetWithoutJumps) {
  EXPECT_EQ(gravityClick(0.49999), 25);
  EXPECT_EQ(gravityClick(0.999), 50);
  EXPECT_EQ(gravityClick(1.999), 75);
}

TEST(GravityClick, NoGravityCountsAsTheLowestGravity) {
  for (double g : {0.0, -0.0, -0.5, -100.0}) EXPECT_EQ(gravityClick(g), -1) << g;
  // Absurd gravities stay on a whole number instead of overflowing.
  EXPECT_LT(gravityClick(1e-320), -1000000);
  EXPECT_GT(gravityClick(1e300), 1000000);
}

// A race's ranges as the race table holds them: gravity in g, temperature in degrees,
// radiation in mR; an immune flag of 1 means immune.
struct Ranges {
  double minGrav = 0.5, maxGrav = 2.0;   // clicks 25 .. 75, centre 50 (1.00 g)
  double minTemp = -100, maxTemp = 100;  // centre 0
  double minRad = 20, maxRad = 80;       // centre 50
  int gravImmune = 0, tempImmune = 0, radImmune = 0;
};

// A planet's environment as the report texts give it; nullptr leaves the cell Empty.
struct Env {
  const char* grav;
  const char* temp;
  const char* rad;
};

int habOf(const Ranges& r, Env e, HabRule rule = HabRule::Classic) {
  model::RaceTable races;
  const int race = 3;
  races.at(Attr::RaceName, race) = Cell::fromText("Hobbits");
  races.at(Attr::MinGrav, race) = Cell::fromDouble(r.minGrav);
  races.at(Attr::MaxGrav, race) = Cell::fromDouble(r.maxGrav);
  races.at(Attr::MinTemp, race) = Cell::fromDouble(r.minTemp);
  races.at(Attr::MaxTemp, race) = Cell::fromDouble(r.maxTemp);
  races.at(Attr::MinRad, race) = Cell::fromDouble(r.minRad);
  races.at(Attr::MaxRad, race) = Cell::fromDouble(r.maxRad);
  races.at(Attr::GravImmune, race) = Cell::fromInt16(static_cast<int16_t>(r.gravImmune));
  races.at(Attr::TempImmune, race) = Cell::fromInt16(static_cast<int16_t>(r.tempImmune));
  races.at(Attr::RadImmune, race) = Cell::fromInt16(static_cast<int16_t>(r.radImmune));
  model::PlanetTable planets(2);
  const int planet = 2;
  if (e.grav) planets.at(planet, model::Col::Grav) = Cell::fromText(e.grav);
  if (e.temp) planets.at(planet, model::Col::Temp) = Cell::fromText(e.temp);
  if (e.rad) planets.at(planet, model::Col::Rad) = Cell::fromText(e.rad);
  return calcHabValue(races, planets, race, planet, rule);
}

struct HabCase {
  const char* what;
  Ranges race;
  Env planet;
  int expected;
};

void expectAll(const std::vector<HabCase>& cases) {
  for (const HabCase& c : cases)
    EXPECT_EQ(habOf(c.race, c.planet), c.expected)
        << c.what << " (" << (c.planet.grav ? c.planet.grav : "Empty") << ", "
        << (c.planet.temp ? c.planet.temp : "Empty") << ", " << (c.planet.rad ? c.planet.rad : "Empty") << ")";
}

const Ranges kStd;
Ranges immune(int g, int t, int r) {
  Ranges x;
  x.gravImmune = g;
  x.tempImmune = t;
  x.radImmune = r;
  return x;
}
Ranges withTemp(double lo, double hi) {
  Ranges x;
  x.minTemp = lo;
  x.maxTemp = hi;
  return x;
}
Ranges withGrav(double lo, double hi) {
  Ranges x;
  x.minGrav = lo;
  x.maxGrav = hi;
  return x;
}
Ranges withRad(double lo, double hi) {
  Ranges x;
  x.minRad = lo;
  x.maxRad = hi;
  return x;
}

TEST(CalcHabValue, UnknownAndNegativeRadiation) {
  expectAll({
      {"no radiation is an unknown environment", kStd, {"1.00g", "0", "0"}, -100},
      {"unknown also for a race immune to radiation", immune(0, 0, 1), {"1.00g", "0", "0"}, -100},
      {"unknown whatever else the planet has", kStd, {"9.00g", "500", ""}, -100},
      {"empty radiation cell", kStd, {"1.00g", "0", nullptr}, -100},
      {"negative radiation counts no penalty", kStd, {"9.00g", "300", "-5"}, 0},
      {"immunity flag other than 1 is no immunity", immune(2, 0, 0), {"6.10g", "0", "50"}, -15},
  });
}

TEST(CalcHabValue, IdealPlanets) {
  expectAll({
      {"centre of all three ranges", kStd, {"1.00g", "0", "50"}, 100},
      {"immune to all three", immune(1, 1, 1), {"7.50g", "190", "99"}, 100},
      {"immune to gravity with an empty gravity cell", immune(1, 0, 0), {nullptr, "0", "50"}, 100},
      {"an empty gravity cell is the lowest gravity", kStd, {nullptr, "0", "50"}, -15},
  });
}

TEST(CalcHabValue, PenaltyPoints) {
  expectAll({
      {"3 clicks above the gravity range", kStd, {"2.72g", "0", "50"}, -3},
      {"17 clicks above is capped at 15", kStd, {"6.10g", "0", "50"}, -15},
      {"penalties add over the axes", kStd, {"2.72g", "108", "84"}, -(3 + 2 + 4)},
      {"three capped axes give 45", kStd, {"6.10g", "170", "100"}, -45},
      {"4 degrees below is one temperature click", kStd, {"1.00g", "-104", "50"}, -1},
      {"0.6 mR above rounds to one point", kStd, {"1.00g", "0", "80.6"}, -1},
      {"1.5 mR below rounds to the even 2", kStd, {"1.00g", "0", "18.5"}, -2},
  });
}

TEST(CalcHabValue, JustOutsideWithoutPointsKeepsAValue) {
  expectAll({
      // ft = -0.03: v = 82, then round(0.47 * 82) = 39.
      {"temperature 3 degrees above the range", kStd, {"1.00g", "103", "50"}, 39},
      {"radiation 0.5 mR above the range", kStd, {"1.00g", "0", "80.5"}, 40},
      {"radiation 0.5 mR below the range", kStd, {"1.00g", "0", "19.5"}, 40},
      {"at a range end the factor is 0", kStd, {"1.00g", "100", "50"}, 41},
  });
}

TEST(CalcHabValue, FactorsAndReductions) {
  expectAll({
      // fg = (52 - 50) / (58 - 50) = 0.25: round(sqrt(2.0625)/sqrt(3)*100) = 83, round(0.75*83) = 62.
      {"gravity factor 0.25", withGrav(1.00, 1.64), {"1.08g", "0", "50"}, 62},
      {"temperature factor 0.25", kStd, {"1.00g", "-75", "50"}, 62},
      // ft = 0.46, fr = 0: v = 64, round(0.96 * 64) = 61, round(0.5 * 61) = 30 (half to
      // even); one rounding at the end, or the other order, would give 31.
      {"reductions one after the other on the rounded value", kStd, {"1.00g", "-54", "20"}, 30},
      // Centre floor(-1.5) = -2, so -1 lies in the high half with factor 0.5 and no reduction.
      {"the centre is floored, not truncated", withTemp(-3, 0), {"1.00g", "-1", "50"}, 87},
      // A race owning no planets keeps inverted ranges; they give factors above 1.
      {"inverted ranges are evaluated as they are", Ranges{8, 0.62, 200, -200, 100, 0}, {"1.00g", "0", "50"}, 120},
  });
}

// Ranges whose centre falls on one of the ends: inside the ends the axis is ideal, outside
// the points beyond the end count as usual by the half the value falls in, and a value
// outside but without points is as good as at an end.
TEST(CalcHabValue, CentreOnAnEnd) {
  expectAll({
      {"equal gravity ends, planet on them", withGrav(1.0, 1.0), {"1.00g", "0", "50"}, 100},
      {"equal gravity ends, 2 clicks above", withGrav(1.0, 1.0), {"1.08g", "0", "50"}, -2},
      {"equal gravity ends, 2 clicks below", withGrav(1.0, 1.0), {"0.92g", "0", "50"}, -2},
      {"gravity one click wide, on the high end", withGrav(1.00, 1.04), {"1.04g", "0", "50"}, 100},
      {"gravity one click wide, on the low end", withGrav(1.00, 1.04), {"1.00g", "0", "50"}, 100},
      {"gravity one click wide, one above", withGrav(1.00, 1.04), {"1.08g", "0", "50"}, -1},
      {"gravity one click wide, one below", withGrav(1.00, 1.04), {"0.96g", "0", "50"}, -1},
      {"temperature one degree wide, high end", withTemp(10, 11), {"1.00g", "11", "50"}, 100},
      {"temperature one degree wide, 1 above: factor 0", withTemp(10, 11), {"1.00g", "12", "50"}, 41},
      {"temperature one degree wide, 4 above", withTemp(10, 11), {"1.00g", "15", "50"}, -1},
      {"temperature one degree wide, 1 below: factor 0", withTemp(10, 11), {"1.00g", "9", "50"}, 41},
      {"temperature one degree wide, 4 below", withTemp(10, 11), {"1.00g", "6", "50"}, -1},
      {"inverted one degree wide, between the ends", withTemp(11, 10), {"1.00g", "10.5", "50"}, 100},
      {"inverted one degree wide, above: from the high end 10", withTemp(11, 10), {"1.00g", "14", "50"}, -1},
      {"inverted one degree wide, below: from the low end 11", withTemp(11, 10), {"1.00g", "7", "50"}, -1},
      {"radiation one mR wide, 0.4 above: factor 0", withRad(50, 51), {"1.00g", "0", "51.4"}, 41},
      {"radiation one mR wide, 1 above", withRad(50, 51), {"1.00g", "0", "52"}, -1},
      {"radiation one mR wide, 1 below", withRad(50, 51), {"1.00g", "0", "49"}, -1},
      {"equal radiation ends", withRad(50, 50), {"1.00g", "0", "50"}, 100},
  });
}

// Real planet environments with the value the game showed for one race. The formula is the
// program's own estimate of the game's; this guards against it drifting far from the game.
struct Sample {
  std::string name;
  double gameValue;
  std::string grav, temp, rad;
};

struct SampleFile {
  Ranges race;
  std::vector<Sample> samples;
};

// The first line names the race: "Grav Immune" or "Grav .22 to 4.4", likewise "Temp ..." and
// "Radiation ...". Homeworlds are left out.
SampleFile readSamples(const std::string& file) {
  const std::string text = testing::readAll(testing::repoPath("tests/data/planet-values/" + file));
  std::istringstream in(text);
  std::string line;
  SampleFile out;
  auto fields = [](const std::string& l) {
    std::vector<std::string> f;
    std::stringstream ss(l);
    std::string item;
    while (std::getline(ss, item, ',')) {
      if (!item.empty() && item.back() == '\r') item.pop_back();
      f.push_back(item);
    }
    return f;
  };
  std::getline(in, line);
  bool gravSeen = false, tempSeen = false, radSeen = false;
  for (const std::string& f : fields(line.substr(1))) {
    const std::string item(model::trimBlanks(f));
    auto range = [&](const std::string& prefix, double& lo, double& hi, int& immuneFlag, bool& seen) {
      if (item.rfind(prefix, 0) != 0) return;
      seen = true;
      const std::string rest = item.substr(prefix.size());
      if (rest == "Immune") {
        immuneFlag = 1;
        return;
      }
      const size_t to = rest.find(" to ");
      ASSERT_NE(to, std::string::npos) << item;
      lo = model::leadingNumber(rest.substr(0, to));
      hi = model::leadingNumber(rest.substr(to + 4));
    };
    range("Grav ", out.race.minGrav, out.race.maxGrav, out.race.gravImmune, gravSeen);
    range("Temp ", out.race.minTemp, out.race.maxTemp, out.race.tempImmune, tempSeen);
    range("Radiation ", out.race.minRad, out.race.maxRad, out.race.radImmune, radSeen);
  }
  EXPECT_TRUE(gravSeen && tempSeen && radSeen) << file << ": " << line;
  std::getline(in, line);  // column headings
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> f = fields(line);
    EXPECT_EQ(f.size(), 12u) << line;
    if (f.size() != 12) continue;
    if (f[4] == "1") continue;  // homeworld
    out.samples.push_back({f[1], model::leadingNumber(f[8]), f[9], f[10], f[11]});
  }
  return out;
}

TEST(CalcHabValue, StaysCloseToTheGameOnRealPlanets) {
  // Measured over both files (318 planets): 236 equal to the game, the rest 1 or 2 points
  // off (106 of the 107 uninhabitable ones exact); a larger difference means the formula has
  // changed, not that it came closer to the game.
  constexpr double kTolerance = 2;
  int total = 0, exact = 0;
  double maxDiff = 0;
  for (const char* file : {"tiny-001.csv", "medium-001.csv"}) {
    const SampleFile s = readSamples(file);
    ASSERT_FALSE(s.samples.empty()) << file;
    for (const Sample& p : s.samples) {
      const int ours = habOf(s.race, {p.grav.c_str(), p.temp.c_str(), p.rad.c_str()});
      const double diff = std::abs(ours - p.gameValue);
      EXPECT_LE(diff, kTolerance) << file << " " << p.name << ": ours " << ours << ", game " << p.gameValue << " ("
                                  << p.grav << ", " << p.temp << ", " << p.rad << ")";
      // Habitable and uninhabitable must never be confused.
      EXPECT_EQ(ours < 0, p.gameValue < 0) << file << " " << p.name;
      ++total;
      if (diff == 0) ++exact;
      maxDiff = std::max(maxDiff, diff);
    }
  }
  std::cout << "[ realism ] " << total << " planets, " << exact << " equal to the game, largest "
            << "difference " << maxDiff << "\n";
}

TEST(CalcHabValue, TheGamesRuleGivesTheGamesValueOnEveryRealPlanet) {
  int total = 0;
  for (const char* file : {"tiny-001.csv", "medium-001.csv"}) {
    const SampleFile s = readSamples(file);
    ASSERT_FALSE(s.samples.empty()) << file;
    for (const Sample& p : s.samples) {
      EXPECT_EQ(habOf(s.race, {p.grav.c_str(), p.temp.c_str(), p.rad.c_str()}, HabRule::Game), p.gameValue)
          << file << " " << p.name << " (" << p.grav << ", " << p.temp << ", " << p.rad << ")";
      ++total;
    }
  }
  EXPECT_EQ(total, 318);
}

// The game's clicks: the shown gravities' ends, values shown by two clicks, values between
// two shown ones; temperatures and radiations clamped to 0..100.
TEST(GameClicks, GravityTemperatureAndRadiation) {
  struct G {
    double g;
    int click;
  };
  for (const G c : {G{0.12, 0}, G{0.15, 6}, G{0.22, 15}, G{1.00, 50}, G{2.00, 75}, G{4.40, 85}, G{8.00, 100},
                    G{0.05, 0}, G{0, 0}, G{-3, 0}, G{9.5, 100}, G{0.125, 0}, G{0.1251, 2}, G{0.505, 25},
                    G{0.5051, 26}, G{2.12, 75}, G{2.13, 76}, G{7.99, 100}})
    EXPECT_EQ(gameGravityClick(c.g), c.click) << c.g;
  EXPECT_EQ(gameGravityClick(std::nan("")), 0);
  struct T {
    double value;
    int click;
  };
  for (const T c :
       {T{-200, 0}, T{-197, 0}, T{-196, 1}, T{0, 50}, T{-32, 42}, T{200, 100}, T{-500, 0}, T{900, 100}})
    EXPECT_EQ(gameTemperatureClick(c.value), c.click) << c.value;
  for (const T c : {T{0, 0}, T{15, 15}, T{45.9, 45}, T{100, 100}, T{130, 100}, T{-4, 0}})
    EXPECT_EQ(gameRadiationClick(c.value), c.click) << c.value;
}

TEST(CalcHabValue, TheGamesRuleOnWorkedPlanets) {
  Ranges tiny;  // gravity 0.22 .. 4.40 g, temperature -140 .. 140, radiation 15 .. 85
  tiny.minGrav = 0.22, tiny.maxGrav = 4.40, tiny.minTemp = -140, tiny.maxTemp = 140, tiny.minRad = 15,
  tiny.maxRad = 85;
  Ranges inverted = tiny;  // ends given the other way round
  std::swap(inverted.minGrav, inverted.maxGrav);
  std::swap(inverted.minTemp, inverted.maxTemp);
  Ranges pointRad = tiny;  // radiation 50 .. 51: the low side has no radius
  pointRad.minRad = 50, pointRad.maxRad = 51;
  Ranges farTemp = tiny;
  farTemp.minTemp = 100, farTemp.maxTemp = 140;
  struct Case {
    const char* what;
    Ranges race;
    Env planet;
    int expected;
  };
  const std::vector<Case> cases = {
      {"Scorpius", tiny, {"2.96g", "-32", "45"}, 45},
      {"Planet 9", tiny, {"0.65g", "12", "46"}, 83},
      {"Spruance", tiny, {"0.20g", "-76", "96"}, -13},
      {"Desert", tiny, {"0.15g", "84", "12"}, -12},
      {"ends in either order", inverted, {"2.96g", "-32", "45"}, 45},
      {"the ideal planet", tiny, {"1.00g", "0", "50"}, 100},
      {"at an end: inside, closeness 0", tiny, {"4.40g", "140", "85"}, 0},
      {"zero radius inside: a perfect axis", pointRad, {"1.00g", "0", "50"}, 100},
      {"zero radius, outside below", pointRad, {"1.00g", "0", "45"}, -5},
      {"red capped at 15 an axis", farTemp, {"1.00g", "-200", "50"}, -15},
      {"three axes far out: -45", farTemp, {"8.00g", "-200", "100"}, -45},
      {"immune to all", immune(1, 1, 1), {"8.00g", "-200", "100"}, 100},
      {"unknown environment", tiny, {"1.00g", "0", nullptr}, -100},
  };
  for (const Case& c : cases) EXPECT_EQ(habOf(c.race, c.planet, HabRule::Game), c.expected) << c.what;
}

}  // namespace
}  // namespace corvane::analysis

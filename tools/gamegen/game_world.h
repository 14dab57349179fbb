// The generated game itself, apart from the files written of it: the universe as the map
// gives it, each planet's true state, the races and their homeworlds. The single game and
// the series of years are both cut from it.
#pragma once

#include <array>
#include <random>
#include <string>
#include <vector>

#include "gamegen/report_writer.h"
#include "model/report_file.h"
#include "model/tables.h"

namespace corvane::gamegen::detail {

struct MapPlanet {
  std::string line;  // the map line as read
  std::string name;
  int x = 0, y = 0;
};

// The true state of one planet, from which every player's view is cut.
struct Truth {
  int owner = 0;
  long population = 0;
  std::string starbase = "None";
  int mines = 0, factories = 0, resources = 0;
  double defence = 0;
  int iron = 0, bora = 0, germ = 0;  // surface kT
  int ironMC = 0, boraMC = 0, germMC = 0;
  double grav = 1;
  int temp = 0, rad = 50;
  double origGrav = 1;
  int origTemp = 0, origRad = 50;
  int scan = 0, penScan = 0;
  int gateRange = 0, gateMass = 0;
  // What an old report showed: owner and population some years ago.
  int formerOwner = 0;
  long formerPopulation = 0;
};

// A race's habitable ranges as drawn, from which its colonies are chosen.
struct RaceRanges {
  double gLow, gHigh;
  int tLow, tHigh, rLow, rHigh;
};

// The random draws of a game: one sequence from the seed, taken in a fixed order.
class Draws {
 public:
  explicit Draws(uint32_t seed) : rng_(seed) {}
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  bool chance(double p) { return uniform(0, 1) < p; }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

struct World {
  std::vector<MapPlanet> map;
  std::vector<int> homes;  // the homeworld of player p is map[homes[p - 1]]
  std::vector<RaceRanges> ranges;
  model::RaceTable races;  // the races as the game holds them
  std::vector<Truth> truth;
  std::vector<int> reporting;  // the players whose reports are written, never empty
};

// Draws the game of the plan from `draws`: checks the plan against the universe (throws as
// writeGame does), then places the homeworlds, draws the races and every planet's state.
World drawWorld(const GameSpec& plan, Draws& draws);

// Writes the map file as read (header and lines, CR LF) to `path`.
void writeMapFile(const World& world, const std::string& path);
// Writes the race data file of the given players' races to `path`.
void writeRaceDataFile(const World& world, const std::vector<int>& players, const std::string& path);

// One line of a report, every field followed by a tab as the game writes them.
struct ReportLine {
  std::array<std::string, model::kReportFields> fields;
  std::string& operator[](model::ReportField i) { return fields[static_cast<size_t>(i) - 1]; }
};

// The header line of a new-style report, without its line end.
extern const char* const kReportHeader;

// Environment figures as a report writes them.
// The fields only the planet's owner's report fills: mines, factories, defences, surface
// minerals, mining rates, resources, scanners and the gate.
void writeOwnFields(ReportLine& f, const Truth& t);

std::string gravText(double g);
std::string tempText(int t);
std::string radText(int r);

// A rough value of the planet (as if every race liked 1 g, 0 C, 50 mR), from which the
// value after terraforming is made up.
int valueFor(const Truth& t);

}  // namespace corvane::gamegen::detail

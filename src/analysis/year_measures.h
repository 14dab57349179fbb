// The measures of one year per race, for the curves over the years: planets owned,
// population, resources, starbases, territory and the race's score. Only planets seen in the
// year count: those whose news is from that very year (no report older than the year, after
// the age correction), so a curve never carries a figure forward from a report long ago.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/game.h"

namespace corvane::analysis {

// The way the measures are computed; a history keeps it beside them, and measures kept with
// another number are computed again. Raise it whenever yearMeasures() would give other figures.
constexpr int kMeasuresMethod = 1;

struct RaceMeasures {
  int player = 0;    // 1..16
  std::string race;  // the race's name in the year (Latin-1), "" when none is known
  int planets = 0;   // planets it owns that were seen in the year
  double population = 0;
  double resources = 0;
  int starbases = 0;
  std::optional<int> territory;  // influence-grid cells it owns; nothing without borders
  double score = 0;              // the sum of its seen planets' score points
  int planetsKnown = 0;          // planets the year's table gives it, its news of any age
  bool operator==(const RaceMeasures&) const = default;
};

struct YearMeasures {
  int gameYear = 0;
  std::vector<RaceMeasures> races;
  bool operator==(const YearMeasures&) const = default;
};

// A race whose seen planets are fewer than half of those known is "seen little": its curve
// tells less than the others'.
bool seenLittle(const RaceMeasures& m);

// One row per race known in the year (a name, or a planet given it), in player order.
std::vector<RaceMeasures> yearMeasures(const model::Game& game);

}  // namespace corvane::analysis

#include "analysis/scores.h"
// placeholder, being written
namespace corvane {
void calcPlanetScores(Game&) {}
void calcRaceTotals(Game&) {}
}  // namespace corvane

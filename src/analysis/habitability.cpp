#include "analysis/habitability.h"
// placeholder, being written
namespace corvane {
int gravityClick(double) { return 0; }
int calcHabValue(const RaceTable&, const PlanetTable&, int, int) { return -100; }
}  // namespace corvane

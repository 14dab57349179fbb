#include "model/lost_planets.h"
// placeholder, being written
namespace corvane {
void dropLostPlanets(Game&, int, const ReportLines&, int32_t) {}
}  // namespace corvane

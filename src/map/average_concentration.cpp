#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawAverageConcentration(MapContext&) {}
}  // namespace corvane::map

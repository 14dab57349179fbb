#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawEstimatedHab(MapContext&) {}
}  // namespace corvane::map

#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawGrowth(MapContext&) {}
}  // namespace corvane::map

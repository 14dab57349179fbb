#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawBoraConcentration(MapContext&) {}
}  // namespace corvane::map

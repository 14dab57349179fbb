#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawTerritoryEdges(MapContext&) {}
}  // namespace corvane::map

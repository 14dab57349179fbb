#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawGermConcentration(MapContext&) {}
}  // namespace corvane::map

#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawCurrentHab(MapContext&) {}
}  // namespace corvane::map

#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawOrbitalRadius(MapContext&) {}
}  // namespace corvane::map

#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawIronConcentration(MapContext&) {}
}  // namespace corvane::map

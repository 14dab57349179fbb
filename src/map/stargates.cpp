#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawStargates(MapContext&) {}
}  // namespace corvane::map

#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawBorders(MapContext&) {}
}  // namespace corvane::map

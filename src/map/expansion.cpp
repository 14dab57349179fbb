#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawExpansion(MapContext&) {}
}  // namespace corvane::map

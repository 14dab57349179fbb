#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawAnnotations(MapContext&) {}
}  // namespace corvane::map

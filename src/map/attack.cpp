#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawAttack(MapContext&) {}
}  // namespace corvane::map

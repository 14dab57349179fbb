#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawTerraformValue(MapContext&) {}
}  // namespace corvane::map

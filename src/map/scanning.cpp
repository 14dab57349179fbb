#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawScanning(MapContext&) {}
}  // namespace corvane::map

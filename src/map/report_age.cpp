#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawReportAge(MapContext&) {}
}  // namespace corvane::map

/*
 * Resets the overlay flags while the zoom flag survives the fill.
 */
#include "map/map_switches.h"

namespace corvane::map {

void MapSwitches::clearOverlays() {
  const bool zoom = on[kZoom];
  on.fill(false);
  on[kZoom] = zoom;
}

}  // namespace corvane::map

#include "map/map_switches.h"

namespace corvane::map {

void MapSwitches::clearOverlays() {
  const bool zoom = button[kZoom];
  button.fill(false);
  button[kZoom] = zoom;
  namesColoured = namesWhite = iron = bora = germ = avgMC = age = terra = false;
  territoryEdges = expansion = orbitalRadius = completeStargates = lowRiskStargates = false;
}

}  // namespace corvane::map

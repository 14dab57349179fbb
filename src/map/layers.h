// The layers of the universe map, each one function in its own file, drawing only through
// the canvas of the context. Listed here as the redraw draws them; its table is what fixes
// the order.
#pragma once

#include "map/map_context.h"

namespace corvane::map {

void drawBorders(MapContext& ctx);             // borders and territory (OvButt(4))
void drawOrbitalRadius(MapContext& ctx);       // orbital radius (mnuOrbRad)
void drawScanning(MapContext& ctx);            // scanned planets and scan ranges (OvButt(7))
void drawStargates(MapContext& ctx);           // stargate travel (OvButt(3), mnuStarGate, mnuStarGate2)
void drawPlanets(MapContext& ctx);             // planets (OvButt(2))
void drawCurrentHab(MapContext& ctx);          // current hab values (OvButt(5))
void drawOwnedPlanets(MapContext& ctx);        // owned planets (OvButt(6))
void drawAttack(MapContext& ctx);              // difficulty of attack (OvButt(8))
void drawGrowth(MapContext& ctx);              // growth (OvButt(9))
void drawAnnotations(MapContext& ctx);         // annotations (OvButt(10))
void drawEstimatedHab(MapContext& ctx);        // estimated hab values (OvButt(11))
void drawPlanetNames(MapContext& ctx);         // planet names (mnuNames(0) / mnuNames(1))
void drawIronConcentration(MapContext& ctx);   // ironium concentration (mnuIron)
void drawBoraConcentration(MapContext& ctx);   // boranium concentration (mnuBora)
void drawGermConcentration(MapContext& ctx);   // germanium concentration (mnuGerm)
void drawAverageConcentration(MapContext& ctx);// average mineral concentration (MnuAvgMC)
void drawReportAge(MapContext& ctx);           // report age (mnuAge)
void drawTerraformValue(MapContext& ctx);      // value after terraforming (mnuTerra)
void drawExpansion(MapContext& ctx);           // empire expansion (mnuGPR)
void drawTerritoryEdges(MapContext& ctx);      // territory edges (mnuTerrEdge)

}  // namespace corvane::map

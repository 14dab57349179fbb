// The layers of the universe map, in the order the redraw draws them. Each is one function
// in its own file, drawing only through the canvas of the context.
#pragma once

#include "map/map_context.h"

namespace corvane::map {

void drawBorders(MapContext& ctx);             // 5.1 borders and territory (OvButt(4))
void drawOrbitalRadius(MapContext& ctx);       // 5.2 orbital radius (mnuOrbRad)
void drawScanning(MapContext& ctx);            // 5.3 scanned planets and scan ranges (OvButt(7))
void drawStargates(MapContext& ctx);           // 5.4 stargate travel (OvButt(3), mnuStarGate, mnuStarGate2)
void drawPlanets(MapContext& ctx);             // 5.5 planets (OvButt(2))
void drawCurrentHab(MapContext& ctx);          // 5.6 current hab values (OvButt(5))
void drawOwnedPlanets(MapContext& ctx);        // 5.7 owned planets (OvButt(6))
void drawAttack(MapContext& ctx);              // 5.8 difficulty of attack (OvButt(8))
void drawGrowth(MapContext& ctx);              // 5.9 growth (OvButt(9))
void drawAnnotations(MapContext& ctx);         // 5.10 annotations (OvButt(10))
void drawEstimatedHab(MapContext& ctx);        // 5.11 estimated hab values (OvButt(11))
void drawPlanetNames(MapContext& ctx);         // 5.12 planet names (mnuNames(0) / mnuNames(1))
void drawIronConcentration(MapContext& ctx);   // 5.13 (mnuIron)
void drawBoraConcentration(MapContext& ctx);   // 5.14 (mnuBora)
void drawGermConcentration(MapContext& ctx);   // 5.15 (mnuGerm)
void drawAverageConcentration(MapContext& ctx);// 5.16 (MnuAvgMC)
void drawReportAge(MapContext& ctx);           // 5.17 (mnuAge)
void drawTerraformValue(MapContext& ctx);      // 5.18 (mnuTerra)
void drawExpansion(MapContext& ctx);           // 5.19 (mnuGPR)
void drawTerritoryEdges(MapContext& ctx);      // 5.20 (mnuTerrEdge)

}  // namespace corvane::map

// The layers of the universe map, each one function in its own file, drawing only through
// the canvas of the context. Listed here as the redraw draws them; the layer table
// (layer_table.cpp) is what fixes the order.
#pragma once

#include <optional>
#include <string>

#include "map/map_context.h"

namespace corvane::map {

// Borders and territory (OvButt(4)). At full view it puts back the picture `territory`
// holds, or paints and leaves its picture there.
void drawBorders(const LayerContext& ctx, TerritoryCache& territory);
// Orbital radius (mnuOrbRad). False when the user's answer leaves no ring to draw.
bool drawOrbitalRadius(const LayerContext& ctx);
void drawScanning(const LayerContext& ctx);      // scanned planets and scan ranges (OvButt(7))
void drawStargates(const LayerContext& ctx);     // stargate travel (OvButt(3), mnuStarGate, mnuStarGate2)
void drawPlanets(const LayerContext& ctx);       // planets (OvButt(2))
void drawCurrentHab(const LayerContext& ctx);    // current hab values (OvButt(5))
void drawOwnedPlanets(const LayerContext& ctx);  // owned planets (OvButt(6))
void drawAttack(const LayerContext& ctx);        // difficulty of attack (OvButt(8))
void drawGrowth(const LayerContext& ctx);        // growth (OvButt(9))
// Annotations (OvButt(10)): the saved file, its records given back as the list they make;
// nothing when the game has no file (the user is told).
std::optional<std::string> drawAnnotations(const LayerContext& ctx);
void drawEstimatedHab(const LayerContext& ctx);  // estimated hab values (OvButt(11))
// The changes since the year compared with (OvButt(12)): territory gained and lost hatched,
// a ring per planet and kind of change. Nothing while no year is compared with.
void drawChanges(const LayerContext& ctx);
void drawFleets(const LayerContext& ctx);             // the fleets the reports tell of (OvButt(13))
void drawThreats(const LayerContext& ctx);            // the fleets that threaten the user's planets (OvButt(14))
void drawPlanetNames(const LayerContext& ctx);        // planet names (mnuNames(0) / mnuNames(1))
void drawIronConcentration(const LayerContext& ctx);  // ironium concentration (mnuIron)
void drawBoraConcentration(const LayerContext& ctx);  // boranium concentration (mnuBora)
void drawGermConcentration(const LayerContext& ctx);  // germanium concentration (mnuGerm)
void drawAverageConcentration(const LayerContext& ctx);  // average mineral concentration (MnuAvgMC)
void drawReportAge(const LayerContext& ctx);             // report age (mnuAge)
void drawTerraformValue(const LayerContext& ctx);        // value after terraforming (mnuTerra)
void drawExpansion(const LayerContext& ctx);             // empire expansion (mnuGPR)
void drawTerritoryEdges(const LayerContext& ctx);        // territory edges (mnuTerrEdge)

}  // namespace corvane::map

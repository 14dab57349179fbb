/*
 * Holds the fixed table that ties each map switch to its drawing step, its menu item and, where it
 * has one, its toolbar button. Rows stand in drawing order, so moving one changes what its layer
 * covers. Small step functions bring the draw functions to one signature; those that act on a
 * layer's answer write it through the map context, because the layer's own context has the
 * switches read-only. A second array, built at compile time, leads from a switch's id to its row,
 * so ids need not follow the drawing order.
 */
#include "map/layer_table.h"

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "map/layers.h"

namespace corvane::map {

namespace {

// Most layers only draw.
template <void (*Draw)(const LayerContext&)>
void justDraw(const LayerContext& layer, MapContext&) {
  // The draw function is a template argument, so each use in the table becomes a plain function
  // that fits DrawStep. The map context goes unnamed because these layers give no answer to act
  // on.
  Draw(layer);
}

// At full view the territory picture comes from, or goes into, the territory cache.
void bordersStep(const LayerContext& layer, MapContext& ctx) { drawBorders(layer, ctx.territory); }

// Unchecked, the borders button takes the background picture away.
void removeTerritory(MapContext& ctx) {
  // Reached through whenOff, in the place where the borders would have been drawn. That row stands
  // ahead of the other layers, so clearing here comes before they paint; in a later row the same
  // step would wipe out the layers already drawn.
  ctx.canvas.removeBackground();
  ctx.canvas.clear();
}

// An answer that leaves no ring switches the orbital radius off.
void orbitalRadiusStep(const LayerContext& layer, MapContext& ctx) {
  // The layer is drawn first and judged after: the switch stays on through the call and goes off
  // only on a false answer, so the next redraw does not ask again unless the user switches it back
  // on.
  if (!drawOrbitalRadius(layer)) ctx.switches.on[kOrbitalRadius] = false;
}

// Without a file the overlay goes off; with one, the list becomes what the file holds. The
// drawing tools start again in white either way.
void annotationsStep(const LayerContext& layer, MapContext& ctx) {
  // An empty string is still a list: it replaces the old one and leaves the switch on. Only an
  // empty optional turns the switch off, and then the old list stays as it was.
  std::optional<std::string> list = drawAnnotations(layer);
  if (!list) {
    ctx.switches.on[kAnnotations] = false;
  } else if (ctx.annotationList) {
    *ctx.annotationList = std::move(*list);
  }
  // The callback may be empty, and calling an empty std::function throws, hence the test.
  if (ctx.resetDrawingColour) ctx.resetDrawingColour();
}

// Short names for the two submenus, to keep the rows below readable. Rows that stand in the menu
// itself spell out MenuGroup::Overlays.
constexpr MenuGroup kToolbarViews = MenuGroup::ToolbarViews;
constexpr MenuGroup kOtherViews = MenuGroup::OtherViews;

// Clear Map and Zoom act before any layer is drawn (the redraw handles them); the borders
// layer comes first, so that every other layer draws over the territory.
constexpr LayerEntry kLayers[] = {
    {.id = kClearMap,
     .button = {.name = "OvButt(0)", .tooltip = "Clear Map", .left = 0},
     .menu = {MenuGroup::Overlays, "mnuToolBarButClear", "Clear Map", "Ctrl+X"}},
    {.id = kZoom,
     .button = {.name = "OvButt(1)", .tooltip = "Zoom In (Keeps existing Overlays)", .left = 550},
     .menu = {MenuGroup::Overlays, "mnuToolBarButZoom", "Zoom", "Ctrl+Z"}},
    {.id = kBorders,
     .cliName = "borders",
     .layer = "borders",
     .draw = bordersStep,
     .whenOff = removeTerritory,
     .needs = Needs::Borders,
     .button = {.name = "OvButt(4)", .tooltip = "Show Borders/Territories", .left = 2200},
     .menu = {kToolbarViews, "mnuToolBarBut(4)", "Influence Borders", "Ctrl+F3"}},
    {.id = kOrbitalRadius,
     .cliName = "orbital-radius",
     .layer = "orbital radius",
     .draw = orbitalRadiusStep,
     .menu = {kOtherViews, "mnuOrbRad", "Orbital Radius"}},
    {.id = kScanning,
     .cliName = "scanning",
     .layer = "scanning",
     .draw = justDraw<drawScanning>,
     .button = {.name = "OvButt(7)", .tooltip = "Show Current Scanned Planets", .left = 3850},
     .menu = {kToolbarViews, "mnuToolBarBut(7)", "Current Scanned and Scan Ranges", "Ctrl+F6"}},
    {.id = kSafeStargates,
     .cliName = "stargates-safe",
     .layer = "stargates",
     .draw = justDraw<drawStargates>,
     .button = {.name = "OvButt(3)", .tooltip = "Show Safe Stargate Travel", .left = 1650},
     .menu = {kToolbarViews, "mnuToolBarBut(3)", "Safe Startgate Distances", "Ctrl+F2"}},
    {.id = kCompleteStargates,
     .cliName = "stargates-complete",
     .layer = "stargates",
     .draw = justDraw<drawStargates>,
     .needs = Needs::AdvancedData,
     .menu = {kOtherViews, "mnuStarGate", "Complete Stargate Network", "Shift+F11"},
     .keptAcrossGames = false},
    {.id = kLowRiskStargates,
     .cliName = "stargates-low-risk",
     .layer = "stargates",
     .draw = justDraw<drawStargates>,
     .menu = {kOtherViews, "mnuStarGate2", "Low Risk Stargate Network", "Shift+F12"}},
    {.id = kPlanets,
     .cliName = "planets",
     .layer = "planets",
     .draw = justDraw<drawPlanets>,
     .button = {.name = "OvButt(2)", .tooltip = "Show Universe", .left = 1100},
     .menu = {kToolbarViews, "mnuToolBarBut(2)", "Planets", "Ctrl+F1"}},
    {.id = kCurrentHab,
     .cliName = "hab-current",
     .layer = "current hab",
     .draw = justDraw<drawCurrentHab>,
     .button = {.name = "OvButt(5)", .tooltip = "Show Hab values for your Race", .left = 2750},
     .menu = {kToolbarViews, "mnuToolBarBut(5)", "Current Hab Values", "Ctrl+F4"}},
    {.id = kOwned,
     .cliName = "owned",
     .layer = "owned planets",
     .draw = justDraw<drawOwnedPlanets>,
     .button = {.name = "OvButt(6)", .tooltip = "Show Planets Owned", .left = 3300},
     .menu = {kToolbarViews, "mnuToolBarBut(6)", "Owned Planets", "Ctrl+F5"}},
    {.id = kAttack,
     .cliName = "attack",
     .layer = "attack",
     .draw = justDraw<drawAttack>,
     .button = {.name = "OvButt(8)", .tooltip = "Show Difficulty of Attack", .left = 4400},
     .menu = {kToolbarViews, "mnuToolBarBut(8)", "Difficulty of Attack", "Ctrl+F7"}},
    {.id = kGrowth,
     .cliName = "growth",
     .layer = "growth",
     .draw = justDraw<drawGrowth>,
     .button = {.name = "OvButt(9)", .tooltip = "Show Growth", .left = 4950},
     .menu = {kToolbarViews, "mnuToolBarBut(9)", "Growth for your Race", "Ctrl+F8"}},
    {.id = kAnnotations,
     .cliName = "annotations",
     .layer = "annotations",
     .draw = annotationsStep,
     .button = {.name = "OvButt(10)", .tooltip = "Display CVL", .caption = "CVL", .left = 5565},
     .menu = {kToolbarViews, "mnuToolBarBut(10)", "CVL Drawing", "Ctrl+F9"},
     .writesText = true},
    {.id = kEstimatedHab,
     .cliName = "hab-estimated",
     .layer = "estimated hab",
     .draw = justDraw<drawEstimatedHab>,
     .button = {.name = "OvButt(11)", .caption = "Show Est Hab >", .left = 6180, .width = 1875},
     .menu = {kToolbarViews, "mnuToolBarBut(11)", "Estimate Hab Values"},
     .followsRace = true},
    // Drawn after the planets and the hab values, under the names, so the rings stand out on
    // the planets they mark.
    {.id = kChanges,
     .cliName = "changes",
     .layer = "changes",
     .draw = justDraw<drawChanges>,
     .button = {.name = "OvButt(12)",
                .tooltip = "Show Changes since the Year Compared",
                .caption = "Changes",
                .left = 12100,
                .width = 900},
     .menu = {MenuGroup::Overlays, "mnuChanges", "Changes since YEAR", "Ctrl+F10"}},
    // The fleets over the planets they orbit, the threats' rings round the fleets' marks; the
    // names stay readable over both.
    {.id = kFleets,
     .cliName = "fleets",
     .layer = "fleets",
     .draw = justDraw<drawFleets>,
     .button = {.name = "OvButt(13)", .tooltip = "Show Fleets", .left = 14200},
     .menu = {MenuGroup::Overlays, "mnuFleets", "Fleets", "Ctrl+F11"},
     .writesText = true},
    {.id = kThreats,
     .cliName = "threats",
     .layer = "threats",
     .draw = justDraw<drawThreats>,
     .button = {.name = "OvButt(14)", .tooltip = "Show Fleets Threatening your Planets", .left = 14750},
     .menu = {MenuGroup::Overlays, "mnuThreats", "Threats", "Ctrl+F12"},
     .writesText = true},
    // The names are drawn in one style at most.
    {.id = kNamesColoured,
     .cliName = "names-coloured",
     .layer = "planet names",
     .draw = justDraw<drawPlanetNames>,
     .menu = {kOtherViews, "mnuNames(0)", "Show Names (Coloured)", "Shift+F1"},
     .excludes = kNamesWhite,
     .keptAcrossGames = false,
     .writesText = true},
    {.id = kNamesWhite,
     .cliName = "names-white",
     .layer = "planet names",
     .draw = justDraw<drawPlanetNames>,
     .menu = {kOtherViews, "mnuNames(1)", "Show Names (White)"},
     .excludes = kNamesColoured,
     .keptAcrossGames = false,
     .writesText = true},
    {.id = kIron,
     .cliName = "iron",
     .layer = "ironium",
     .draw = justDraw<drawIronConcentration>,
     .menu = {kOtherViews, "mnuIron", "Ironium Concentration", "Shift+F2"},
     .keptAcrossGames = false},
    {.id = kBora,
     .cliName = "bora",
     .layer = "boranium",
     .draw = justDraw<drawBoraConcentration>,
     .menu = {kOtherViews, "mnuBora", "Boranium Concentration", "Shift+F3"},
     .keptAcrossGames = false},
    {.id = kGerm,
     .cliName = "germ",
     .layer = "germanium",
     .draw = justDraw<drawGermConcentration>,
     .menu = {kOtherViews, "mnuGerm", "Germanium Concentration", "Shift+F4"},
     .keptAcrossGames = false},
    {.id = kAvgMC,
     .cliName = "avg-mc",
     .layer = "average concentration",
     .draw = justDraw<drawAverageConcentration>,
     .menu = {kOtherViews, "MnuAvgMC", "Average Mineral MC"},
     .keptAcrossGames = false},
    {.id = kAge,
     .cliName = "age",
     .layer = "report age",
     .draw = justDraw<drawReportAge>,
     .menu = {kOtherViews, "mnuAge", "Report Age", "Shift+F5"},
     .keptAcrossGames = false},
    {.id = kTerra,
     .cliName = "terraform",
     .layer = "terraforming",
     .draw = justDraw<drawTerraformValue>,
     .needs = Needs::AdvancedData,
     .menu = {kOtherViews, "mnuTerra", "Value after Terraforming", "Shift+F6"},
     .keptAcrossGames = false},
    {.id = kExpansion,
     .cliName = "expansion",
     .layer = "expansion",
     .draw = justDraw<drawExpansion>,
     .menu = {kOtherViews, "mnuGPR", "Empire Expansion", "Shift+F9"}},
    {.id = kTerritoryEdges,
     .cliName = "edges",
     .layer = "territory edges",
     .draw = justDraw<drawTerritoryEdges>,
     .needs = Needs::Borders,
     .menu = {kOtherViews, "mnuTerrEdge", "Territory Edges", "Shift+F7"}},
};

// Every switch has its one row.
constexpr std::array<int, kSwitchCount> kRowOf = [] {
  // The rows are in drawing order, not in id order, so this array turns one into the other: the
  // borders row is the third in the table, so the entry for kBorders is 2.
  std::array<int, kSwitchCount> row{};
  // The mark for a missing row has to be -1, since 0 is a real row, that of Clear Map.
  row.fill(-1);
  // This runs at compile time, where indexing past the end of an array is an error, so a row with
  // an id of kSwitchCount or more stops the build here.
  for (int i = 0; i < static_cast<int>(std::size(kLayers)); ++i) row[kLayers[i].id] = i;
  return row;
}();
// The size test and the next one work together. A switch listed twice would overwrite its own
// entry unnoticed, but with exactly as many rows as switches it also leaves another switch without
// a row, and that one is found below.
static_assert(std::size(kLayers) == kSwitchCount);
// A switch added to the enum without a row here fails the build, so layerEntry never has to deal
// with an index of -1.
static_assert([] {
  for (int row : kRowOf)
    if (row < 0) return false;
  return true;
}());

}  // namespace

// The span looks straight into the constant table, which lives as long as the program, so callers
// may keep it, or pointers and references to its rows.
std::span<const LayerEntry> layerTable() { return kLayers; }

// The id must be that of a real switch. kSwitchCount, which a row's excludes holds when it has no
// partner, lies one past the end of kRowOf, so check for it before looking up the partner's row.
const LayerEntry& layerEntry(Switch id) { return kLayers[kRowOf[id]]; }

// Names must match in full, case included, and it is the cliName that counts, not the layer name:
// "stargates-safe" finds a row, while "stargates", shared by three rows, finds none.
const LayerEntry* layerNamed(std::string_view name) {
  // The null test comes first because comparing a string_view with a null pointer is undefined;
  // Clear Map and Zoom have no cliName and are passed over.
  for (const LayerEntry& e : kLayers)
    if (e.cliName && name == e.cliName) return &e;
  return nullptr;
}

}  // namespace corvane::map

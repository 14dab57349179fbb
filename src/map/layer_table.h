// The one table of the map's switches and the layers they draw. The redraw takes from it what
// to draw and in which order, `corvane render --layers` the names it knows, and the desktop
// program its toolbar buttons and Overlays menu items. Adding a layer is one row here (its
// switch's id in map_switches.h) and one file for its draw function.
#pragma once

#include <span>
#include <string_view>

#include "map/map_context.h"
#include "map/map_switches.h"

namespace corvane::map {

// What a layer needs of the load; the desktop program enables its controls only when the
// game shown has it, the command line loads it when the layer is asked for.
enum class Needs {
  Nothing,
  Borders,       // the influence grid
  AdvancedData,  // the P reports, not the old-style .PLA
};

// Where a switch's item stands in the Overlays menu (mnuOver).
enum class MenuGroup {
  Overlays,      // the menu itself
  ToolbarViews,  // "Toolbar Views" (mnuToolbarOverlays): the mirrors of buttons 2..11
  OtherViews,    // "Other Views" (mnuOtherOverlays): the layers that have no button
};

// A switch's toolbar button; `name` is null for a switch without one.
struct ToolbarButton {
  const char* name = nullptr;     // "OvButt(4)"
  const char* tooltip = nullptr;  // null: none
  const char* caption = nullptr;  // null: the button shows its picture
  double left = 0;                // on the bar, in twips
  double width = 550;
};

struct MenuItem {
  MenuGroup group = MenuGroup::OtherViews;
  const char* name = nullptr;  // "mnuIron"
  const char* caption = nullptr;
  const char* shortcut = nullptr;  // in Qt's portable key text ("Shift+F2"); null: none
};

// Draws the layer with the redraw's context, so that a layer's answer (no ring to draw, no
// file to show) can switch it off.
using DrawStep = void (*)(const LayerContext& layer, MapContext& ctx);

struct LayerEntry {
  Switch id;
  const char* cliName = nullptr;  // its name in `corvane render --layers`; null: not a layer
  // The layer the switch draws, by the name `--timings` tells; null with `draw` for the
  // switches that draw nothing themselves (Clear Map, Zoom). The switches of one layer stand
  // together in the table and share its name and draw function: the layer is drawn once
  // when any of them is on.
  const char* layer = nullptr;
  DrawStep draw = nullptr;
  void (*whenOff)(MapContext& ctx) = nullptr;  // what the redraw does instead while the layer is off
  Needs needs = Needs::Nothing;
  ToolbarButton button = {};
  MenuItem menu = {};
  Switch excludes = kSwitchCount;  // the other switch of a pair drawn one way or the other
  bool keptAcrossGames = true;     // a menu item's check mark stays when the next game is shown
  bool followsRace = false;        // drawn for the race chosen in the selector Combo1
  bool writesText = false;         // draws letters: a headless render sets up the fonts ahead
};

// Every switch, in the order the redraw draws their layers: later ones paint over earlier
// ones.
std::span<const LayerEntry> layerTable();

// The row of one switch.
const LayerEntry& layerEntry(Switch id);

// The row whose layer `corvane render --layers` calls `name`; null for none.
const LayerEntry* layerNamed(std::string_view name);

}  // namespace corvane::map

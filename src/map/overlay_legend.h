// The key to the overlays that colour planets (or jumps) by a value: for each one switched
// on, its colours and what each stands for. The colours come from the functions the layers
// draw with, so the key always shows what the map shows.
#pragma once

#include <string>
#include <vector>

#include "map/map_switches.h"
#include "toolkit/canvas.h"

namespace corvane::map {

struct LegendEntry {
  toolkit::Colour colour;
  std::string label;  // Latin-1, as the program's other texts
};

struct LegendScale {
  Switch layer;       // the switch that shows it (the first of a layer drawn by several)
  std::string title;  // the overlay's menu caption
  std::vector<LegendEntry> entries;
  std::string note;  // what the colours do not tell (the disc size); may be empty
};

// The scales of the overlays `switches` has on, in the order the map draws them; a layer
// drawn by several switches (the stargate networks) has one scale. The overlays that colour
// by race (territory, owned planets, names) are the race legend's; those with one colour for
// everything (planets, orbital radius, annotations, territory edges) have no scale.
std::vector<LegendScale> overlayLegend(const MapSwitches& switches);

// The scale of one overlay whatever the switches; empty entries for one without a scale.
LegendScale legendScale(Switch layer);

}  // namespace corvane::map

// `corvane render`: draws the universe map headless with the named layers switched on, with
// the redraw's own code, and saves it as PNG or BMP.
#pragma once

#include <string>
#include <vector>

#include "map/map_switches.h"

namespace corvane {

// Switches a layer named as on the command line ("planets", "borders", ...); false for an
// unknown name.
bool switchLayer(const std::string& name, map::MapSwitches& switches);

// The layer names in the redraw's order.
const std::vector<std::string>& renderLayerNames();

int runRender(const std::vector<std::string>& args);

}  // namespace corvane

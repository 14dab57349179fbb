// What the desktop program keeps of one run for the next, in the user's configuration: the
// windows' size, place and state, the planet grid's columns and the layers switched on.
#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

#include "map/map_switches.h"
#include "views/grid_layout.h"

class QWidget;

namespace corvane::desktop {

// saveGeometry's bytes of the window named `window` ("MainWindow", "PlanetGrid"); empty when
// none is kept.
QByteArray rememberedGeometry(const char* window);
void rememberGeometry(const char* window, const QWidget& widget);

// The layers on at the end of the last run that had a game shown, by their command-line
// names, so a program with other layers reads what it knows; the switches that are no layer
// (Clear Map, Zoom) are not kept.
std::vector<map::Switch> rememberedLayers();
void rememberLayers(const map::MapSwitches& switches);

std::optional<views::GridLayout> rememberedGridLayout();
void rememberGridLayout(const views::GridLayout& layout);

}  // namespace corvane::desktop

// What the two layers that paint the influence grid share: the dot size of a grid cell and
// the stored coordinate of a cell's reference point.
#pragma once

#include "map/map_context.h"

namespace corvane::map {

// The diameter in pixels of one cell's dot. At full view it grows with the canvas:
// round(floor(Wt / Ws) + fullViewExtra), Wt the canvas width in twips and Ws its 10020
// units; zoomed in it also grows with the zoom: round(floor(Wt / Ws + 1) x floor(MaxCoord /
// (x1 - x0)) / 1.1). The territory paints with fullViewExtra 2, the territory edges with 1.
int gridDotWidth(const LayerContext& ctx, int fullViewExtra);

// round(n x LyPerCell): the stored coordinate of grid column or row n.
int cellCoordinate(double lyPerCell, int n);

}  // namespace corvane::map

#include "analysis/influence_grid.h"
// placeholder, being written
namespace corvane {
void buildInfluenceGrid(Game& g, const GridProgress&, int) { g.grid = InfluenceGrid(g.geometry.gridCells); }
void buildInfluenceGridReference(Game& g, const GridProgress&) { g.grid = InfluenceGrid(g.geometry.gridCells); }
}  // namespace corvane

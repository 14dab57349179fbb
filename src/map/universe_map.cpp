/*
 * Gathers the shown game, view, switches, territory picture and canvas into the context that a
 * redraw works on. A game must be shown first: until then, asking for the full view changes
 * nothing and a redraw reports false.
 */
#include "map/universe_map.h"

#include "map/redraw.h"

namespace corvane::map {

UniverseMap::UniverseMap(std::unique_ptr<toolkit::Canvas> canvas, TerritoryCache::Use use)
    : territory_(use), canvas_(std::move(canvas)) {}

void UniverseMap::show(const model::Game& game) {
  game_ = &game;
  // The pointer cannot tell whether the game's contents changed, so the picture goes even when the
  // same object is shown again.
  territory_.drop();
}

void UniverseMap::showFullView() {
  if (game_) view_ = ViewState::forGame(*game_);
}

bool UniverseMap::redraw(const RedrawRequest& request, std::vector<base::StepTime>* times) {
  if (!game_) return false;
  MapContext ctx{*game_,
                 view_,
                 switches_,
                 territory_,
                 *canvas_,
                 request.prompter,
                 request.selectedRace,
                 request.progress,
                 request.stopDrawing,
                 request.resetDrawingColour,
                 request.annotationList,
                 request.compared};
  redrawUniverse(ctx, times);
  return true;
}

LayerContext UniverseMap::layerContext(toolkit::Prompter& prompter, std::string_view selectedRace) const {
  return LayerContext{*game_, view_, switches_, *canvas_, prompter, selectedRace};
}

}  // namespace corvane::map

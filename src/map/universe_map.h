// One shown map: the game it shows, and what belongs to the showing of it, the view, the
// switches, the territory picture and the canvas it is drawn on. The main window, the render
// command and the benchmarks each hold one and redraw through it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/stopwatch.h"
#include "map/map_context.h"
#include "map/map_switches.h"
#include "map/territory_cache.h"
#include "map/view_state.h"
#include "model/game.h"
#include "toolkit/canvas.h"
#include "toolkit/prompter.h"

namespace corvane::map {

// What the one showing the map adds to a redraw: where the layers ask and tell, the race they
// are about, and the window's hooks (each may be empty).
struct RedrawRequest {
  toolkit::Prompter& prompter;
  std::string selectedRace = {};                  // the text of the race selector Combo1
  Progress progress = {};                         // ProgressBar1
  std::function<void()> stopDrawing = {};         // selects the "X" drawing tool
  std::function<void()> resetDrawingColour = {};  // colour 1 for the drawing tools again
  std::string* annotationList = nullptr;          // see MapContext::annotationList
  const ComparedYear* compared = nullptr;         // see LayerContext::compared
};

class UniverseMap {
 public:
  explicit UniverseMap(std::unique_ptr<toolkit::Canvas> canvas,
                       TerritoryCache::Use use = TerritoryCache::Use::Redraws);
  virtual ~UniverseMap() = default;
  UniverseMap(const UniverseMap&) = delete;
  UniverseMap& operator=(const UniverseMap&) = delete;

  // Points the map at `game`, which must outlive its showing here. The view and the switches
  // stay as they are (another year of the same universe is seen the same way); the territory
  // picture belongs to the game it was painted from and goes.
  void show(const model::Game& game);
  // The full view of the shown game, nothing selected (what a newly loaded game starts at).
  void showFullView();
  const model::Game* game() const { return game_; }

  ViewState& view() { return view_; }
  const ViewState& view() const { return view_; }
  MapSwitches& switches() { return switches_; }
  const MapSwitches& switches() const { return switches_; }
  TerritoryCache& territory() { return territory_; }
  toolkit::Canvas& canvas() { return *canvas_; }
  const toolkit::Canvas& canvas() const { return *canvas_; }

  // redrawUniverse over the shown game; false, and nothing drawn, while no game is shown.
  bool redraw(const RedrawRequest& request, std::vector<base::StepTime>* times = nullptr);
  // What one layer drawn by itself sees; a game must be shown.
  LayerContext layerContext(toolkit::Prompter& prompter, std::string_view selectedRace = {}) const;

 private:
  const model::Game* game_ = nullptr;
  ViewState view_;
  MapSwitches switches_;
  TerritoryCache territory_;
  std::unique_ptr<toolkit::Canvas> canvas_;
};

// A shown map whose canvas is known by its own type: the window and the render command need
// the raster canvas's picture and size, the tests the recording canvas's log.
template <class C>
class UniverseMapOn final : public UniverseMap {
 public:
  template <class... Args>
  explicit UniverseMapOn(TerritoryCache::Use use, Args&&... canvasArgs)
      : UniverseMap(std::make_unique<C>(std::forward<Args>(canvasArgs)...), use) {}

  C& canvas() { return static_cast<C&>(UniverseMap::canvas()); }
  const C& canvas() const { return static_cast<const C&>(UniverseMap::canvas()); }
};

}  // namespace corvane::map

// The universe map drawn into a picture with the redraw's own code, as a window would show it
// with the same switches, view and race: what corvane render writes, and each frame of a film.
#pragma once

#include <QImage>
#include <optional>
#include <string>
#include <vector>

#include "base/stopwatch.h"
#include "map/map_context.h"
#include "map/map_switches.h"
#include "map/universe_map.h"
#include "model/game.h"
#include "raster/raster_canvas.h"

namespace corvane::film {

// What the picture shows and how large.
struct PictureRequest {
  map::MapSwitches switches;
  // The race the layers are about, by its name in the files' Latin-1; "" for the game's
  // first race.
  std::string race;
  // The answers to the layers' questions, in the order they ask (the orbital radius).
  std::vector<std::string> answers;
  // The window of a zoom box in stored coordinates; nothing for the full view.
  std::optional<model::ViewWindow> window;
  int size = 1024;  // pixels a side
};

// The name of the game's first race (by player number); "" when it has none.
std::string firstRaceName(const model::Game& game);

// One map drawn headless. The canvas stays with the object, so the caller may encode its
// picture and free it when it likes.
class MapPicture {
 public:
  explicit MapPicture(int size);

  // Draws `game` as `shows` says, with `compared` for the changes layer (or null). What the
  // layers tell goes to `told` when given; with `timings`, each layer's time and the whole
  // redraw's are appended. The game must stay while the picture is used.
  void draw(model::Game& game, const PictureRequest& shows, const map::ComparedYear* compared = nullptr,
            std::vector<std::string>* told = nullptr, std::vector<base::StepTime>* timings = nullptr);

  raster::RasterCanvas& canvas() { return shown_.canvas(); }
  const QImage& image() { return shown_.canvas().image(); }

 private:
  map::UniverseMapOn<raster::RasterCanvas> shown_;
};

}  // namespace corvane::film

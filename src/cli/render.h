// `corvane render`: draws the universe map headless with the named layers switched on, with
// the redraw's own code, and saves it as PNG or BMP.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/options.h"
#include "film/map_picture.h"
#include "model/game.h"

namespace corvane::cli {

int runRender(const std::vector<std::string>& args);

// The Qt application the raster canvas and its text need, with the fonts set up on threads of
// their own for the layers that write text: the font configuration is read while the game
// loads, the font database filled while the layers before the text draw.
class HeadlessApp {
 public:
  explicit HeadlessApp(bool text);
  // Makes the application once the configuration is read, and starts filling the database.
  void start();
  // The application is left to the end of the process: destroying it has Qt's font database
  // hand fontconfig's configuration back, which reads the configuration first when no text
  // was drawn (some 6 ms) only to free it.
  void finish();

 private:
  bool text_;
  std::jthread configuration_;
  std::unique_ptr<QGuiApplication> app_;
  std::jthread database_;  // declared after the application: it ends before the application does
};

// Whether a layer switched on writes text (the fonts are then set up ahead).
bool layersWriteText(const map::MapSwitches& switches);

// The race the layers are about, by its name in the files' Latin-1: the one named with
// --race (`race`), else the first race of the game. Throws UsageError for a name the game
// has no race of.
std::string layerRace(const model::Game& game, const std::string& race);

// What render draws with the layers, view, size and orbital radius of `options`, about the
// race `raceName` ("" for each game's first).
film::PictureRequest pictureRequest(const CliOptions& options, const std::string& raceName);

}  // namespace corvane::cli

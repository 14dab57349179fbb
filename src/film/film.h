// The film of a game's history: the years it keeps drawn one after another, each as the map
// picture of that year, written as an animated GIF and, if asked, one PNG per year. The
// headless command and the desktop's export both make theirs here, so their frames are the
// same pictures.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "film/map_picture.h"
#include "model/game.h"
#include "model/hab_rule.h"

namespace corvane::film {

// Half a second a year: slow enough to read the year and see what moved, a film of a hundred
// years under a minute.
constexpr int kDefaultDelayMs = 500;

struct FilmRequest {
  std::string mapPath;     // the game's map; its history lies beside it
  std::vector<int> years;  // years the history keeps, in the order shown
  PictureRequest picture;  // what each frame shows, and its size
  int16_t soiSetting = 100;
  bool borders = false;  // the influence grid computed (the territory layers need it)
  model::HabRule habRule = model::HabRule::Classic;
  bool stamp = true;    // the year in the top left corner
  bool legend = false;  // the races' names in their colours in the top right corner
  int delayMs = kDefaultDelayMs;
  std::string framesDir;  // the folder for one PNG per year; "" for none
  std::string outPath;    // the GIF
};

struct FilmProgress {
  int done = 0;          // frames drawn so far
  int count = 0;         // frames in all
  int year = 0;          // the year of the frame just drawn
  bool writing = false;  // every frame is drawn: the GIF is being made and written
};

struct FilmHooks {
  // Each year's game as loaded, before it is drawn, with the names no report placed; on any
  // thread. It may change the game or throw to stop the film.
  std::function<void(model::Game& game, const std::vector<std::string>& unplaced)> eachYear;
  // After each frame, on the thread that drew it (frames are drawn on several at once), and
  // once more when the GIF is being written.
  std::function<void(const FilmProgress&)> progress;
  // Set to stop the film: what it wrote is taken back and nothing is left behind.
  const std::atomic<bool>* cancel = nullptr;
};

struct FilmResult {
  bool cancelled = false;
  std::vector<std::string> told;  // what the layers told while drawing, each once, in Latin-1
};

// The years the history of the game at `mapPath` keeps, in order. Throws LoadError when the
// game has no history or it holds no year, HistoryError when it cannot be read.
std::vector<int> keptYears(const std::string& mapPath);

// The PNG of `year` in `framesDir`: the map's base name, a dash and the year.
std::string framePath(const std::string& framesDir, const std::string& mapPath, int year);

// Draws every year of the request (on the program's helper threads) and writes the frames
// and then the GIF, each through a temporary file. Throws LoadError or HistoryError for a
// year that cannot be loaded, WriteError for a file that cannot be written, and what the
// eachYear hook throws; on any failure, as on a cancel, nothing it wrote is left: no GIF, no
// PNG, no folder it made, and a PNG it replaced has its old bytes back.
FilmResult writeFilm(const FilmRequest& request, const FilmHooks& hooks = {});

}  // namespace corvane::film

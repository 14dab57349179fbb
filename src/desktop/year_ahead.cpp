#include "desktop/year_ahead.h"

#include <memory>

#include "load/history_year.h"
#include "load/load_game.h"

namespace corvane::desktop {

YearAhead::~YearAhead() { drop(); }

std::vector<YearAhead::Stamp> YearAhead::stampsOf(const std::vector<std::string>& paths) {
  std::vector<Stamp> stamps;
  for (const std::string& p : paths) {
    Stamp s{p};
    std::error_code ec;
    s.size = std::filesystem::file_size(p, ec);
    s.exists = !ec;
    if (s.exists) s.written = std::filesystem::last_write_time(p, ec);
    stamps.push_back(std::move(s));
  }
  return stamps;
}

void YearAhead::start(const std::string& mapPath, const history::History& kept, int year, int16_t soiSetting,
                      bool borders) {
  drop();
  // What the load reads besides the year's reports: a change to any of them makes what was
  // loaded ahead out of date.
  model::Game paths;
  paths.setMapPath(mapPath);
  inputs_ = {mapPath, paths.settingsPath, paths.raceDataPath, paths.colourPath, paths.annotationPath, kept.path()};
  stamps_ = stampsOf(inputs_);
  year_ = year;
  // The year's files are read from the history here, so the history is used on this thread
  // only and what is loaded ahead is the year as the history holds it now.
  std::shared_ptr<load::KeptYearLoad> load;
  try {
    load = std::make_shared<load::KeptYearLoad>(load::keptYearLoad(mapPath, kept, year, soiSetting, borders));
  } catch (const std::exception&) {
    return;  // the step loads the year itself and tells what is wrong
  }
  game_ = std::async(std::launch::async, [load]() -> std::optional<model::Game> {
    try {
      load::LoadOptions options;
      options.resolver = &load->resolver;
      return load::loadGame(load->request, options);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  });
}

std::optional<model::Game> YearAhead::take(int year) {
  if (!game_.valid()) return std::nullopt;
  std::optional<model::Game> game = game_.get();
  if (year != year_ || stampsOf(inputs_) != stamps_) game.reset();
  year_ = 0;
  return game;
}

void YearAhead::drop() {
  if (game_.valid()) game_.wait();
  game_ = {};
  year_ = 0;
}

}  // namespace corvane::desktop

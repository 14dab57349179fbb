// The large game's history: consecutive years of the benchmarks' large game, each year in a
// folder of its own as `corvane-gamegen --years` writes them (DIR/<year>/huge.map, the
// sixteen reports huge.P1..P16 and the turn files huge.M1..M16). Written to a scratch
// folder once per benchmark program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "big_game.h"
#include "gamegen/game_series.h"

namespace corvane::bench {

struct BigSeries {
  std::filesystem::path dir;
  std::vector<std::string> folders;  // the years' folders, 2401 first

  explicit BigSeries(int years) {
    dir = scratchFolder();
    gamegen::SeriesSpec series;
    series.years = years;
    folders = gamegen::writeSeries(bigGamePlan(dir), series);
  }
  ~BigSeries() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  BigSeries(const BigSeries&) = delete;
  BigSeries& operator=(const BigSeries&) = delete;

  // The load of one year's folder as the file-set dialog makes it: every report, player 1's
  // own, the year's reports made that year.
  load::LoadRequest request(size_t year) const {
    load::LoadRequest r;
    const std::string base = folders.at(year) + "/huge";
    r.mapPath = base + ".map";
    for (int s = 1; s <= 16; ++s) {
      r.fileSet[s].path = base + ".P" + std::to_string(s);
      r.fileSet[s].selected = true;
      r.fileSet[s].year = std::filesystem::path(folders.at(year)).filename().string();
    }
    r.gameYear = static_cast<int16_t>(std::stoi(r.fileSet[1].year));
    r.myRace = 1;
    r.soiSetting = 100;
    r.loadMode = {model::DataMode::Advanced, false};
    return r;
  }
};

// The large game's hundred years.
inline BigSeries& bigSeries() {
  static BigSeries series(100);
  return series;
}

}  // namespace corvane::bench

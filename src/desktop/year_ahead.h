// The year the user is likely to step to next, loaded ahead on a thread of its own while the
// year shown is looked at, so that the step itself is only the showing of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "history/history.h"
#include "model/game.h"

namespace corvane::desktop {

class YearAhead {
 public:
  YearAhead() = default;
  ~YearAhead();
  YearAhead(const YearAhead&) = delete;
  YearAhead& operator=(const YearAhead&) = delete;

  // Reads `year` of the game at `mapPath` from `kept` and starts loading it, with the SOI
  // and borders given.
  void start(const std::string& mapPath, const history::History& kept, int year, int16_t soiSetting, bool borders);
  // The year loaded ahead, when it is `year`, its load went through and the files it read
  // (the map, the companion files, the history) are as they were; nothing otherwise, and the
  // caller loads the year itself. Either way nothing is left running.
  std::optional<model::Game> take(int year);
  // Waits for what runs and forgets it.
  void drop();

 private:
  struct Stamp {
    std::string path;
    bool exists = false;
    uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const Stamp&) const = default;
  };
  static std::vector<Stamp> stampsOf(const std::vector<std::string>& paths);

  int year_ = 0;
  std::vector<std::string> inputs_;
  std::vector<Stamp> stamps_;
  std::future<std::optional<model::Game>> game_;
};

}  // namespace corvane::desktop

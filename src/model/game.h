// Everything one load produced: the tables, the geometry and the program state that the
// views read. One value per loaded game; the next load replaces it whole.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/fleets.h"
#include "model/hab_rule.h"
#include "model/load_error.h"
#include "model/tables.h"

namespace corvane::model {

// One slot of the file set: the report file of player s.
struct GameFileSlot {
  std::string path;       // "" when the player has no report file
  bool selected = false;  // whether the report is used
  std::string year;       // the year the report was made, as typed
  bool operator==(const GameFileSlot&) const = default;
};

// New-style reports, one per player, carry the environment, terraforming, scanner and
// stargate fields (advanced data); the single old-style report does not (basic data).
enum class DataMode : uint8_t { Advanced, Basic };

// How a game is loaded: from which kind of reports, and whether the influence grid (borders
// and territory) is computed. A game not loaded yet has neither advanced data nor borders.
struct LoadMode {
  DataMode data = DataMode::Basic;
  bool borders = false;
  bool advanced() const { return data == DataMode::Advanced; }
  bool operator==(const LoadMode&) const = default;
};

struct Game {
  PlanetTable planets;
  RaceTable races;
  RaceColours colours = RaceColours::defaults();
  UniverseGeometry geometry;
  std::optional<InfluenceGrid> grid;
  FleetTable fleets;  // from the fleet reports beside the planet reports; empty without them
  // The races the user counts as allied (1..16): their fleets are no threat. Slot 0 unused.
  std::array<bool, kMaxPlayers + 1> allied{};
  // How near (ly) a foreign armed fleet may come to one of the user's planets before it is a
  // threat.
  int32_t threatDistance = 100;

  int32_t planetCount = 0;
  std::string mapPath;
  std::string gameDir;
  LoadMode loadMode;
  std::array<GameFileSlot, kMaxPlayers + 1> fileSet;  // slot 0 unused
  int16_t myRace = 0;
  int16_t gameYear = 0;
  int16_t soiSetting = 100;
  std::array<std::string, kMaxPlayers + 1> newRaceNames;  // 1..16

  std::string annotationList;  // the annotation list text, records ending CR LF
  std::string annotationPath, colourPath, raceDataPath, settingsPath;
  std::string alliedPath;  // the races the user counts as allied (.CVA)

  uint8_t raceCount = 0;

  // How the estimated hab values are computed (the overlay, the grid's race columns, the
  // details' Hab page): set by the desktop from the user's choice and by the headless
  // commands from --hab. The reported Hab column is the game's own figure and never follows it.
  HabRule habRule = HabRule::Classic;

  // What the load could use only in part, file by file, in the order found; empty for a
  // clean load.
  std::vector<LoadWarning> warnings;

  // The planet rows readers and views walk: the map's planets, but never more rows than the
  // table holds (a table made before the count was final).
  int planetRows() const { return std::min<int>(planetCount, planets.rowCount()); }

  bool advanced() const { return loadMode.advanced(); }
  bool withBorders() const { return loadMode.borders; }

  // Sets mapPath and the companion paths derived from it: the companion files found beside
  // the map whatever the case of their names, else the names to create.
  void setMapPath(const std::string& path);
};

}  // namespace corvane::model

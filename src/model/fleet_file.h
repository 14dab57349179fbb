// The players' fleet reports: a header line, then one line per fleet the player knows of,
// fields cut at tabs as in the planet reports; read and merged into the game's fleet table,
// a fleet seen by several players being one row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/fleets.h"
#include "model/game.h"
#include "model/load_error.h"

namespace corvane::model {

// The fields of a fleet line, numbered from 1 in the order the game writes them. The
// old-style report (GAME.FLE) stops after Fuel; the new-style one (GAME.F<n>) goes on to
// Bomber. A foreign fleet's line may leave any of the later ones empty.
enum class FleetField : int {
  FleetName = 1,
  X,
  Y,
  Planet,       // "" in deep space
  Destination,  // "-- " when it has none
  BattlePlan,
  ShipCount,
  Iron,
  Bora,
  Germ,
  Colonists,
  Fuel,
  Owner,  // the owning race's name
  Eta,    // years, as "1y"
  Warp,
  Mass,
  Cloak,  // a percentage
  Scan,
  Pen,
  Task,
  Mining,  // ships of each kind, from here to the end
  Sweep,
  Laying,
  Terra,
  Unarmed,
  Scout,
  Warship,
  Utility,
  Bomber,
};
constexpr int kOldFleetFields = static_cast<int>(FleetField::Fuel);
constexpr int kNewFleetFields = static_cast<int>(FleetField::Bomber);
static_assert(kOldFleetFields == 12 && kNewFleetFields == 29);

// The fleet report's name beside a planet report: GAME.P<n> has GAME.F<n>, the old-style
// GAME.PLA has GAME.FLE. `player` is the report's player, 0 for the old-style one.
std::string fleetReportExtension(int player);
// `reportPath` without its extension (the text from the last period of its file name on).
std::string withoutExtension(const std::string& reportPath);
std::string fleetReportPath(const std::string& reportPath, int player);

// One player's fleet report as the load has it.
struct FleetReport {
  std::string path;       // names it in messages
  int player = 0;         // whose report it is, 1..16
  bool oldStyle = false;  // GAME.FLE: 12 fields
  std::string bytes;
};

// The fleets of one report line by line, before the merge: every line that names a fleet,
// in file order, with its owner told and its planets matched to the map.
std::vector<Fleet> readFleetReport(const Game& game, const FleetReport& report,
                                   std::vector<LoadWarning>& warnings);

// One row per fleet (owner and number): the owner's own report's line wins, else the line
// that tells the most, of equally full ones that of the lowest player's report (in one
// report, the first). In owner order (those of no known owner last), then number.
FleetTable mergeFleets(std::vector<Fleet> seen);

// Reads every report (side by side) and merges them; what the files held that could not be
// used is appended to `warnings`, report by report in the order given.
FleetTable readFleetReports(const Game& game, std::span<const FleetReport> reports,
                            std::vector<LoadWarning>& warnings);

// How many of a fleet's fields are known: the measure of a line's fullness in the merge.
int knownFleetFields(const Fleet& fleet);

}  // namespace corvane::model

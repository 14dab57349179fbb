// The fleets the players' fleet reports tell of, merged into one table: a fleet seen in
// several reports is one row, known by its owner and its number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::model {

// One merged fleet. Numbers the report left empty or gave as unknown are nullopt; texts it
// left empty are "". Positions (x, y, destX, destY) are map coordinates, as the map file and
// the fleet reports give them; the planet table stores X - 1000 and MaxCoord - Y.
struct Fleet {
  int16_t ownerNo = 0;                  // player 1..16; 0 when the owner could not be told
  int32_t number = 0;                   // the "#N" at the end of its name: stays when it is renamed
  std::string owner;                    // the owning race's name
  std::string name;                     // as the chosen report spells it
  int32_t x = 0, y = 0;                 // position, ly
  std::string planet;                   // the planet it orbits, "" in space
  int32_t planetNo = 0;                 // that planet's row in the planet table, 0 when none or not of the map
  std::string destination;              // "" when it has none ("-- " in the file)
  int32_t destPlanetNo = 0;             // the destination's planet row when it is a planet of the map
  std::optional<int32_t> destX, destY;  // the destination's position where known
  std::string battlePlan;
  std::optional<int32_t> ships;
  std::optional<int32_t> iron, bora, germ, colonists, fuel;
  std::optional<int32_t> mass;  // kT
  std::optional<int32_t> warp;
  std::optional<int32_t> eta;  // years to the destination
  std::optional<int32_t> cloak, scan, pen;
  std::string task;
  // Ships of each kind in the fleet.
  std::optional<int32_t> mining, sweep, laying, terra, unarmed, scout, warship, utility, bomber;
  int16_t sourcePlayer = 0;  // whose report the row was taken from

  bool armed() const { return warship.value_or(0) > 0 || bomber.value_or(0) > 0; }
  bool operator==(const Fleet&) const = default;
};

// In owner, then number order.
using FleetTable = std::vector<Fleet>;

}  // namespace corvane::model

#include "model/lost_planets.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "model/numbers.h"

namespace corvane::model {

void dropLostPlanets(Game& game, int slot, const ReportLines& report, int32_t n) {
  if (slot < 1 || slot > kMaxPlayers) return;
  const Cell& raceName = game.races.at(Attr::RaceName, slot);
  // A race whose name no report revealed owns no planet in the table.
  if (raceName.length() == 0) return;
  const std::string race = raceName.textValue();

  // Every planet the race's own report lists, by trimmed name.
  const size_t count = n <= 0 ? 0 : std::min(static_cast<size_t>(n), report.lines.size());
  std::unordered_set<std::string_view> listed;
  listed.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::string_view name = reportPlanetName(report.lines[i]);
    if (!name.empty()) listed.insert(name);
  }

  // Only the race's own rows are forgotten: another race's planet of the same name stays.
  PlanetTable& t = game.planets;
  const int rows = game.planetRows();
  for (int k = 1; k <= rows; ++k) {
    if (!t.at(k, Col::Owner).textEquals(race)) continue;
    const std::string planet = t.at(k, Col::PlanetName).textValue();
    if (listed.count(trimBlanks(planet)) != 0) continue;
    // Columns Owner..GateMass; SourcePlayer keeps the player whose line last filled the row.
    for (int c = static_cast<int>(Col::Owner); c <= static_cast<int>(Col::GateMass); ++c)
      t.at(k, colAt(c)) = Cell();
  }
}

}  // namespace corvane::model

/*
 * Builds the texts for a list of fleets given as indices into game.fleets, which are used without
 * a range check. One summary wording serves both the status line and its shortened form for a
 * stack, and addFleets writes that line into a readout that hoverReadout has already filled, so it
 * must run second. The rows use the same owner wording but leave an unknown ship count blank.
 */
#include "interaction/fleet_details.h"

namespace corvane::interaction {

using model::Fleet;

namespace {

std::string ownerText(const Fleet& f) {
  if (!f.owner.empty()) return f.owner;
  if (f.ownerNo >= 1) return "Player " + std::to_string(f.ownerNo);
  return "owner unknown";
}

std::string shipsText(const Fleet& f) {
  if (!f.ships) return "ships unknown";
  return std::to_string(*f.ships) + (*f.ships == 1 ? " ship" : " ships");
}

std::string cargoText(const Fleet& f) {
  std::string out;
  const std::pair<const char*, const std::optional<int32_t>&> parts[] = {
      {"Iron", f.iron}, {"Bora", f.bora}, {"Germ", f.germ}, {"Col", f.colonists}};
  for (const auto& [label, value] : parts) {
    // Tests whether the value is present, not whether it is zero: a reported 0 still prints as
    // "Bora 0".
    if (!value) continue;
    if (!out.empty()) out += ", ";
    out += std::string(label) + " " + std::to_string(*value);
  }
  return out;
}

}  // namespace

std::string fleetSummary(const Fleet& f) { return f.name + " (" + ownerText(f) + ", " + shipsText(f) + ")"; }

std::string fleetsLine(const model::Game& game, const std::vector<size_t>& fleets) {
  if (fleets.empty()) return {};
  std::string line = fleetSummary(game.fleets[fleets.front()]);
  // Three fleets give the first one's summary followed by " +2 more".
  if (fleets.size() > 1) line += " +" + std::to_string(fleets.size() - 1) + " more";
  return line;
}

void addFleets(HoverReadout& readout, const model::Game& game, const std::vector<size_t>& fleets) {
  if (!readout.planet || fleets.empty()) return;
  const std::string line = fleetsLine(game, fleets);
  // Over a planet only the status text grows; the tooltip keeps the planet's name.
  if (readout.row > 0) {
    *readout.planet += "   Fleets: " + line;
    return;
  }
  readout.planet = " " + line;
  readout.tooltip = std::string(kTooltipPrefix) + game.fleets[fleets.front()].name;
}

std::vector<FleetRow> fleetRows(const model::Game& game, const std::vector<size_t>& fleets) {
  std::vector<FleetRow> rows;
  rows.reserve(fleets.size());
  for (size_t i : fleets) {
    const Fleet& f = game.fleets[i];
    rows.push_back({f.name, ownerText(f), f.ships ? std::to_string(*f.ships) : std::string(),
                    f.destination.empty() ? std::string("-") : f.destination,
                    f.eta ? std::to_string(*f.eta) + " y" : std::string(), cargoText(f)});
  }
  return rows;
}

}  // namespace corvane::interaction

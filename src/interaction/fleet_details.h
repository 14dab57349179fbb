// What the map tells of the fleets under the pointer: the line of the status row and the
// tooltip while it moves, and the rows of the details panel's "Fleets" page after a click.
#pragma once

#include <string>
#include <vector>

#include "interaction/hover.h"
#include "model/game.h"

namespace corvane::interaction {

// "Scout #3 (Humanoid, 2 ships)": a fleet's name, owner and ships; an owner the reports did
// not tell is "Player N", or "owner unknown"; ships the report did not count, "ships unknown".
std::string fleetSummary(const model::Fleet& fleet);

// The first of `fleets` summed up, and " +N more" for the others stacked with it; "" for none.
std::string fleetsLine(const model::Game& game, const std::vector<size_t>& fleets);

// The readout of a pointer move with the fleets at its point (fleetsPointedAt): over a planet
// the planet's name stays first and the fleets follow ("   Fleets: ..."); in deep space the
// fleets take the place of " Deep Space" and the tooltip invites a click on them. Nothing
// changes while the zoom is armed or dragged (the readout has no planet text then).
void addFleets(HoverReadout& readout, const model::Game& game, const std::vector<size_t>& fleets);

// One row of the "Fleets" page, Latin-1 as the reports keep the texts.
struct FleetRow {
  std::string name, owner, ships, destination, eta, cargo;
  bool operator==(const FleetRow&) const = default;
};
// The page's rows for `fleets`, in their order. The destination "-" when it has none; the ETA
// in years ("2 y") where the report tells it; the cargo as "Iron 10, Bora 0, Germ 5, Col 200",
// what the report did not tell left out, "" when it told none of it.
std::vector<FleetRow> fleetRows(const model::Game& game, const std::vector<size_t>& fleets);

}  // namespace corvane::interaction

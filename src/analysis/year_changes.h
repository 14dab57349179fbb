// What changed on the planets between two years of one game: the events a player acts on
// (planets colonised, captured, abandoned; starbases built, lost, refitted; populations and
// defences falling; planets seen for the first time), from the two years' loaded games.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"

namespace corvane::analysis {

// The kinds of change in their fixed order; a planet can have several. FleetAppearedNear is
// told of the user's planet nearest to a foreign armed fleet that the later year sees within
// the threat distance of the user's planets and the earlier year did not. NotSeenSince is no
// change: the later year's news of the planet is from the earlier year or before, so nothing
// about it can be told (its row says since when it was not seen).
enum class ChangeKind {
  Colonised,
  Captured,
  Abandoned,
  StarbaseBuilt,
  StarbaseLost,
  StarbaseChanged,
  PopulationFell,
  DefencesFell,
  FirstSeen,
  FleetAppearedNear,
  NotSeenSince,
};

// "Colonised" .. "First seen", "Fleet appeared near", and "not seen since" for NotSeenSince.
std::string_view changeKindText(ChangeKind kind);

// One planet and one kind of change. Texts are Latin-1, as the tables keep them.
struct PlanetChange {
  int planetNo = 0;  // the map's planet number
  int row = 0;       // the planet's row in the later year's table
  int x = 0, y = 0;  // map coordinates, as the planet grid shows them
  std::string name;  // the planet's name in the later year
  ChangeKind kind = ChangeKind::FirstSeen;
  // What the change is about, before and after: the owners' names, the starbase designs, the
  // populations or the defences as the reports give them; "" where there was none. For
  // NotSeenSince the years of the planet's news: the earlier year's (when it had a report)
  // and the later year's. For FleetAppearedNear "" and the fleet: its name, then its owner
  // and ships in brackets ("Raider #12 (Orcs, 5 ships)").
  std::string before, after;
  std::string ownerInB;  // the owner's name in the later year, "" for none
  int ownerNoInB = 0;    // its player number, 0 when unknown or none
  bool operator==(const PlanetChange&) const = default;
};

// The changes from year `a` to the later year `b` (a.gameYear < b.gameYear), loaded with the
// same map. Planets are matched by planet number, owners by player number. A planet's
// change counts only where b's news of it is from after a's year (b's year less its
// corrected report age is greater than a's year); a planet whose news in b is older gets a
// NotSeenSince row instead, when its news differ between the years. A planet with no
// report in `a` is "First seen" only when the player whose report shows it in `b` also had
// a report in `a`: a year missing a player's report compares only what both years saw.
// A fleet is matched by owner and number. It has appeared near when the later year sees it
// foreign (by b's race and allies) and armed within b.threatDistance of one of b's user's
// planets, and the earlier year saw it nowhere within that distance of that race's planets;
// as with planets, only where the player whose fleet report shows it in `b` also had one in
// `a` (a year without that report tells nothing of fleets). Rows in planet number order, each
// planet's kinds in their order, its fleets in the fleet table's order.
std::vector<PlanetChange> yearChanges(const model::Game& a, const model::Game& b);

}  // namespace corvane::analysis

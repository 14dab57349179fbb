#include "model/players.h"

#include <algorithm>

#include "model/settings_file.h"

namespace corvane::model {

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A name some player 1..16 carries.
bool isKnownRace(const RaceTable& races, std::string_view name) { return races.findFirst(name) != 0; }

}  // namespace

std::vector<std::string> identifyPlayers(Game& game, PlayerResolver* resolver) {
  PlanetTable& planets = game.planets;
  auto& slots = game.newRaceNames;

  // Every owner name the reports mention, in planet order. A game has at most 16 players,
  // so more distinct names than slots can only come from inconsistent reports; those are
  // kept aside and reported, never placed.
  std::vector<std::string> overflow;
  for (int row = 1; row <= planets.rowCount(); ++row) {
    const Cell& owner = planets.at(row, Col::Owner);
    if (owner.length() == 0) continue;
    std::string name = owner.textValue();
    if (std::find(slots.begin() + 1, slots.end(), name) != slots.end()) continue;
    auto freeSlot = std::find(slots.begin() + 1, slots.end(), std::string());
    if (freeSlot != slots.end())
      *freeSlot = std::move(name);
    else if (!contains(overflow, name))
      overflow.push_back(std::move(name));
  }

  // Names remembered for this game fill the players the reports did not identify.
  readPlayerRacesSection(game);

  for (int j = 1; j <= kMaxPlayers; ++j)
    if (!slots[j].empty() && isKnownRace(game.races, slots[j])) slots[j].clear();
  std::erase_if(overflow, [&](const std::string& n) { return isKnownRace(game.races, n); });

  std::vector<std::string> unplaced;
  for (int j = 1; j <= kMaxPlayers; ++j)
    if (!slots[j].empty()) unplaced.push_back(slots[j]);
  unplaced.insert(unplaced.end(), overflow.begin(), overflow.end());

  if (!unplaced.empty() && resolver) resolver->resolve(unplaced, game.races, game);

  for (int row = 1; row <= planets.rowCount(); ++row) {
    const Cell& owner = planets.at(row, Col::Owner);
    if (owner.length() == 0) continue;
    int player = game.races.findFirst(owner.textValue());
    if (player != 0) planets.at(row, Col::OwnerNo) = Cell::fromInt16(static_cast<int16_t>(player));
  }

  std::erase_if(unplaced, [&](const std::string& n) { return isKnownRace(game.races, n); });
  return unplaced;
}

}  // namespace corvane::model

// Tying the owner names of the reports to player numbers.
#pragma once

#include <string>
#include <vector>

#include "model/game.h"

namespace corvane::model {

// Places race names that no report of the user's identifies: given the names not yet placed
// and the race table, it may assign names to empty players (RaceName). The desktop shows the
// Player Setup dialog; the command line applies --assign; tests script it.
class PlayerResolver {
 public:
  virtual ~PlayerResolver() = default;
  virtual void resolve(const std::vector<std::string>& unplaced, RaceTable& races, Game& game) = 0;
};

// Collects the owner names, applies the settings file, asks the resolver (when there are
// unplaced names and a resolver is given) and sets OwnerNo of every owned planet. Returns
// the owner names that are still without a player number afterwards.
std::vector<std::string> identifyPlayers(Game& game, PlayerResolver* resolver);

}  // namespace corvane::model

#include "model/players.h"
// placeholder, being written
namespace corvane {
std::vector<std::string> identifyPlayers(Game&, PlayerResolver*) { return {}; }
}  // namespace corvane

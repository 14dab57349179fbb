/*
 * Small builders that fill in only the fields a test needs and leave the rest of each object at
 * its defaults.
 */
#include "support/games.h"

namespace corvane::testing {

model::Game gameAt(const TempDir& dir) {
  model::Game g;
  g.setMapPath(dir.file("GAME.MAP"));
  return g;
}

model::ReportLines reportOf(std::string path, std::vector<std::string> lines) {
  model::ReportLines r;
  r.path = std::move(path);
  r.lines = std::move(lines);
  return r;
}

// `player` must be a valid column of the race table.
void nameRace(model::Game& game, int player, const std::string& name) {
  game.races.at(model::Attr::RaceName, player) = model::Cell::fromText(name);
}

}  // namespace corvane::testing

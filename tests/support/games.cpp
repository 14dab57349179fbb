#include "support/games.h"

namespace corvane::testing {

Game gameAt(const TempDir& dir) {
  Game g;
  g.setMapPath(dir.file("GAME.MAP"));
  return g;
}

ReportLines reportOf(std::string path, std::vector<std::string> lines) {
  ReportLines r;
  r.path = std::move(path);
  r.lines = std::move(lines);
  return r;
}

void nameRace(Game& game, int player, const std::string& name) {
  game.races.at(Attr::RaceName, player) = Cell::fromText(name);
}

}  // namespace corvane::testing

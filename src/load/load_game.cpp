#include "load/load_game.h"
namespace corvane {
Game loadGame(const LoadRequest&, const LoadOptions&) { return {}; }
}  // namespace corvane

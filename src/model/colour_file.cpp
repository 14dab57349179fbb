#include "model/colour_file.h"
// placeholder, being written
namespace corvane {
void readRaceColourFile(Game&) {}
std::string colourFileText(const Game&) { return {}; }
void saveRaceColours(const Game&) {}
}  // namespace corvane

#include "model/race_data_file.h"
// placeholder, being written
namespace corvane {
void readRaceDataFile(Game&) {}
std::string raceDataFileText(const RaceTable&) { return {}; }
void writeRaceDataFile(const Game&) {}
}  // namespace corvane

#include "model/settings_file.h"
// placeholder, being written
namespace corvane {
void readPlayerRacesSection(Game&) {}
std::optional<int> readMyRaceSection(const std::string&) { return std::nullopt; }
std::string settingsFileText(const RaceTable&, int) { return {}; }
void writeSettingsFile(const Game&) {}
}  // namespace corvane

#include "model/years_file.h"
// placeholder, being written
namespace corvane {
std::optional<std::array<std::string, kMaxPlayers + 1>> readYearsFile(const std::string&) { return std::nullopt; }
std::string yearsFileText(const std::array<std::string, kMaxPlayers + 1>&) { return {}; }
std::optional<int> readOldMyRaceFile(const std::string&) { return std::nullopt; }
}  // namespace corvane

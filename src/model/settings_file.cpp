#include "model/settings_file.h"

#include <string_view>

#include "model/numbers.h"
#include "model/text_io.h"

namespace corvane {

namespace {

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 7;
constexpr int kVersionRevision = 1;

constexpr std::string_view kPlayerRaces = "[Player Races]";
constexpr std::string_view kMyRace = "[My Race]";

// Reads items until one equals the section name; that item, or nothing at the end.
std::optional<ListReader::Item> seekSection(ListReader& reader, std::string_view section) {
  while (auto item = reader.next())
    if (item->text == section) return item;
  return std::nullopt;
}

// A name line as the file holds it: blanks around it dropped and, when it is wrapped in
// double quotes, the quotes too. The whole line is the name, commas included.
std::string nameOfLine(std::string_view line) {
  std::string_view name = trimBlanks(line);
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  return std::string(name);
}

// The player number of an item: its numeric value rounded to a whole number, when 1..16.
std::optional<int> playerNumber(std::string_view text) {
  double v = roundHalfEven(leadingNumber(text));
  if (v < 1 || v > kMaxPlayers) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

void readPlayerRacesSection(Game& game) {
  if (!fileExists(game.settingsPath)) return;
  const std::string bytes = readFileBytes(game.settingsPath);
  ListReader reader(bytes);
  auto found = seekSection(reader, kPlayerRaces);
  if (!found) return;
  // The names start on the line after the section header, even when something followed the
  // header on its own line.
  if (reader.line() == found->line) reader.restOfLine();
  for (int player = 1; player <= kMaxPlayers; ++player) {
    const int lineNo = reader.line();
    auto line = reader.restOfLine();
    if (!line) break;  // a file that ends early gives the names it has
    std::string name = nameOfLine(*line);
    checkNameLength(name, "race name", game.settingsPath, lineNo);
    // A short list followed by the next section: the section line is no race name.
    if (name == kMyRace || name == kPlayerRaces) break;
    // Names this load's reports already established are kept.
    if (!name.empty() && !game.races.exists(player))
      game.races.at(Attr::RaceName, player) = Cell::fromText(std::move(name));
  }
}

std::optional<int> readMyRaceSection(const std::string& settingsPath) {
  if (!fileExists(settingsPath)) return std::nullopt;
  const std::string bytes = readFileBytes(settingsPath);
  ListReader reader(bytes);
  if (!seekSection(reader, kMyRace)) return std::nullopt;
  auto item = reader.next();
  if (!item) return std::nullopt;
  return playerNumber(item->text);
}

std::string settingsFileText(const RaceTable& races, int myRace) {
  std::string text = "## Corvane V" + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
                     std::to_string(kVersionRevision) + " Game Settings File ##\r\n";
  text += std::string(kPlayerRaces) + "\r\n";
  for (int player = 1; player <= kMaxPlayers; ++player) {
    // One name per line: a line break inside a name would shift every later player.
    std::string name = races.name(player);
    for (char& c : name)
      if (c == '\r' || c == '\n') c = ' ';
    text += name + "\r\n";
  }
  text += std::string(kMyRace) + "\r\n";
  text += " " + std::to_string(myRace) + " \r\n";
  return text;
}

void writeSettingsFile(const std::string& settingsPath, const RaceTable& races, int myRace) {
  if (settingsPath.empty()) throw WriteError("No game is loaded, so there is no settings file");
  replaceFile(settingsPath, settingsFileText(races, myRace));
}

void writeSettingsFile(const Game& game) { writeSettingsFile(game.settingsPath, game.races, game.myRace); }

}  // namespace corvane

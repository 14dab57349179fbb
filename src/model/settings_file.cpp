#include "model/settings_file.h"

#include <string_view>

#include "base/file_writer.h"
#include "model/list_reader.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::model {

namespace {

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

struct NameLine {
  std::string name;
  int line = 0;  // 0 for a player the file names no one for
};

// The lines of "[Player Races]", players 1..16, as the text holds them.
std::array<NameLine, kMaxPlayers + 1> playerRacesOf(std::string_view bytes) {
  std::array<NameLine, kMaxPlayers + 1> names;
  ListReader reader(bytes);
  auto found = seekSection(reader, kPlayerRaces);
  if (!found) return names;
  // The names start on the line after the section header, even when something followed the
  // header on its own line.
  if (reader.line() == found->line) reader.restOfLine();
  for (int player = 1; player <= kMaxPlayers; ++player) {
    const int lineNo = reader.line();
    auto line = reader.restOfLine();
    if (!line) break;  // a file that ends early gives the names it has
    std::string name = nameOfLine(*line);
    // A short list followed by the next section: the section line is no race name.
    if (name == kMyRace || name == kPlayerRaces) break;
    names[static_cast<size_t>(player)] = {std::move(name), lineNo};
  }
  return names;
}

}  // namespace

void readPlayerRacesSection(Game& game) {
  auto bytes = readOptionalFile(game.settingsPath, game.warnings);
  if (!bytes) return;
  SkippedLines control, tooLong;
  std::array<NameLine, kMaxPlayers + 1> names = playerRacesOf(*bytes);
  for (int player = 1; player <= kMaxPlayers; ++player) {
    NameLine& n = names[static_cast<size_t>(player)];
    // Race names come from the reports' text: a line of control bytes or of more text than
    // any name holds is damage, not a race.
    if (holdsControlBytes(n.name)) {
      control.add(n.line);
      continue;
    }
    if (n.name.size() > kMaxNameLength) {
      tooLong.add(n.line);
      continue;
    }
    // Names this load's reports already established are kept.
    if (!n.name.empty() && !game.races.exists(player))
      game.races.at(Attr::RaceName, player) = Cell::fromText(std::move(n.name));
  }
  control.warn(game.warnings, game.settingsPath,
               "holds a NUL or another control character, which no race name holds, and names no player's race");
  tooLong.warn(game.warnings, game.settingsPath,
               "the race name is longer than " + std::to_string(kMaxNameLength) +
                   " characters: no race has it, so the line is skipped");
}

std::array<std::string, kMaxPlayers + 1> playerRaceLines(const std::string& settingsPath) {
  std::array<std::string, kMaxPlayers + 1> lines;
  if (!fileExists(settingsPath)) return lines;
  const std::array<NameLine, kMaxPlayers + 1> names = playerRacesOf(readFileBytes(settingsPath));
  for (size_t p = 1; p < names.size(); ++p) lines[p] = names[p].name;
  return lines;
}

std::optional<int> readMyRaceSection(const std::string& settingsPath, std::vector<LoadWarning>* warnings) {
  std::vector<LoadWarning> told;
  auto bytes = readOptionalFile(settingsPath, told);
  std::optional<int> player;
  if (bytes) {
    ListReader reader(*bytes);
    if (auto section = seekSection(reader, kMyRace)) {
      auto item = reader.next();
      if (item) player = playerNumber(item->text);
      if (!player) {
        const std::string value = item && !item->text.empty() ? "\"" + shownText(item->text) + "\"" : "nothing";
        told.push_back(
            {settingsPath, item ? item->line : section->line,
             std::string(kMyRace) + " holds " + value + ", which is no player number 1..16, and is ignored"});
      }
    }
  }
  if (warnings) warnings->insert(warnings->end(), told.begin(), told.end());
  return player;
}

std::string settingsFileText(const RaceTable& races, int myRace) {
  std::string text = "## Corvane V" CORVANE_VERSION_TEXT " Game Settings File ##\r\n";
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
  if (settingsPath.empty()) throw base::WriteError("No game is loaded, so there is no settings file");
  base::replaceFile(settingsPath, settingsFileText(races, myRace));
}

void writeSettingsFile(const Game& game) { writeSettingsFile(game.settingsPath, game.races, game.myRace); }

}  // namespace corvane::model

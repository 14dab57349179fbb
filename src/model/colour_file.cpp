#include "model/colour_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/file_writer.h"
#include "model/list_reader.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::model {

namespace {

// A colour channel as the file gives it: a whole number 0..255, or nothing.
std::optional<int> channel(const ListReader::Item& item) {
  auto v = wholeNumber(item.text);
  if (!v || *v != floorValue(*v) || *v < 0 || *v > 255) return std::nullopt;
  return static_cast<int>(*v);
}

// The player whose colour a race is drawn in: its PlayerNo, or its own index while the
// analysis has not numbered it (or numbered it outside 1..16).
int colourPlayer(const RaceTable& races, int race) {
  const Cell& no = races.at(Attr::PlayerNo, race);
  if (no.isEmpty()) return race;
  double p = roundHalfEven(no.numericValue());
  if (p < 1 || p > kMaxPlayers) return race;
  return static_cast<int>(p);
}

}  // namespace

void readRaceColourFile(Game& game) {
  auto bytes = readOptionalFile(game.colourPath, game.warnings);
  if (!bytes) return;
  // One record per line; a line that is not a whole record is skipped, so a damaged line
  // never shifts the records after it.
  SkippedLines skipped, tooLong;
  const std::vector<std::string_view> lines = splitLines(*bytes);
  for (size_t k = 0; k < lines.size(); ++k) {
    const int lineNo = static_cast<int>(std::min<size_t>(k + 1, INT32_MAX));
    if (trimBlanks(lines[k]).empty()) continue;
    auto skip = [&] { skipped.add(lineNo); };
    ListReader reader(lines[k], QuoteStyle::Doubled);
    std::vector<ListReader::Item> fields;
    while (fields.size() < 5) {
      auto item = reader.next();
      if (!item) break;
      fields.push_back(std::move(*item));
    }
    // No race has a name that long: the record colours nobody.
    if (!fields.empty() && fields[0].text.size() > kMaxNameLength) {
      tooLong.add(lineNo);
      continue;
    }
    if (fields.size() < 5) {
      skip();
      continue;
    }
    // The player-number field is not used: colours follow the race names.
    auto red = channel(fields[2]);
    auto green = channel(fields[3]);
    auto blue = channel(fields[4]);
    if (!red || !green || !blue || fields[0].text.empty()) {
      skip();
      continue;
    }
    // A race of another game (or one not in this load) is no damage.
    int race = game.races.findFirst(fields[0].text);
    if (race == 0) continue;
    game.colours.set(race, Rgb{*red, *green, *blue});
  }
  skipped.warn(game.warnings, game.colourPath,
               "is no colour record (race name, player, red, green, blue, each colour 0..255) and is skipped");
  tooLong.warn(game.warnings, game.colourPath,
               "the race name is longer than " + std::to_string(kMaxNameLength) +
                   " characters: no race has it, so the record is skipped");
}

std::string colourFileText(const Game& game) {
  std::string text;
  for (int race = 1; race <= kMaxPlayers; ++race) {
    if (!game.races.exists(race)) continue;
    int p = colourPlayer(game.races, race);
    Rgb c = game.colours.of(p);
    text += quotedDoubled(game.races.name(race)) + "," + std::to_string(p) + "," + std::to_string(c.red) + "," +
            std::to_string(c.green) + "," + std::to_string(c.blue) + "\r\n";
  }
  return text;
}

void saveRaceColours(const Game& game) {
  if (game.colourPath.empty()) throw base::WriteError("No game is loaded, so there is no colour file");
  base::replaceFile(game.colourPath, colourFileText(game));
}

}  // namespace corvane::model

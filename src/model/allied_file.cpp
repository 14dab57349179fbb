/*
 * Turns the allied races file into one flag per race and back again. Reading clears the flags
 * first, so a missing file leaves nobody allied, and bad lines are collected by number and
 * reported together at the end. Saving rebuilds the text from the flags, so skipped records are
 * not written back.
 */
#include "model/allied_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/file_writer.h"
#include "model/list_reader.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::model {

void readAlliedFile(Game& game) {
  game.allied = {};
  auto bytes = readOptionalFile(game.alliedPath, game.warnings);
  if (!bytes) return;
  SkippedLines damaged, unknown;
  const std::vector<std::string_view> lines = splitLines(*bytes);
  for (size_t k = 0; k < lines.size(); ++k) {
    const int lineNo = static_cast<int>(std::min<size_t>(k + 1, INT32_MAX));
    if (trimBlanks(lines[k]).empty()) continue;
    ListReader reader(lines[k], QuoteStyle::Doubled);
    const auto name = reader.next();
    const auto number = reader.next();
    const std::optional<double> player = number ? wholeNumber(number->text) : std::nullopt;
    // The range is checked before the cast to int below: 2.5, 0 and 17 are all refused. The last
    // reader.next() refuses a line with a third field.
    if (!name || !player || *player != floorValue(*player) || *player < 1 || *player > kMaxPlayers ||
        reader.next()) {
      damaged.add(lineNo);
      continue;
    }
    // The name wins over the number: if "Hulk",2 finds Hulk as race 5, race 5 is marked. Index 0
    // means no match, and an empty name goes straight there.
    int race = name->text.empty() ? 0 : game.races.findFirst(name->text);
    const int p = static_cast<int>(*player);
    // A race met in another year of the game: its place is kept by its number.
    if (race == 0 && !game.races.exists(p)) race = p;
    if (race == 0) {
      unknown.add(lineNo);
      continue;
    }
    // The user's own fleets are never a foreign threat, allied or not.
    if (race != game.myRace) game.allied[static_cast<size_t>(race)] = true;
  }
  damaged.warn(game.warnings, game.alliedPath,
               "is no allied race record (the race's name in double quotes, its player 1..16) and is skipped");
  unknown.warn(game.warnings, game.alliedPath,
               "names a race that is not this game's race of that player, so the record is skipped");
}

std::string alliedFileText(const Game& game) {
  std::string text;
  for (int p = 1; p <= kMaxPlayers; ++p) {
    // The user's own race is left out here too, even if its flag is set.
    if (!game.allied[static_cast<size_t>(p)] || p == game.myRace) continue;
    text += quotedDoubled(game.races.name(p)) + "," + std::to_string(p) + "\r\n";
  }
  return text;
}

void saveAllies(const Game& game) {
  if (game.alliedPath.empty()) throw base::WriteError("No game is loaded, so there is no allied races file");
  base::replaceFile(game.alliedPath, alliedFileText(game));
}

}  // namespace corvane::model

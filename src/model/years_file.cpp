/*
 * Reads and writes the text file that holds one year per player, and reads the older file that
 * names a single player. Reading goes from raw bytes to lines to list items, and line position
 * alone ties a year to its player. Doubtful content is kept or passed over with a warning instead
 * of failing the load. Writing builds the whole text first and then hands it to the file
 * replacement.
 */
#include "model/years_file.h"

#include <algorithm>
#include <cstdint>

#include "base/file_writer.h"
#include "model/list_reader.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::model {

std::optional<YearsFileEntries> readYearsFileEntries(const std::string& path, std::vector<LoadWarning>* warnings) {
  // Warnings gather here first, so the caller's list is optional and is only appended to, on the
  // early return as well as at the end.
  std::vector<LoadWarning> told;
  auto bytes = readOptionalFile(path, told);
  if (!bytes) {
    if (warnings) warnings->insert(warnings->end(), told.begin(), told.end());
    return std::nullopt;
  }
  // One line per player, read line by line: a stray comma or a lost line end then spoils
  // one player's year, not every year after it.
  const std::vector<std::string_view> lines = splitLines(*bytes);
  YearsFileEntries entries;
  SkippedLines severalItems, notYears, extraLines;
  std::string firstSeveral, firstNotYear;
  for (size_t k = 0; k < lines.size(); ++k) {
    // Clamped before the cast, so a line count beyond the int range cannot overflow the warning's
    // line number.
    const int lineNo = static_cast<int>(std::min<size_t>(k + 1, INT32_MAX));
    // Blank lines past the last player are passed over silently; only those with text are counted
    // for the warning.
    if (k >= static_cast<size_t>(kMaxPlayers)) {
      if (!trimBlanks(lines[k]).empty()) extraLines.add(lineNo);
      continue;
    }
    const int player = static_cast<int>(k) + 1;
    ListReader reader(lines[k], QuoteStyle::Doubled);
    std::optional<ListReader::Item> item = reader.next();
    // A blank line gives an empty year, which raises no warning below.
    std::string year = item ? std::move(item->text) : std::string();
    // The line as the file is written holds the one item, quoted or not, and blanks.
    const std::string_view whole = trimBlanks(lines[k]);
    // Rebuilds what the line should look like and compares. For 2410,2411 the item is 2410 but the
    // whole line differs, so it is told; the year 2410 is still kept.
    const bool oneItem = item && item->quoted ? whole == quotedDoubled(year) : whole == year;
    if (!oneItem) {
      // Only the first such line supplies the wording, as the warning is given once and points at
      // that line.
      if (severalItems.count == 0)
        firstSeveral = "is not written as one year: player " + std::to_string(player) + "'s year is taken as \"" +
                       shownText(year) + "\" and the rest of the line is ignored";
      severalItems.add(lineNo);
    }
    if (!year.empty() && !wholeNumber(year)) {
      if (notYears.count == 0)
        firstNotYear = "player " + std::to_string(player) + "'s year \"" + shownText(year) + "\" is no number";
      notYears.add(lineNo);
    }
    // The text is stored even when it is no number, so callers must not assume that a year parses.
    entries.years[static_cast<size_t>(player)] = std::move(year);
    entries.lines[static_cast<size_t>(player)] = lineNo;
  }
  severalItems.warn(told, path, firstSeveral);
  notYears.warn(told, path, firstNotYear);
  if (lines.size() < static_cast<size_t>(kMaxPlayers)) {
    const std::string held = std::to_string(lines.size());
    told.push_back({path, 0,
                    lines.empty() ? std::string("the file is empty: it holds no player's year")
                                  : "the file ends after player " + held + "'s year: the players after " + held +
                                        " have none"});
  }
  extraLines.warn(told, path, "lies after the 16 players' years and is ignored");
  if (warnings) warnings->insert(warnings->end(), told.begin(), told.end());
  return entries;
}

std::optional<std::array<std::string, kMaxPlayers + 1>> readYearsFile(const std::string& path) {
  // No warning list is passed, so a missing file and an unreadable one look the same to the
  // caller.
  auto entries = readYearsFileEntries(path);
  if (!entries) return std::nullopt;
  return entries->years;
}

std::string yearsFileText(const std::array<std::string, kMaxPlayers + 1>& years) {
  std::string text;
  // Starts at 1 because index 0 belongs to no player; doubling the quotes matches the
  // QuoteStyle::Doubled used in reading.
  for (int player = 1; player <= kMaxPlayers; ++player) text += quotedDoubled(years[player]) + "\r\n";
  return text;
}

void writeYearsFile(const std::string& path, const std::array<std::string, kMaxPlayers + 1>& years) {
  if (path.empty()) throw base::WriteError("No map is chosen, so there is no years file");
  base::replaceFile(path, yearsFileText(years));
}

std::optional<int> readOldMyRaceFile(const std::string& path, std::vector<LoadWarning>* warnings) {
  std::vector<LoadWarning> told;
  auto bytes = readOptionalFile(path, told);
  std::optional<int> player;
  if (bytes) {
    ListReader reader(*bytes);
    auto item = reader.next();
    // The number of the first item, rounded to a whole player number; anything that is not
    // a player 1..16 names nobody.
    if (item) {
      const double v = roundHalfEven(leadingNumber(item->text));
      // The range is tested on the double, before the cast, since casting a value too large for
      // int is undefined. A value of 16.5 rounds to 16 and passes, while 0.5 rounds to 0 and names
      // nobody.
      if (v >= 1 && v <= kMaxPlayers) player = static_cast<int>(v);
    }
    if (!item)
      told.push_back({path, 0, "the file is empty: it names no player"});
    else if (!player)
      told.push_back({path, item->line,
                      (item->text.empty() ? std::string("holds no player number")
                                          : "holds \"" + shownText(item->text) + "\", which is no player number") +
                          " 1..16, and is ignored"});
  }
  if (warnings) warnings->insert(warnings->end(), told.begin(), told.end());
  return player;
}

}  // namespace corvane::model

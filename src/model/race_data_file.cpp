#include "model/race_data_file.h"

#include "base/file_writer.h"
#include "model/list_reader.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::model {

namespace {

// After the name, a record holds the habitability ranges (attributes 8..13) and then the
// immunities, the primary trait, the 14 lesser traits and the notes (attributes 19..37).
constexpr int kRangeFirst = static_cast<int>(Attr::MinGrav);
constexpr int kRangeLast = static_cast<int>(Attr::MaxRad);
constexpr int kTraitFirst = static_cast<int>(Attr::GravImmune);
constexpr int kTraitLast = static_cast<int>(Attr::RaceNotes);
constexpr int kValuesPerRecord = (kRangeLast - kRangeFirst + 1) + (kTraitLast - kTraitFirst + 1);
static_assert(kValuesPerRecord == 25);

// An item as the file gives it: a quoted item is a text, an unquoted number a number, an
// empty item nothing; any other unquoted item is kept as its text.
Cell cellOfItem(const ListReader::Item& item) {
  if (item.quoted) return Cell::fromText(item.text);
  if (item.text.empty()) return Cell();
  if (auto v = wholeNumber(item.text)) return Cell::fromDouble(*v);
  return Cell::fromText(item.text);
}

// One value per line, write style: texts in double quotes, numbers plain, nothing for Empty.
// Quotes inside a text are doubled and line breaks kept inside the quotes, so notes of any
// content read back as written; other texts keep the one-line layout.
std::string lineOfCell(const Cell& c) {
  switch (c.kind()) {
    case Cell::Kind::Empty: return "\r\n";
    case Cell::Kind::Text: return quotedDoubled(c.textValue()) + "\r\n";
    default: return numberText(c.numericValue()) + "\r\n";
  }
}

}  // namespace

void readRaceDataFile(Game& game) {
  auto bytes = readOptionalFile(game.raceDataPath, game.warnings);
  if (!bytes) return;
  ListReader reader(*bytes, QuoteStyle::Doubled);
  SkippedLines tooLong;
  auto tellTooLong = [&] {
    tooLong.warn(game.warnings, game.raceDataPath,
                 "the race name is longer than " + std::to_string(kMaxNameLength) +
                     " characters: no race has it, so the record is skipped");
  };
  while (auto name = reader.next()) {
    // The last race of that name takes the record; an empty name belongs to no race, nor
    // does one longer than any race's name (its record is passed over whole).
    int race = 0;
    if (name->text.size() > kMaxNameLength)
      tooLong.add(name->line);
    else if (!name->text.empty())
      race = game.races.findLast(name->text);
    for (int k = 0; k < kValuesPerRecord; ++k) {
      auto item = reader.next();
      if (!item) {
        tellTooLong();
        // A record cut short keeps what it has.
        game.warnings.push_back({game.raceDataPath, name->line,
                                 "the race's record is cut short: " + std::to_string(k) + " of its " +
                                     std::to_string(kValuesPerRecord) + " values follow the name"});
        return;
      }
      if (race == 0) continue;
      int attr =
          k < kRangeLast - kRangeFirst + 1 ? kRangeFirst + k : kTraitFirst + (k - (kRangeLast - kRangeFirst + 1));
      game.races.at(attrAt(attr), race) = cellOfItem(*item);
    }
  }
  tellTooLong();
}

std::string raceDataFileText(const RaceTable& races) {
  std::string text;
  for (int race = 1; race <= kMaxPlayers; ++race) {
    if (!races.exists(race)) continue;
    text += quotedDoubled(races.name(race)) + "\r\n";
    for (int a = kRangeFirst; a <= kRangeLast; ++a) text += lineOfCell(races.at(attrAt(a), race));
    for (int a = kTraitFirst; a <= kTraitLast; ++a) text += lineOfCell(races.at(attrAt(a), race));
  }
  return text;
}

void carryRaceData(const RaceTable& from, RaceTable& to) {
  for (int race = 1; race <= kMaxPlayers; ++race) {
    if (!from.exists(race)) continue;
    const int there = to.findLast(from.name(race));
    if (there == 0) continue;
    for (int a = kRangeFirst; a <= kRangeLast; ++a) to.at(attrAt(a), there) = from.at(attrAt(a), race);
    for (int a = kTraitFirst; a <= kTraitLast; ++a) to.at(attrAt(a), there) = from.at(attrAt(a), race);
  }
}

void writeRaceDataFile(const Game& game) {
  if (game.raceDataPath.empty()) throw base::WriteError("No game is loaded, so there is no race data file");
  base::replaceFile(game.raceDataPath, raceDataFileText(game.races));
}

}  // namespace corvane::model

#include "model/years_file.h"

#include "model/numbers.h"
#include "model/text_io.h"

namespace corvane {

std::optional<YearsFileEntries> readYearsFileEntries(const std::string& path) {
  if (!fileExists(path)) return std::nullopt;
  const std::string bytes = readFileBytes(path);
  ListReader reader(bytes, QuoteStyle::Doubled);
  YearsFileEntries entries;
  // A shorter file gives the years it has; the rest stay empty.
  for (int player = 1; player <= kMaxPlayers; ++player) {
    auto item = reader.next();
    if (!item) break;
    entries.years[player] = std::move(item->text);
    entries.lines[player] = item->line;
  }
  return entries;
}

std::optional<std::array<std::string, kMaxPlayers + 1>> readYearsFile(const std::string& path) {
  auto entries = readYearsFileEntries(path);
  if (!entries) return std::nullopt;
  return entries->years;
}

std::string yearsFileText(const std::array<std::string, kMaxPlayers + 1>& years) {
  std::string text;
  for (int player = 1; player <= kMaxPlayers; ++player) text += quotedDoubled(years[player]) + "\r\n";
  return text;
}

void writeYearsFile(const std::string& path, const std::array<std::string, kMaxPlayers + 1>& years) {
  if (path.empty()) throw WriteError("No map is chosen, so there is no years file");
  replaceFile(path, yearsFileText(years));
}

std::optional<int> readOldMyRaceFile(const std::string& path) {
  if (!fileExists(path)) return std::nullopt;
  const std::string bytes = readFileBytes(path);
  ListReader reader(bytes);
  auto item = reader.next();
  if (!item) return std::nullopt;
  // The number of the first item, rounded to a whole player number; anything that is not
  // a player 1..16 names nobody.
  double v = roundHalfEven(leadingNumber(item->text));
  if (v < 1 || v > kMaxPlayers) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace corvane

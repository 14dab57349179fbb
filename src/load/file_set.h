// Choosing what to load for a map: the report files found beside it, the player preselected
// as the user's own, the report years, and the checks a file set must pass before a load.
// The file-set dialog and `corvane dump` both decide through these.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "load/load_game.h"

namespace corvane::load {

// What lies beside a map file. Names are matched without regard to case; of several names
// that differ only in case, the exact one (the map's base and the extension as written
// here) is used, else the first in byte order, and the others are passed over.
struct FileDiscovery {
  std::string mapPath;
  std::array<std::string, model::kMaxPlayers + 1> reportPaths;  // base + ".P" + n, "" when absent
  std::string plaPath;                                          // base + ".PLA", "" when absent
  bool anyPlayerFile = false;                                   // some file named base + ".P" followed by anything
  std::string yearsPath;                                        // base + ".YRS" (whether or not it exists)
  std::string oldMyRacePath;                                    // base + ".CVR"
  std::optional<std::array<std::string, model::kMaxPlayers + 1>> years;  // the years file's texts
  std::array<int, model::kMaxPlayers + 1> yearLines{};                   // the line of each player's year in it
  std::optional<int> oldMyRace;                                          // the old my-race file's player
  std::optional<int> rememberedMyRace;                                   // "[My Race]" of the settings file
  // The other spellings of each report's name, passed over for the one used.
  std::array<std::vector<std::string>, model::kMaxPlayers + 1> reportsPassedOver;
  std::vector<std::string> plaPassedOver;
  // What the years file, the old my-race file and "[My Race]" of the settings file could not
  // give, and the spellings of the first two passed over: told with the load.
  std::vector<model::LoadWarning> warnings;
  int newStyleCount() const;
};

FileDiscovery discoverGameFiles(const std::string& mapPath);

// The choice the dialog shows once a map is chosen: every report selected, the lowest player
// with a report (or the remembered one) as the user's own, the years file in the year boxes.
// With `useOldStyle` the single ".PLA" report is slot 1 and the user's own.
struct FileSetChoice {
  std::array<model::GameFileSlot, model::kMaxPlayers + 1> fileSet;  // path, selected flag; year filled on confirm
  std::array<std::string, model::kMaxPlayers + 1> yearBoxes;
  int16_t myRace = 0;
  model::DataMode dataMode = model::DataMode::Advanced;  // Basic: the old-style report
  // What the load tells beside its own warnings: those of the discovery, and for the report
  // of each slot the spellings passed over for it (told when the report is used).
  std::vector<model::LoadWarning> warnings;
  std::array<std::vector<model::LoadWarning>, model::kMaxPlayers + 1> slotWarnings;
};

// Nothing when the map has no player file at all ("No Player files found for this map").
std::optional<FileSetChoice> initialChoice(const FileDiscovery& found, bool useOldStyle);

// A confirmation the checks refused: the message to show, and what the dialog does next.
struct FileSetRefusal {
  std::string message;
  std::optional<std::string> soiText;  // the SOI box is corrected to this ("50" or "500")
  bool chooseMapAgain = false;         // the file set no longer fits the folder: choose the map again
  // For a refusal of the report years: the players whose year boxes it is about (a year above
  // the game year, or any year while the game has none), so a caller can tell where they came from.
  std::vector<int> yearPlayers;
  bool operator==(const FileSetRefusal&) const = default;
};

// The SOI box as the user types: a value above 500 is refused at once and becomes "500".
std::optional<FileSetRefusal> checkTypedSoi(const std::string& soiText);

// The dialog's confirmation checks, in order. On success fills `out` (without the borders
// choice of the load mode, which the caller makes) and returns nothing; otherwise returns
// the message of the first failed check. `soiText` and `gameYearText` are the texts typed.
std::optional<FileSetRefusal> checkFileSet(const FileSetChoice& choice, const std::string& mapPath,
                                           const std::string& soiText, const std::string& gameYearText,
                                           LoadRequest& out);
// The same checks, for callers that only need the message.
std::optional<std::string> confirmFileSet(const FileSetChoice& choice, const std::string& mapPath,
                                          const std::string& soiText, const std::string& gameYearText,
                                          LoadRequest& out);

// "Remember My Race": writes the settings file beside the map with `myRace` as the user's
// player. The race names written are the file's own when it exists (the names of the last
// load may belong to another game) and empty when it does not. Throws WriteError, or
// LoadError when the existing file cannot be read.
void rememberMyRace(const std::string& mapPath, int myRace);

}  // namespace corvane::load

/*
 * Turns the 1-based enum values and player numbers of the game tables into names, race indices and
 * colours. Each lookup reads a constant array at position minus one, so the order of those arrays
 * must follow the enums in the header. The race searches run over the table's own cells and share
 * 0 as their "no match" answer. The length check stands apart: it holds no state and reports only
 * by throwing.
 */
#include "model/tables.h"

#include "model/load_error.h"

namespace corvane::model {

namespace {
// Position is the only link to Col: entry 0 is PlanetNo, entry 39 SourcePlayer. A new column needs
// its name at the same place here. A name left out still compiles, since the array fills up with
// empty views, and shifts every name after the gap. The number inside a name is no index:
// RawField28 is column 26.
constexpr std::array<std::string_view, kPlanetColumns> kColumnNames = {
    "PlanetNo",   "PosX",         "PosY",       "PlanetName", "Owner",       "Starbase",  "AgeText",
    "Population", "SOI",          "Hab",        "Mines",      "Factories",   "Resources", "Defenses",
    "StoredIron", "StoredBora",   "StoredGerm", "IronMR",     "BoraMR",      "GermMR",    "IronMC",
    "BoraMC",     "GermMC",       "AgeYears",   "TerraValue", "RawField28",  "OwnerNo",   "HasReport",
    "Grav",       "Temp",         "Rad",        "OrigGrav",   "OrigTemp",    "OrigRad",   "GateRange",
    "ScanRange",  "PenScanRange", "StarsScore", "GateMass",   "SourcePlayer"};

// Runs in the order of Attr, with the same need to stay in step. The LRT names must stay
// contiguous, because lrt(k) computes its attribute from LRT1: lrt(14) is 23 + 13 = 36, just
// before RaceNotes at 37.
constexpr std::array<std::string_view, kRaceAttributes> kAttributeNames = {"RaceName",       "MajorPlanets",
                                                                           "TotalPlanets",   "TotalPopulation",
                                                                           "TotalMines",     "TotalFactories",
                                                                           "TotalResources", "MinGrav",
                                                                           "MaxGrav",        "MinTemp",
                                                                           "MaxTemp",        "MinRad",
                                                                           "MaxRad",         "Territory",
                                                                           "TotalIron",      "TotalBora",
                                                                           "TotalGerm",      "PlayerNo",
                                                                           "GravImmune",     "TempImmune",
                                                                           "RadImmune",      "PRT",
                                                                           "LRT1",           "LRT2",
                                                                           "LRT3",           "LRT4",
                                                                           "LRT5",           "LRT6",
                                                                           "LRT7",           "LRT8",
                                                                           "LRT9",           "LRT10",
                                                                           "LRT11",          "LRT12",
                                                                           "LRT13",          "LRT14",
                                                                           "RaceNotes"};

// The sixteen player colours every load starts from.
constexpr std::array<Rgb, kMaxPlayers> kDefaultColours = {{{255, 0, 0},
                                                           {0, 255, 0},
                                                           {0, 0, 255},
                                                           {255, 255, 0},
                                                           {255, 0, 255},
                                                           {0, 255, 255},
                                                           {200, 200, 255},
                                                           {255, 128, 0},
                                                           {255, 0, 128},
                                                           {0, 255, 128},
                                                           {128, 255, 0},
                                                           {0, 128, 255},
                                                           {128, 0, 255},
                                                           {255, 64, 0},
                                                           {0, 255, 64},
                                                           {64, 0, 255}}};
}  // namespace

void checkNameLength(std::string_view name, const char* what, const std::string& file, int line) {
  // The limit itself is allowed: 255 passes, 256 throws. size() counts bytes, so a multi-byte
  // character counts more than once.
  if (name.size() <= kMaxNameLength) return;
  throw LoadError(
      file, line,
      std::string("the ") + what + " is longer than " + std::to_string(kMaxNameLength) + " characters");
}

// Expects c in 1..40; neither this nor colAt checks it. The view points at a string literal and
// stays valid for the whole run.
std::string_view columnName(Col c) { return kColumnNames[static_cast<int>(c) - 1]; }
std::string_view attributeName(Attr a) { return kAttributeNames[static_cast<int>(a) - 1]; }

int RaceTable::findFirst(std::string_view name) const {
  // Starts at 1, so race 0 is never a match and 0 is free to mean none.
  for (int r = 1; r <= kMaxPlayers; ++r)
    if (at(Attr::RaceName, r).textEquals(name)) return r;
  // 0 is still a valid row of the table, so a caller that doesn't test for it reads race 0's
  // cells.
  return 0;
}

int RaceTable::findLast(std::string_view name) const {
  // Differs from findFirst only when names repeat: with one name at players 3 and 7, this gives 7
  // and findFirst 3.
  for (int r = kMaxPlayers; r >= 1; --r)
    if (at(Attr::RaceName, r).textEquals(name)) return r;
  return 0;
}

RaceColours RaceColours::defaults() {
  RaceColours c;
  // set takes the player number and subtracts one itself, so only the array index is shifted here.
  // Player 8 takes entry 7, {255, 128, 0}, stored at values 7, 23 and 39.
  for (int p = 1; p <= kMaxPlayers; ++p) c.set(p, kDefaultColours[p - 1]);
  return c;
}

}  // namespace corvane::model

// The tables of one game: planets (40 columns), races (37 attributes for races 0..16),
// race colours and the influence grid, with the names the program and its files use.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/cell.h"

namespace corvane::model {

constexpr int kMaxPlayers = 16;

// The longest race or planet name a file may hold. The game's names are far shorter; a longer
// one can only come from a damaged file, and every view that lists names (each planet's
// habitability for every race, the grid, the legend) would repeat it.
constexpr size_t kMaxNameLength = 255;

// Throws the LoadError of a file whose `what` ("race name", "planet name") on `line` is
// longer than kMaxNameLength; does nothing for a name within it.
void checkNameLength(std::string_view name, const char* what, const std::string& file, int line);

enum class Col : int {
  PlanetNo = 1,
  PosX,
  PosY,
  PlanetName,
  Owner,
  Starbase,
  AgeText,
  Population,
  SOI,
  Hab,
  Mines,
  Factories,
  Resources,
  Defenses,
  StoredIron,
  StoredBora,
  StoredGerm,
  IronMR,
  BoraMR,
  GermMR,
  IronMC,
  BoraMC,
  GermMC,
  AgeYears,
  TerraValue,
  RawField28,
  OwnerNo,
  HasReport,
  Grav,
  Temp,
  Rad,
  OrigGrav,
  OrigTemp,
  OrigRad,
  GateRange,
  ScanRange,
  PenScanRange,
  StarsScore,
  GateMass,
  SourcePlayer
};
constexpr int kPlanetColumns = 40;
// Column name as the program shows and exports it ("PlanetNo" .. "SourcePlayer").
std::string_view columnName(Col c);
inline Col colAt(int n) { return static_cast<Col>(n); }

enum class Attr : int {
  RaceName = 1,
  MajorPlanets,
  TotalPlanets,
  TotalPopulation,
  TotalMines,
  TotalFactories,
  TotalResources,
  MinGrav,
  MaxGrav,
  MinTemp,
  MaxTemp,
  MinRad,
  MaxRad,
  Territory,
  TotalIron,
  TotalBora,
  TotalGerm,
  PlayerNo,
  GravImmune,
  TempImmune,
  RadImmune,
  PRT,
  LRT1,
  LRT2,
  LRT3,
  LRT4,
  LRT5,
  LRT6,
  LRT7,
  LRT8,
  LRT9,
  LRT10,
  LRT11,
  LRT12,
  LRT13,
  LRT14,
  RaceNotes
};
constexpr int kRaceAttributes = 37;
// Attribute name ("RaceName" .. "RaceNotes", the traits as "LRT1".."LRT14").
std::string_view attributeName(Attr a);
inline Attr attrAt(int n) { return static_cast<Attr>(n); }
inline Attr lrt(int k) { return static_cast<Attr>(static_cast<int>(Attr::LRT1) + k - 1); }  // k = 1..14

// One row per planet of the map, rows 1..rowCount() in the map's order.
class PlanetTable {
 public:
  PlanetTable() = default;
  explicit PlanetTable(int rows) : rows_(rows), cells_(static_cast<size_t>(rows) * kPlanetColumns) {}

  int rowCount() const { return rows_; }
  Cell& at(int row, Col c) { return cells_[index(row, c)]; }
  const Cell& at(int row, Col c) const { return cells_[index(row, c)]; }
  double num(int row, Col c) const { return at(row, c).numericValue(); }

  bool operator==(const PlanetTable&) const = default;

 private:
  size_t index(int row, Col c) const {
    return static_cast<size_t>(row - 1) * kPlanetColumns + (static_cast<int>(c) - 1);
  }
  int rows_ = 0;
  std::vector<Cell> cells_;
};

// Attributes of races 0..16; race s (1..16) is player s, race 0 stays Empty.
class RaceTable {
 public:
  RaceTable() : cells_(static_cast<size_t>(kRaceAttributes) * (kMaxPlayers + 1)) {}

  Cell& at(Attr a, int race) { return cells_[index(a, race)]; }
  const Cell& at(Attr a, int race) const { return cells_[index(a, race)]; }
  double num(Attr a, int race) const { return at(a, race).numericValue(); }

  std::string name(int race) const { return at(Attr::RaceName, race).textValue(); }
  bool exists(int race) const { return at(Attr::RaceName, race).length() > 0; }
  // Race index 1..16 whose name equals `name`; the first or the last match; 0 when none.
  int findFirst(std::string_view name) const;
  int findLast(std::string_view name) const;

  bool operator==(const RaceTable&) const = default;

 private:
  size_t index(Attr a, int race) const {
    return static_cast<size_t>(race) * kRaceAttributes + (static_cast<int>(a) - 1);
  }
  std::vector<Cell> cells_;
};

struct Rgb {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// 48 values: red of slot s at s, green at 16 + s, blue at 32 + s; slot s is player s + 1.
class RaceColours {
 public:
  RaceColours() { values_.fill(0); }
  static RaceColours defaults();

  Rgb of(int player) const {
    int s = player - 1;
    return {values_[s], values_[16 + s], values_[32 + s]};
  }
  void set(int player, Rgb c) {
    int s = player - 1;
    values_[s] = static_cast<int16_t>(c.red);
    values_[16 + s] = static_cast<int16_t>(c.green);
    values_[32 + s] = static_cast<int16_t>(c.blue);
  }
  bool operator==(const RaceColours&) const = default;

 private:
  std::array<int16_t, 48> values_;
};

// Owner and strength per cell (i, j), i the column and j the row, both 0..cells.
class InfluenceGrid {
 public:
  InfluenceGrid() = default;
  explicit InfluenceGrid(int cells) : cells_(cells), owner_(size(cells), 0), strength_(size(cells), 0) {}

  int cells() const { return cells_; }  // GridCells: indices run 0..cells()
  int16_t owner(int i, int j) const { return owner_[index(i, j)]; }
  int16_t strength(int i, int j) const { return strength_[index(i, j)]; }
  void set(int i, int j, int16_t owner, int16_t strength) {
    owner_[index(i, j)] = owner;
    strength_[index(i, j)] = strength;
  }
  // Column-major storage: the cells of column i are contiguous.
  int16_t* ownerColumn(int i) { return owner_.data() + index(i, 0); }
  int16_t* strengthColumn(int i) { return strength_.data() + index(i, 0); }
  const int16_t* ownerColumn(int i) const { return owner_.data() + index(i, 0); }
  const int16_t* strengthColumn(int i) const { return strength_.data() + index(i, 0); }

  bool operator==(const InfluenceGrid&) const = default;

 private:
  static size_t size(int cells) { return static_cast<size_t>(cells + 1) * (cells + 1); }
  size_t index(int i, int j) const { return static_cast<size_t>(i) * (cells_ + 1) + j; }
  int cells_ = 0;
  std::vector<int16_t> owner_;
  std::vector<int16_t> strength_;
};

struct UniverseGeometry {
  int16_t maxCoord = 0;   // largest map coordinate rounded up to the next multiple of 100
  int16_t gridCells = 0;  // cells per side of the influence grid (650)
  double lyPerCell = 0;   // (MaxCoord - 1000) / 650
  double drawScale = 0;   // 10000 / (MaxCoord - 1000)
  bool operator==(const UniverseGeometry&) const = default;
};

// The part of the universe shown, in stored coordinates.
struct ViewWindow {
  int16_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool operator==(const ViewWindow&) const = default;
};

}  // namespace corvane::model

#include "model/map_file.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::model {

namespace {

struct MapRecord {
  int32_t number = 0;
  int32_t x = 0;
  int32_t y = 0;
  std::string name;
};

// The extent of a universe is kept in 16 bits: a coordinate of 32700 or more would make
// MaxCoord overflow.
constexpr int64_t kCoordinateLimit = 32700;
constexpr int64_t kLargestMaxCoord = kCoordinateLimit;

// Stored coordinates are X - 1000 and MaxCoord - Y, 32-bit integers; a map coordinate whose
// stored value would not fit is refused. Smaller coordinates, even below the universe's
// 1000, are kept as read.
bool storedCoordinatesFit(int64_t x, int64_t y) {
  return x - 1000 >= INT32_MIN && kLargestMaxCoord - y <= INT32_MAX;
}

// One planet line: number, X and Y as tab-separated whole numbers, then the name, which is
// the rest of the line (a comma is part of it; surrounding double quotes are dropped).
MapRecord parseRecord(const std::string& path, int lineNo, std::string_view line) {
  MapRecord r;
  size_t pos = 0;
  int32_t* targets[3] = {&r.number, &r.x, &r.y};
  static constexpr const char* kWhat[3] = {"planet number", "X coordinate", "Y coordinate"};
  for (int k = 0; k < 3; ++k) {
    size_t tab = line.find('\t', pos);
    if (tab == std::string_view::npos)
      throw LoadError(path, lineNo, "expected number, X, Y and name separated by tabs");
    auto value = wholeNumber(line.substr(pos, tab - pos));
    if (!value || *value != std::floor(*value))
      throw LoadError(path, lineNo, std::string("the ") + kWhat[k] + " is not a whole number");
    if (std::fabs(*value) > INT32_MAX)
      throw LoadError(path, lineNo, std::string("the ") + kWhat[k] + " is out of range");
    *targets[k] = static_cast<int32_t>(*value);
    pos = tab + 1;
  }
  if (r.x >= kCoordinateLimit || r.y >= kCoordinateLimit)
    throw LoadError(path, lineNo, "a planet coordinate is too large for a universe");
  if (!storedCoordinatesFit(r.x, r.y)) throw LoadError(path, lineNo, "a planet coordinate is out of range");
  std::string_view name = trimBlanks(line.substr(pos));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  checkNameLength(name, "planet name", path, lineNo);
  r.name = std::string(name);
  return r;
}

// Calls fn(record) for every planet record of the map file.
template <typename Fn>
void forEachRecord(const std::string& path, Fn&& fn) {
  std::string text = readFileBytes(path);
  auto lines = splitLines(text);
  for (size_t k = 1; k < lines.size(); ++k) {  // line 1 is the header
    if (trimBlanks(lines[k]).empty()) continue;
    fn(parseRecord(path, static_cast<int>(k + 1), lines[k]));
  }
}

}  // namespace

UniverseGeometry geometryForExtent(int32_t extent) {
  UniverseGeometry g;
  // Rounded up to the next multiple of 100, always at least one above the extent.
  int32_t maxCoord = static_cast<int32_t>(std::floor(extent / 100.0) + 1) * 100;
  g.maxCoord = static_cast<int16_t>(maxCoord);
  double s = maxCoord - 1000;
  g.lyPerCell = s / 650;
  g.gridCells = static_cast<int16_t>(std::floor(s / g.lyPerCell));
  g.drawScale = 10000 / s;
  return g;
}

void scanMapFile(Game& game) {
  int32_t count = 0;
  int32_t maxX = 0;
  int32_t maxY = 0;
  forEachRecord(game.mapPath, [&](const MapRecord& r) {
    ++count;
    if (r.x > maxX) maxX = r.x;
    if (r.y > maxY) maxY = r.y;
  });
  if (count == 0) throw LoadError(game.mapPath, 0, "the map lists no planet");
  int32_t extent = maxX > maxY ? maxX : maxY;
  // The universe's coordinates start at 1000; a map that does not reach beyond that gives no
  // usable geometry. (Each line's coordinates were checked against the 16-bit extent.)
  if (extent < 1000) throw LoadError(game.mapPath, 0, "no planet lies at or beyond coordinate 1000");
  game.planetCount += count;
  game.geometry = geometryForExtent(extent);
}

void readMapPlanets(Game& game) {
  int row = 0;
  const int32_t maxCoord = game.geometry.maxCoord;
  forEachRecord(game.mapPath, [&](const MapRecord& r) {
    if (++row > game.planets.rowCount()) return;
    PlanetTable& t = game.planets;
    t.at(row, Col::PlanetNo) = (r.number >= -32768 && r.number <= 32767)
                                   ? Cell::fromInt16(static_cast<int16_t>(r.number))
                                   : Cell::fromInt32(r.number);
    t.at(row, Col::PosX) = Cell::fromInt32(r.x - 1000);
    t.at(row, Col::PosY) = Cell::fromInt32(maxCoord - r.y);
    t.at(row, Col::PlanetName) = Cell::fromText(r.name);
  });
}

}  // namespace corvane::model

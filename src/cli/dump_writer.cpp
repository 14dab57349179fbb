#include "cli/dump_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/habitability.h"
#include "model/load_error.h"
#include "model/text_encoding.h"

namespace corvane::cli {

using model::Cell;
using model::InfluenceGrid;

namespace {

// The exponent of a double's text as the JSON library writes it: its sign, and two digits at
// least.
char* putExponent(char* p, int e) {
  *p++ = e < 0 ? '-' : '+';
  if (e < 0) e = -e;
  if (e < 10) *p++ = '0';
  return std::to_chars(p, p + 4, e).ptr;
}

}  // namespace

// The digits are the shortest that read back to the same double (std::to_chars); they are
// laid out as the JSON library lays out its own: a point and a zero after a whole number
// ("3.0", "-0.0"), plain decimals from 0.0001 up to 15 digits before the point, an exponent
// beyond ("1e+20", "1.5e-07").
void appendJsonNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out.append("null");
    return;
  }
  char sci[32];
  const char* const sciEnd = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
  const char* p = sci;
  char buf[48];
  char* q = buf;
  if (*p == '-') *q++ = *p++;
  char digits[20];
  int k = 0;  // the digits' count
  for (; p < sciEnd && *p != 'e'; ++p)
    if (*p != '.') digits[k++] = *p;
  int exponent = 0;
  if (p < sciEnd) std::from_chars(p + (p[1] == '+' ? 2 : 1), sciEnd, exponent);
  if (k == 1 && digits[0] == '0') {
    out.append(buf, q);
    out.append("0.0");
    return;
  }
  const int n = exponent + 1;  // where the point falls among the digits
  constexpr int kMinExponent = -4, kMaxExponent = 15;
  if (k <= n && n <= kMaxExponent) {
    q = std::copy(digits, digits + k, q);
    q = std::fill_n(q, n - k, '0');
    *q++ = '.';
    *q++ = '0';
  } else if (0 < n && n <= kMaxExponent) {
    q = std::copy(digits, digits + n, q);
    *q++ = '.';
    q = std::copy(digits + n, digits + k, q);
  } else if (kMinExponent < n && n <= 0) {
    *q++ = '0';
    *q++ = '.';
    q = std::fill_n(q, -n, '0');
    q = std::copy(digits, digits + k, q);
  } else {
    *q++ = digits[0];
    if (k > 1) {
      *q++ = '.';
      q = std::copy(digits + 1, digits + k, q);
    }
    *q++ = 'e';
    q = putExponent(q, n - 1);
  }
  out.append(buf, q);
}

std::vector<std::pair<const char*, DumpValue>> fleetDumpFields(const model::Fleet& f, const model::Game& game) {
  auto text = [](const std::string& t) { return t.empty() ? DumpValue() : DumpValue(t); };
  auto figure = [](const std::optional<int32_t>& v) { return v ? DumpValue(int64_t{*v}) : DumpValue(); };
  auto row = [](int32_t k) { return k > 0 ? DumpValue(int64_t{k}) : DumpValue(); };
  auto storedX = [](const std::optional<int32_t>& x) { return x ? std::optional<int32_t>(*x - 1000) : x; };
  auto storedY = [&](const std::optional<int32_t>& y) {
    return y ? std::optional<int32_t>(game.geometry.maxCoord - *y) : y;
  };
  return {{"FleetNo", int64_t{f.number}},
          {"OwnerNo", row(f.ownerNo)},
          {"Owner", text(f.owner)},
          {"FleetName", text(f.name)},
          {"PosX", figure(storedX(f.x))},
          {"PosY", figure(storedY(f.y))},
          {"Planet", text(f.planet)},
          {"PlanetNo", row(f.planetNo)},
          {"Destination", text(f.destination)},
          {"DestPlanetNo", row(f.destPlanetNo)},
          {"DestX", figure(storedX(f.destX))},
          {"DestY", figure(storedY(f.destY))},
          {"BattlePlan", text(f.battlePlan)},
          {"ShipCount", figure(f.ships)},
          {"Iron", figure(f.iron)},
          {"Bora", figure(f.bora)},
          {"Germ", figure(f.germ)},
          {"Colonists", figure(f.colonists)},
          {"Fuel", figure(f.fuel)},
          {"ETA", figure(f.eta)},
          {"Warp", figure(f.warp)},
          {"Mass", figure(f.mass)},
          {"Cloak", figure(f.cloak)},
          {"Scan", figure(f.scan)},
          {"Pen", figure(f.pen)},
          {"Task", text(f.task)},
          {"Mining", figure(f.mining)},
          {"Sweep", figure(f.sweep)},
          {"Laying", figure(f.laying)},
          {"Terra", figure(f.terra)},
          {"Unarmed", figure(f.unarmed)},
          {"Scout", figure(f.scout)},
          {"Warship", figure(f.warship)},
          {"Utility", figure(f.utility)},
          {"Bomber", figure(f.bomber)},
          {"SourcePlayer", row(f.sourcePlayer)}};
}

namespace {

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void raw(std::string_view s) { out_.append(s); }
  void ch(char c) { out_.push_back(c); }

  void integer(int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
  }

  void number(double v) { appendJsonNumber(out_, v); }

  // Plain printable ASCII is copied as it is; anything else (escapes, UTF-8, invalid bytes to
  // replace) goes through the library's serializer, as rare as it is exact.
  void string(std::string_view s) {
    bool plain = true;
    for (unsigned char c : s)
      if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
        plain = false;
        break;
      }
    if (plain) {
      ch('"');
      out_.append(s);
      ch('"');
    } else {
      out_.append(nlohmann::ordered_json(std::string(s))
                      .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
  }

  void key(std::string_view k) {
    string(k);
    ch(':');
  }

  void cell(const Cell& c) {
    switch (c.kind()) {
      case Cell::Kind::Empty: raw("null"); return;
      case Cell::Kind::Int16:
      case Cell::Kind::Int32: integer(static_cast<int64_t>(c.numericValue())); return;
      case Cell::Kind::Double: number(c.numericValue()); return;
      case Cell::Kind::Text: string(model::latin1ToUtf8(c.textValue())); return;
    }
    raw("null");
  }

  // A comma before every element but the first of the array or object being written.
  void separate(bool& first) {
    if (!first) ch(',');
    first = false;
  }

 private:
  std::string& out_;
};

// Grid values are int16, so a row of 651 fits easily in one buffer. The JSON's rows are the
// grid's columns i, which the grid keeps contiguous; the values of one- and two-digit numbers,
// nearly all of them (owners 0..16, most strengths), are copied from a table.
void writeGridRows(std::string& out, const InfluenceGrid& g, const int16_t* (InfluenceGrid::*column)(int) const) {
  static const auto small = [] {
    std::array<std::array<char, 2>, 100> t{};
    for (int v = 0; v < 100; ++v) t[v] = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    return t;
  }();
  const int n = g.cells();
  std::vector<char> row(static_cast<size_t>(n + 1) * 7 + 2);
  out.push_back('[');
  for (int i = 0; i <= n; ++i) {
    if (i) out.push_back(',');
    const int16_t* values = (g.*column)(i);
    char* p = row.data();
    char* const last = row.data() + row.size();
    *p++ = '[';
    for (int j = 0; j <= n; ++j) {
      if (j) *p++ = ',';
      const int v = values[j];
      if (v >= 0 && v < 10) {
        *p++ = static_cast<char>('0' + v);
      } else if (v >= 10 && v < 100) {
        *p++ = small[v][0];
        *p++ = small[v][1];
      } else {
        p = std::to_chars(p, last, v).ptr;
      }
    }
    *p++ = ']';
    out.append(row.data(), p);
  }
  out.push_back(']');
}

}  // namespace

void writeGameJson(const model::Game& game, std::string& out) {
  Writer w(out);
  // Room for the grid's 2 x 651 x 651 values at about two characters and a comma each.
  if (game.grid)
    out.reserve(out.size() + static_cast<size_t>(game.grid->cells() + 1) * (game.grid->cells() + 1) * 5);

  w.raw("{\"geometry\":{\"MaxCoord\":");
  w.integer(game.geometry.maxCoord);
  w.raw(",\"GridCells\":");
  w.integer(game.geometry.gridCells);
  w.raw(",\"LyPerCell\":");
  w.number(game.geometry.lyPerCell);
  w.raw(",\"DrawScale\":");
  w.number(game.geometry.drawScale);
  w.raw("},\"planets\":[");

  // Race names as keys of EstHab: an object keeps one entry per name, at the place of its first
  // race and with the value of its last, as the tree's operator[] does when two races share a name.
  std::vector<std::pair<std::string, int>> hab;
  for (int row = 1; row <= game.planets.rowCount(); ++row) {
    if (row > 1) w.ch(',');
    w.ch('{');
    for (int c = 1; c <= model::kPlanetColumns; ++c) {
      if (c > 1) w.ch(',');
      w.key(model::columnName(model::colAt(c)));
      w.cell(game.planets.at(row, model::colAt(c)));
    }
    hab.clear();
    for (int r = 1; r <= model::kMaxPlayers; ++r) {
      if (!game.races.exists(r)) continue;
      std::string name = model::latin1ToUtf8(game.races.name(r));
      int value = analysis::calcHabValue(game.races, game.planets, r, row, game.habRule);
      auto it = hab.begin();
      while (it != hab.end() && it->first != name) ++it;
      if (it == hab.end())
        hab.emplace_back(std::move(name), value);
      else
        it->second = value;
    }
    w.raw(",\"EstHab\":{");
    bool first = true;
    for (const auto& [name, value] : hab) {
      w.separate(first);
      w.key(name);
      w.integer(value);
    }
    w.raw("}}");
  }

  w.raw("],\"races\":[");
  for (int r = 0; r <= model::kMaxPlayers; ++r) {
    if (r > 0) w.ch(',');
    w.ch('{');
    for (int a = 1; a <= model::kRaceAttributes; ++a) {
      if (a > 1) w.ch(',');
      w.key(model::attributeName(model::attrAt(a)));
      w.cell(game.races.at(model::attrAt(a), r));
    }
    w.ch('}');
  }

  w.raw("],\"colours\":[");
  for (int p = 1; p <= model::kMaxPlayers; ++p) {
    if (p > 1) w.ch(',');
    model::Rgb c = game.colours.of(p);
    w.ch('[');
    w.integer(c.red);
    w.ch(',');
    w.integer(c.green);
    w.ch(',');
    w.integer(c.blue);
    w.ch(']');
  }
  w.raw("],\"annotations\":");
  w.string(model::latin1ToUtf8(game.annotationList));
  w.raw(",\"fleets\":[");
  bool first = true;
  for (const model::Fleet& fleet : game.fleets) {
    w.separate(first);
    w.ch('{');
    bool firstField = true;
    for (const auto& [key, value] : fleetDumpFields(fleet, game)) {
      w.separate(firstField);
      w.key(key);
      if (const int64_t* n = std::get_if<int64_t>(&value))
        w.integer(*n);
      else if (const std::string* t = std::get_if<std::string>(&value))
        w.string(model::latin1ToUtf8(*t));
      else
        w.raw("null");
    }
    w.ch('}');
  }
  w.raw("],\"warnings\":[");
  first = true;
  for (const model::LoadWarning& lw : game.warnings) {
    w.separate(first);
    w.raw("{\"file\":");
    w.string(lw.file);
    w.raw(",\"line\":");
    w.integer(lw.line);
    w.raw(",\"fault\":");
    w.string(lw.fault);
    w.ch('}');
  }
  w.ch(']');

  if (game.grid) {
    w.raw(",\"grid\":{\"owner\":");
    writeGridRows(out, *game.grid, &InfluenceGrid::ownerColumn);
    w.raw(",\"strength\":");
    writeGridRows(out, *game.grid, &InfluenceGrid::strengthColumn);
    w.ch('}');
  }
  w.ch('}');
}

}  // namespace corvane::cli

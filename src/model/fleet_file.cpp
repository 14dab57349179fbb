#include "model/fleet_file.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "base/parallel.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::model {

std::string fleetReportExtension(int player) { return player == 0 ? ".FLE" : ".F" + std::to_string(player); }

std::string withoutExtension(const std::string& reportPath) {
  const size_t slash = reportPath.find_last_of('/');
  const size_t dot = reportPath.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return reportPath;
  return reportPath.substr(0, dot);
}

std::string fleetReportPath(const std::string& reportPath, int player) {
  return withoutExtension(reportPath) + fleetReportExtension(player);
}

namespace {

// The fields of one line as views into it. Cut as the planet reports are: each piece
// followed by a tab is a field, and text after the last tab is one more when it is not empty
// (the old-style dump leaves no tab behind its last field).
struct FleetLine {
  std::array<std::string_view, kNewFleetFields> text;
  int count = 0;  // the fields the line holds
  int tabs = 0;   // the tabs behind fields

  std::string_view at(FleetField f) const {
    const int i = static_cast<int>(f);
    return i <= count ? text[static_cast<size_t>(i) - 1] : std::string_view();
  }
};

void cutFleetLine(std::string_view line, FleetLine& out) {
  out.count = 0;
  size_t start = 0;
  for (size_t i = 0; i < line.size() && out.count < kNewFleetFields; ++i)
    if (line[i] == '\t') {
      out.text[static_cast<size_t>(out.count++)] = line.substr(start, i - start);
      start = i + 1;
    }
  out.tabs = out.count;
  if (out.count < kNewFleetFields && start < line.size())
    out.text[static_cast<size_t>(out.count++)] = line.substr(start);
}

// As the game's header line names the fields.
constexpr std::array<const char*, kNewFleetFields> kFieldNames = {
    "Fleet Name", "X",     "Y",       "Planet",  "Destination", "Battle Plan", "Ship Cnt", "Iron",
    "Bora",       "Germ",  "Col",     "Fuel",    "Owner",       "ETA",         "Warp",     "Mass",
    "Cloak",      "Scan",  "Pen",     "Task",    "Mining",      "Sweep",       "Laying",   "Terra",
    "Unarmed",    "Scout", "Warship", "Utility", "Bomber"};

std::string fieldLabel(FleetField f) {
  const int i = static_cast<int>(f);
  return "field " + std::to_string(i) + " (" + kFieldNames[static_cast<size_t>(i) - 1] + ")";
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// What the game writes where it does not know a figure of a foreign fleet.
bool unknownMark(std::string_view t) { return t.empty() || t == "?" || t == "--" || equalNoCase(t, "Unknown"); }

// A figure as the game writes one: a whole number, not negative, with the field's unit
// behind it or none ("1y" for an ETA, "50%" for a cloak). Unknown: nothing; `junk` when
// the text is none of those.
// The figure is written into `out` in place: returned, the optional's value and its flag were
// stored apart and read back as one word, a stall at every field of every line.
void readFigure(std::string_view raw, std::string_view unit, std::optional<int32_t>& out, bool& junk) {
  junk = false;
  // Most fields are a few plain digits.
  if (!raw.empty() && raw.size() <= 9) {
    int32_t v = 0;
    size_t i = 0;
    while (i < raw.size() && raw[i] >= '0' && raw[i] <= '9') v = v * 10 + (raw[i++] - '0');
    if (i == raw.size()) {
      out = v;
      return;
    }
  }
  out.reset();
  const std::string_view t = trimBlanks(raw);
  if (unknownMark(t)) return;
  size_t i = 0;
  int64_t v = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    v = v * 10 + (t[i] - '0');
    if (v > INT32_MAX) break;
    ++i;
  }
  const std::string_view rest = trimBlanks(t.substr(i));
  if (i == 0 || v > INT32_MAX || !(rest.empty() || (!unit.empty() && equalNoCase(rest, unit)))) {
    junk = true;
    return;
  }
  out = static_cast<int32_t>(v);
}

// The number at the end of a fleet's name ("Armed Probe #12"), which stays when its owner
// renames it; nothing when the name ends in none.
std::optional<int32_t> fleetNumber(std::string_view name) {
  const size_t hash = name.find_last_of('#');
  if (hash == std::string_view::npos || hash + 1 == name.size() || name.size() - hash > 10) return std::nullopt;
  int32_t n = 0;
  for (size_t i = hash + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

// The first planet row of each trimmed name on the map, so a line finds its planet without a
// scan of the table.
class PlanetsByName {
 public:
  explicit PlanetsByName(const Game& game) {
    const int rows = game.planetRows();
    names_.reserve(static_cast<size_t>(rows));
    for (int k = 1; k <= rows; ++k)
      names_.emplace_back(trimBlanks(game.planets.at(k, Col::PlanetName).textValue()));
    rows_.reserve(static_cast<size_t>(rows));
    for (int k = 1; k <= rows; ++k) rows_.try_emplace(names_[static_cast<size_t>(k) - 1], k);
  }
  int row(std::string_view name) const {
    const auto it = rows_.find(name);
    return it == rows_.end() ? 0 : it->second;
  }

 private:
  std::vector<std::string> names_;  // the keys point into them
  std::unordered_map<std::string_view, int> rows_;
};

// The races a fleet's owner is told by: their names as the load placed them.
struct KnownRaces {
  std::array<std::string, kMaxPlayers + 1> names;
  int count = 0;
  explicit KnownRaces(const RaceTable& races) {
    for (int r = 1; r <= kMaxPlayers; ++r)
      if (races.exists(r)) {
        names[static_cast<size_t>(r)] = races.name(r);
        ++count;
      }
  }
  int byName(std::string_view name) const {
    for (int r = 1; r <= kMaxPlayers; ++r)
      if (!names[static_cast<size_t>(r)].empty() && names[static_cast<size_t>(r)] == name) return r;
    return 0;
  }
  // The race whose name, and a blank, begin the fleet's name: the game names a fleet it
  // shows by the race's singular, "Humanoid Armed Probe #1" of the Humanoids, so a race's
  // name without its plural "s" counts as well. The longest such name, where one race's name
  // begins another's.
  int byPrefix(std::string_view fleetName) const {
    int best = 0;
    size_t bestLength = 0;
    auto begins = [&](std::string_view n) {
      return !n.empty() && fleetName.size() > n.size() && fleetName[n.size()] == ' ' &&
             fleetName.compare(0, n.size(), n) == 0;
    };
    for (int r = 1; r <= kMaxPlayers; ++r) {
      std::string_view n = names[static_cast<size_t>(r)];
      if (!begins(n) && n.size() > 1 && n.back() == 's') n.remove_suffix(1);
      if (begins(n) && n.size() > bestLength) best = r, bestLength = n.size();
    }
    return best;
  }
};

// A fault of several lines of one file, told once at its first line with its count.
struct Fault {
  SkippedLines lines;
  std::string first;  // the fault as told of the first line
  template <typename F>
  void add(int line, F&& describe) {
    if (lines.count == 0) first = describe();
    lines.add(line);
  }
  void warn(std::vector<LoadWarning>& out, const std::string& file) const {
    if (lines.count > 0) lines.warn(out, file, first);
  }
};

std::vector<Fleet> readOne(const Game& game, const PlanetsByName& planets, const KnownRaces& races,
                           const FleetReport& report, std::vector<LoadWarning>& warnings) {
  std::vector<Fleet> fleets;
  const std::vector<std::string_view> lines = splitLines(report.bytes);
  const std::string& path = report.path;
  if (lines.empty()) {
    warnings.push_back({path, 0, "the file is empty: it is no fleet report"});
    return fleets;
  }
  const int fields = report.oldStyle ? kOldFleetFields : kNewFleetFields;
  size_t first = 1;
  if (trimBlanks(lines[0].substr(0, lines[0].find('\t'))) != "Fleet Name") {
    // A report whose header was lost still has its fleets: the line is read as one of them.
    warnings.push_back({path, 1,
                        "the first line is not a fleet report's header, which begins \"Fleet Name\": it is read "
                        "as a fleet's line"});
    first = 0;
  }

  SkippedLines binary;
  Fault noNumber, noPosition, shortened, junk, noPlanet, noOwner;
  FleetLine f;
  fleets.reserve(lines.size());
  for (size_t li = 0; li < lines.size(); ++li) {
    const std::string_view line = lines[li];
    const int lineNo = static_cast<int>(std::min<size_t>(li + 1, INT32_MAX));
    if (holdsControlBytes(line)) binary.add(lineNo);
    if (li < first || trimBlanks(line).empty()) continue;
    cutFleetLine(line, f);

    const std::string_view name = trimBlanks(f.at(FleetField::FleetName));
    const std::optional<int32_t> number = fleetNumber(name);
    if (!number) {
      noNumber.add(lineNo, [&] {
        return "the fleet's name \"" + shownText(name) +
               "\" ends in no fleet number \"#N\", by which the game knows a fleet: the line is skipped";
      });
      continue;
    }
    bool wrongX = false, wrongY = false;  // either way the line cannot be placed
    std::optional<int32_t> x, y;
    readFigure(f.at(FleetField::X), {}, x, wrongX);
    readFigure(f.at(FleetField::Y), {}, y, wrongY);
    if (!x || !y) {
      const FleetField which = !x ? FleetField::X : FleetField::Y;
      noPosition.add(lineNo, [&] {
        return fieldLabel(which) + " holds \"" + shownText(f.at(which)) +
               "\", where the game writes the fleet's position: the line is skipped";
      });
      continue;
    }
    if (f.tabs < fields - 1 && f.count < fields) {
      const int held = f.count;
      shortened.add(lineNo, [&] {
        return "stops after field " + std::to_string(held) + ", where a fleet line holds " +
               std::to_string(fields) + ": the line is cut short, its missing fields read as unknown";
      });
    }

    Fleet& fleet = fleets.emplace_back();
    fleet.number = *number;
    fleet.name = std::string(name);
    fleet.x = *x;
    fleet.y = *y;
    fleet.sourcePlayer = static_cast<int16_t>(report.player);
    auto text = [&](FleetField field) { return std::string(trimBlanks(f.at(field))); };
    auto figure = [&](std::optional<int32_t>& out, FleetField field, std::string_view unit = {}) {
      if (static_cast<int>(field) > fields) return;
      bool wrong = false;
      readFigure(f.at(field), unit, out, wrong);
      if (wrong)
        junk.add(lineNo, [&] {
          return fieldLabel(field) + " holds \"" + shownText(f.at(field)) +
                 "\", where the game writes a number: it is read as unknown";
        });
    };

    fleet.planet = text(FleetField::Planet);
    if (!fleet.planet.empty()) {
      fleet.planetNo = planets.row(fleet.planet);
      if (fleet.planetNo == 0)
        noPlanet.add(lineNo, [&] {
          return "the fleet is at \"" + shownText(fleet.planet) + "\", which is no planet of the map";
        });
    }
    fleet.destination = text(FleetField::Destination);
    if (fleet.destination == "--") fleet.destination.clear();
    if (!fleet.destination.empty()) {
      fleet.destPlanetNo = planets.row(fleet.destination);
      if (fleet.destPlanetNo > 0) {
        // The table keeps the map's coordinates shifted (X less 1000, Y counted down from
        // the top): the fleet's are the file's, as the map's are.
        fleet.destX = static_cast<int32_t>(game.planets.num(fleet.destPlanetNo, Col::PosX)) + 1000;
        fleet.destY =
            game.geometry.maxCoord - static_cast<int32_t>(game.planets.num(fleet.destPlanetNo, Col::PosY));
      }
    }
    fleet.battlePlan = text(FleetField::BattlePlan);
    figure(fleet.ships, FleetField::ShipCount);
    figure(fleet.iron, FleetField::Iron);
    figure(fleet.bora, FleetField::Bora);
    figure(fleet.germ, FleetField::Germ);
    figure(fleet.colonists, FleetField::Colonists);
    figure(fleet.fuel, FleetField::Fuel);
    if (!report.oldStyle) {
      fleet.owner = text(FleetField::Owner);
      figure(fleet.eta, FleetField::Eta, "y");
      figure(fleet.warp, FleetField::Warp);
      figure(fleet.mass, FleetField::Mass, "kT");
      figure(fleet.cloak, FleetField::Cloak, "%");
      figure(fleet.scan, FleetField::Scan, "ly");
      figure(fleet.pen, FleetField::Pen, "ly");
      fleet.task = text(FleetField::Task);
      figure(fleet.mining, FleetField::Mining);
      figure(fleet.sweep, FleetField::Sweep);
      figure(fleet.laying, FleetField::Laying);
      figure(fleet.terra, FleetField::Terra);
      figure(fleet.unarmed, FleetField::Unarmed);
      figure(fleet.scout, FleetField::Scout);
      figure(fleet.warship, FleetField::Warship);
      figure(fleet.utility, FleetField::Utility);
      figure(fleet.bomber, FleetField::Bomber);
    }

    // The owner: the race the new-style report names, else the race whose name begins the
    // fleet's, else, with only one race known, the reporting player.
    int owner = 0;
    if (!fleet.owner.empty()) {
      owner = races.byName(fleet.owner);
    } else {
      owner = races.byPrefix(fleet.name);
      if (owner == 0 && races.count == 1) owner = report.player;
    }
    if (owner > 0) {
      fleet.ownerNo = static_cast<int16_t>(owner);
      if (!races.names[static_cast<size_t>(owner)].empty()) fleet.owner = races.names[static_cast<size_t>(owner)];
    } else {
      const std::string named = fleet.owner;
      noOwner.add(lineNo, [&] {
        return named.empty() ? "the fleet \"" + shownText(fleet.name) +
                                   "\" names no race of the game as its owner: its owner is unknown"
                             : "the fleet's owner \"" + shownText(named) +
                                   "\" is no race of the game: its owner's player is unknown";
      });
    }
  }

  binary.warn(warnings, path, "holds a NUL or another control character, which no text report holds");
  noNumber.warn(warnings, path);
  noPosition.warn(warnings, path);
  shortened.warn(warnings, path);
  junk.warn(warnings, path);
  noPlanet.warn(warnings, path);
  noOwner.warn(warnings, path);
  return fleets;
}

}  // namespace

std::vector<Fleet> readFleetReport(const Game& game, const FleetReport& report,
                                   std::vector<LoadWarning>& warnings) {
  return readOne(game, PlanetsByName(game), KnownRaces(game.races), report, warnings);
}

int knownFleetFields(const Fleet& f) {
  int n = 0;
  for (const std::string* s : {&f.owner, &f.name, &f.planet, &f.destination, &f.battlePlan, &f.task})
    n += !s->empty();
  for (const std::optional<int32_t>* v :
       {&f.ships,  &f.iron,  &f.bora,    &f.germ,  &f.colonists, &f.fuel,    &f.mass,
        &f.warp,   &f.eta,   &f.cloak,   &f.scan,  &f.pen,       &f.mining,  &f.sweep,
        &f.laying, &f.terra, &f.unarmed, &f.scout, &f.warship,   &f.utility, &f.bomber})
    n += v->has_value();
  return n;
}

namespace {

// The merge of the lines of several reports, each report's in its own list: only the fleets
// kept are moved.
FleetTable mergeLists(std::vector<std::vector<Fleet>>& lists) {
  std::vector<Fleet*> seen;
  size_t total = 0;
  for (const auto& l : lists) total += l.size();
  seen.reserve(total);
  for (auto& l : lists)
    for (Fleet& f : l) seen.push_back(&f);
  // A fleet is its owner and its number. Of no known player, the owner's name tells it,
  // and of no owner at all, its name: such fleets are never taken for another's.
  struct Entry {
    int rank;  // the owner's player, those of none after all others
    int32_t number;
    bool notOwn;  // not the owner's own report
    int unknown;  // less the fields known: the fullest first
    int16_t source;
    size_t index;
    auto order() const { return std::tie(rank, number, notOwn, unknown, source, index); }
  };
  std::vector<Entry> order(seen.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    const Fleet& f = *seen[i];
    order[i] = {f.ownerNo == 0 ? kMaxPlayers + 1 : f.ownerNo,
                f.number,
                f.sourcePlayer != f.ownerNo,
                -knownFleetFields(f),
                f.sourcePlayer,
                i};
  }
  auto sameFleet = [&](const Fleet& a, const Fleet& b) {
    if (a.ownerNo != b.ownerNo || a.number != b.number) return false;
    if (a.ownerNo != 0) return true;
    return a.owner == b.owner && (!a.owner.empty() || a.name == b.name);
  };
  std::sort(order.begin(), order.end(), [&](const Entry& ea, const Entry& eb) {
    if (ea.rank != eb.rank) return ea.rank < eb.rank;
    if (ea.rank == kMaxPlayers + 1) {
      // Of no known player: by the owner's name, and of no owner, by the fleet's name.
      const Fleet& a = *seen[ea.index];
      const Fleet& b = *seen[eb.index];
      if (a.owner != b.owner) return a.owner < b.owner;
      if (ea.number != eb.number) return ea.number < eb.number;
      if (a.owner.empty() && a.name != b.name) return a.name < b.name;
    }
    // The same fleet: the best view first.
    return ea.order() < eb.order();
  });
  FleetTable merged;
  // Grown step by step, the table of a large game would be moved a dozen times over.
  merged.reserve(order.size());
  for (const Entry& e : order)
    if (merged.empty() || !sameFleet(merged.back(), *seen[e.index])) merged.push_back(std::move(*seen[e.index]));
  return merged;
}

}  // namespace

FleetTable mergeFleets(std::vector<Fleet> seen) {
  std::vector<std::vector<Fleet>> lists(1);
  lists[0] = std::move(seen);
  return mergeLists(lists);
}

FleetTable readFleetReports(const Game& game, std::span<const FleetReport> reports,
                            std::vector<LoadWarning>& warnings) {
  if (reports.empty()) return {};
  const PlanetsByName planets(game);
  const KnownRaces races(game.races);
  const int files = static_cast<int>(reports.size());
  std::vector<std::vector<Fleet>> read(reports.size());
  std::vector<std::vector<LoadWarning>> told(reports.size());
  base::forEachPiece(files, base::threadsFor(files), [&](int i) {
    const size_t k = static_cast<size_t>(i);
    read[k] = readOne(game, planets, races, reports[k], told[k]);
  });
  for (std::vector<LoadWarning>& file : told)
    for (LoadWarning& w : file) warnings.push_back(std::move(w));
  return mergeLists(read);
}

}  // namespace corvane::model

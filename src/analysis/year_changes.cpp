#include "analysis/year_changes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "analysis/threats.h"
#include "model/numbers.h"

namespace corvane::analysis {

using model::Col;
using model::Game;

namespace {

constexpr std::string_view kKindTexts[] = {
    "Colonised",       "Captured",      "Abandoned",  "Starbase built",      "Starbase lost",  "Starbase changed",
    "Population fell", "Defences fell", "First seen", "Fleet appeared near", "not seen since",
};
static_assert(std::size(kKindTexts) == static_cast<size_t>(ChangeKind::NotSeenSince) + 1);

// A population below this share of the earlier year's is a fall; less is the ordinary
// shrinking of an overcrowded world or a freighter taking colonists off.
constexpr double kPopulationFall = 0.9;

bool hasReport(const Game& g, int row) { return !g.planets.at(row, Col::AgeText).isEmpty(); }

// The year the row's news are from: the game year less the report's corrected age.
int newsYear(const Game& g, int row) {
  return g.gameYear - static_cast<int>(model::floorValue(g.planets.num(row, Col::AgeYears) + 0.5));
}

// An owner's player number; a named owner no report placed (an old-style report's other
// races) is an owner all the same (-1), told apart from none (0).
int ownerKey(const Game& g, int row) {
  const int no = static_cast<int>(g.planets.num(row, Col::OwnerNo));
  if (no >= 1 && no <= model::kMaxPlayers) return no;
  return g.planets.at(row, Col::Owner).length() > 0 ? -1 : 0;
}

// The starbase's design, "" for none (the reports say "None").
std::string starbase(const Game& g, int row) {
  const model::Cell& c = g.planets.at(row, Col::Starbase);
  return c.textEquals("None") ? std::string() : c.textValue();
}

// A figure the report gives ("45%", "12500"); nothing where it says "Unknown" or gives none.
std::optional<double> figure(const Game& g, int row, Col col) {
  const model::Cell& c = g.planets.at(row, col);
  const std::string text = c.textValue();
  const std::string_view t = model::trimBlanks(text);
  if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '-' || t.front() == '.'))
    return std::nullopt;
  return model::leadingNumber(t);
}

bool reported(const Game& g, int player) {
  return player >= 1 && player <= model::kMaxPlayers && g.fileSet[static_cast<size_t>(player)].selected &&
         !g.fileSet[static_cast<size_t>(player)].path.empty();
}

struct Compared {
  const Game& a;
  const Game& b;
  int rowA;  // 0: the planet has no row in a
  int rowB;
  std::vector<PlanetChange>& out;

  void add(ChangeKind kind, std::string before, std::string after) const {
    PlanetChange c;
    c.planetNo = static_cast<int>(b.planets.num(rowB, Col::PlanetNo));
    c.row = rowB;
    c.x = static_cast<int>(b.planets.num(rowB, Col::PosX)) + 1000;
    c.y = b.geometry.maxCoord - static_cast<int>(b.planets.num(rowB, Col::PosY));
    c.name = b.planets.at(rowB, Col::PlanetName).textValue();
    c.kind = kind;
    c.before = std::move(before);
    c.after = std::move(after);
    if (ownerKey(b, rowB) != 0) c.ownerInB = b.planets.at(rowB, Col::Owner).textValue();
    c.ownerNoInB = std::max(0, ownerKey(b, rowB));
    out.push_back(std::move(c));
  }

  std::string text(const Game& g, int row, Col col) const { return g.planets.at(row, col).textValue(); }

  // The kinds of change between two reports of the planet, into `out` (or only counted).
  int kinds(bool record) const {
    int n = 0;
    auto found = [&](ChangeKind k, std::string before, std::string after) {
      ++n;
      if (record) add(k, std::move(before), std::move(after));
    };
    const int ownerA = ownerKey(a, rowA), ownerB = ownerKey(b, rowB);
    const std::string nameA = ownerA ? text(a, rowA, Col::Owner) : "";
    const std::string nameB = ownerB ? text(b, rowB, Col::Owner) : "";
    if (ownerA == 0 && ownerB != 0) found(ChangeKind::Colonised, "", nameB);
    // Owners are compared by player number; where either has none, by the race's name.
    const bool sameOwner = ownerA > 0 && ownerB > 0 ? ownerA == ownerB : nameA == nameB;
    if (ownerA != 0 && ownerB != 0 && !sameOwner) found(ChangeKind::Captured, nameA, nameB);
    if (ownerA != 0 && ownerB == 0) found(ChangeKind::Abandoned, nameA, "");

    const std::string baseA = starbase(a, rowA), baseB = starbase(b, rowB);
    if (baseA.empty() && !baseB.empty()) found(ChangeKind::StarbaseBuilt, "", baseB);
    if (!baseA.empty() && baseB.empty()) found(ChangeKind::StarbaseLost, baseA, "");
    if (!baseA.empty() && !baseB.empty() && baseA != baseB) found(ChangeKind::StarbaseChanged, baseA, baseB);

    if (ownerA != 0 && ownerB != 0 && sameOwner) {
      const auto popA = figure(a, rowA, Col::Population), popB = figure(b, rowB, Col::Population);
      if (popA && popB && *popA > 0 && *popB < kPopulationFall * *popA)
        found(ChangeKind::PopulationFell, text(a, rowA, Col::Population), text(b, rowB, Col::Population));
    }
    const auto defA = figure(a, rowA, Col::Defenses), defB = figure(b, rowB, Col::Defenses);
    if (defA && defB && *defB < *defA)
      found(ChangeKind::DefencesFell, text(a, rowA, Col::Defenses), text(b, rowB, Col::Defenses));
    return n;
  }
};

// The fleet as the change names it: "Raider #12 (Orcs, 5 ships)", the brackets holding
// what is known.
std::string fleetText(const model::Fleet& f) {
  std::string inBrackets = f.owner;
  if (f.ships) {
    if (!inBrackets.empty()) inBrackets += ", ";
    inBrackets += std::to_string(*f.ships) + (*f.ships == 1 ? " ship" : " ships");
  }
  return inBrackets.empty() ? f.name : f.name + " (" + inBrackets + ")";
}

// Fleets are one fleet by owner and number; an owner no report could place is told by its
// race's name.
bool sameFleet(const model::Fleet& x, const model::Fleet& y) {
  return x.number == y.number && x.ownerNo == y.ownerNo && (x.ownerNo != 0 || x.owner == y.owner);
}

void fleetsAppeared(const Game& a, const Game& b, std::vector<PlanetChange>& out) {
  if (b.myRace < 1 || b.myRace > model::kMaxPlayers || b.fleets.empty()) return;
  const NearbyPlanets nearInB(b, b.myRace, b.threatDistance);
  const NearbyPlanets nearInA(a, b.myRace, b.threatDistance);
  // The players whose fleet reports year a had: those whose reports its fleets came from.
  std::array<bool, model::kMaxPlayers + 1> reportedInA{};
  for (const model::Fleet& f : a.fleets)
    if (f.sourcePlayer >= 0 && f.sourcePlayer <= model::kMaxPlayers)
      reportedInA[static_cast<size_t>(f.sourcePlayer)] = true;
  // Both tables are in owner, then number order.
  auto before = [](const model::Fleet& x, const model::Fleet& y) {
    return x.ownerNo != y.ownerNo ? x.ownerNo < y.ownerNo : x.number < y.number;
  };
  const bool aSorted = std::is_sorted(a.fleets.begin(), a.fleets.end(), before);
  auto inA = [&](const model::Fleet& f) -> const model::Fleet* {
    if (aSorted) {
      for (auto it = std::lower_bound(a.fleets.begin(), a.fleets.end(), f, before);
           it != a.fleets.end() && !before(f, *it); ++it)
        if (sameFleet(*it, f)) return &*it;
      return nullptr;
    }
    for (const model::Fleet& x : a.fleets)
      if (sameFleet(x, f)) return &x;
    return nullptr;
  };

  for (const model::Fleet& f : b.fleets) {
    if (!f.armed() || !isForeign(b, f)) continue;
    if (f.sourcePlayer < 0 || f.sourcePlayer > model::kMaxPlayers ||
        !reportedInA[static_cast<size_t>(f.sourcePlayer)])
      continue;
    const auto near = nearInB.nearest({static_cast<double>(f.x), static_cast<double>(f.y)});
    if (!near) continue;
    if (const model::Fleet* was = inA(f);
        was && nearInA.nearest({static_cast<double>(was->x), static_cast<double>(was->y)}))
      continue;
    const Compared c{a, b, 0, near->row, out};
    c.add(ChangeKind::FleetAppearedNear, "", fleetText(f));
  }
  // Among the planets' rows, after each planet's own kinds.
  std::stable_sort(out.begin(), out.end(),
                   [](const PlanetChange& x, const PlanetChange& y) { return x.row < y.row; });
}

}  // namespace

std::string_view changeKindText(ChangeKind kind) { return kKindTexts[static_cast<size_t>(kind)]; }

std::vector<PlanetChange> yearChanges(const Game& a, const Game& b) {
  std::vector<PlanetChange> out;
  // Both years are loads of the same map, so the rows almost always line up; the planet
  // number decides all the same.
  std::unordered_map<int, int> rowOfA;
  const int rowsA = a.planetRows();
  auto rowInA = [&](int planetNo, int rowB) -> int {
    if (rowB <= rowsA && static_cast<int>(a.planets.num(rowB, Col::PlanetNo)) == planetNo) return rowB;
    if (rowOfA.empty())
      for (int r = 1; r <= rowsA; ++r) rowOfA.emplace(static_cast<int>(a.planets.num(r, Col::PlanetNo)), r);
    auto it = rowOfA.find(planetNo);
    return it == rowOfA.end() ? 0 : it->second;
  };

  const int rowsB = b.planetRows();
  for (int rowB = 1; rowB <= rowsB; ++rowB) {
    if (!hasReport(b, rowB)) continue;
    const int planetNo = static_cast<int>(b.planets.num(rowB, Col::PlanetNo));
    const int rowA = rowInA(planetNo, rowB);
    const Compared c{a, b, rowA, rowB, out};
    const bool seenInA = rowA != 0 && hasReport(a, rowA);
    const int yearB = newsYear(b, rowB);
    if (yearB <= a.gameYear) {
      // b knows nothing of the planet after year a: whatever differs happened before it.
      if (seenInA && (newsYear(a, rowA) != yearB || c.kinds(false) > 0))
        c.add(ChangeKind::NotSeenSince, std::to_string(newsYear(a, rowA)), std::to_string(yearB));
      continue;
    }
    if (seenInA) {
      c.kinds(true);
    } else if (reported(a, static_cast<int>(b.planets.num(rowB, Col::SourcePlayer)))) {
      c.add(ChangeKind::FirstSeen, "", "");
    }
  }
  fleetsAppeared(a, b, out);
  return out;
}

}  // namespace corvane::analysis

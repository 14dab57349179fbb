#include "interaction/planet_details.h"

#include <algorithm>
#include <cmath>

#include "analysis/habitability.h"
#include "model/numbers.h"

namespace corvane::interaction {

using model::Col;
using model::PlanetTable;
using model::roundHalfEven;

namespace {

// The charts' own value of pi, not the library's.
constexpr double kChartPi = 3.1415927;

std::string text(const PlanetTable& planets, int row, Col c) { return planets.at(row, c).textValue(); }

std::string trimmedText(const PlanetTable& planets, int row, Col c) {
  return std::string(model::trimBlanks(text(planets, row, c)));
}

// Three sectors by the shares of n[0..2] in their total: iron starts at 1 degree, the others
// follow on where the previous one ended. Nothing when the total leaves no share.
std::vector<PieSector> pieOf(const std::array<double, 3>& n) {
  const double total = n[0] + n[1] + n[2];
  if (!(total > 0)) return {};
  std::vector<PieSector> pie;
  double start = 1;
  double end = 0;
  for (double share : n) {
    end += share / total * 360;
    PieSector s;
    s.startDegrees = start;
    s.endDegrees = end;
    s.startRadians = start * kChartPi / 180;
    s.endRadians = end * kChartPi / 180;
    pie.push_back(s);
    start = end;
  }
  return pie;
}

}  // namespace

std::string nextChartCaption(const std::string& caption) {
  return caption == kViewAsBarChart ? kViewAsPieChart : kViewAsBarChart;
}

MineralChart concentrationChart(const PlanetTable& planets, int row) {
  const Col cols[3] = {Col::IronMC, Col::BoraMC, Col::GermMC};
  MineralChart chart;
  const double sum = planets.num(row, cols[0]) + planets.num(row, cols[1]) + planets.num(row, cols[2]);
  if (!(sum > 0)) return chart;  // no sectors, bars of height 0
  std::array<double, 3> n{};
  for (int k = 0; k < 3; ++k) n[k] = roundHalfEven(planets.num(row, cols[k]));
  chart.pie = pieOf(n);
  // A full bar is 100 %; richer planets cap there. A negative reading draws no bar at all.
  for (int k = 0; k < 3; ++k) chart.bars[k] = std::max(0.0, 16 * std::min(n[k], 100.0));
  return chart;
}

MineralChart storedChart(const PlanetTable& planets, int row) {
  const Col cols[3] = {Col::StoredIron, Col::StoredBora, Col::StoredGerm};
  MineralChart chart;
  const double sum = planets.num(row, cols[0]) + planets.num(row, cols[1]) + planets.num(row, cols[2]);
  if (!(sum > 0)) {
    chart.bars = {0.16, 0.16, 0.16};
    return chart;
  }
  // One kiloton more of each keeps every share above zero.
  std::array<double, 3> m{};
  for (int k = 0; k < 3; ++k) m[k] = roundHalfEven(planets.num(row, cols[k]) + 1);
  chart.pie = pieOf(m);
  for (int k = 0; k < 3; ++k) chart.bars[k] = std::max(0.0, 0.16 * std::min(m[k], 10000.0));
  return chart;
}

StargatePage stargatePage(const PlanetTable& planets, int rows, int row) {
  StargatePage page;
  const double range = roundHalfEven(planets.num(row, Col::GateRange));
  if (range < 1) {
    page.SGType = kNoStargate;
    return page;
  }
  const double x = planets.num(row, Col::PosX);
  const double y = planets.num(row, Col::PosY);
  // Only this gate's range counts: the lists say where a ship sent from here can arrive.
  for (int j = 1; j <= rows; ++j) {
    if (j == row || !(planets.num(j, Col::GateRange) > 0)) continue;
    const double dx = x - planets.num(j, Col::PosX);
    const double dy = y - planets.num(j, Col::PosY);
    const double d = roundHalfEven(std::sqrt(dx * dx + dy * dy));
    const std::string entry = text(planets, j, Col::PlanetName) + "  (" + model::numberText(d) + " l.y.)";
    if (d <= range) {
      page.SSGList.push_back(entry);
    } else if (d <= 5 * range) {
      page.DSGList.push_back(entry);
    }
  }
  // 10000 is how the reports write an unlimited range or mass.
  const std::string rangeText =
      planets.num(row, Col::GateRange) == 10000 ? "Inf" : trimmedText(planets, row, Col::GateRange);
  const std::string massText =
      planets.num(row, Col::GateMass) == 10000 ? "Inf" : trimmedText(planets, row, Col::GateMass);
  page.SGType = massText + " Kt / " + rangeText + " l.y.";
  return page;
}

PlanetDetails showPlanetDetails(const model::Game& game, int row) {
  PlanetDetails d;
  const PlanetTable& p = game.planets;
  if (row < 1 || row > p.rowCount()) return d;

  d.PlanetName = text(p, row, Col::PlanetName);
  d.StarsScore = text(p, row, Col::StarsScore);
  d.Owner = text(p, row, Col::Owner);
  if (d.Owner.empty()) d.Owner = "None";
  d.Owner2 = d.Owner;
  d.Starbase = text(p, row, Col::Starbase);
  d.ReportAge = trimmedText(p, row, Col::AgeText);
  d.ReportAge2 = d.ReportAge;
  d.Population = text(p, row, Col::Population);
  d.HabValue = text(p, row, Col::Hab) + "%";

  const double source = p.num(row, Col::SourcePlayer);
  d.DataProv =
      source > 0 && source <= model::kMaxPlayers ? game.races.name(static_cast<int>(source)) : "No Information";

  // A planet no report covers: the population page says so, the hab value is unknown. The
  // report age on the planet page stays blank.
  if (p.at(row, Col::AgeText).length() == 0) {
    d.ReportAge = "Unexplored";
    d.HabValue = "?%";
  }

  d.Mines = text(p, row, Col::Mines);
  d.Factories = text(p, row, Col::Factories);
  d.Resources = text(p, row, Col::Resources);
  d.Defence = text(p, row, Col::Defenses);
  d.SOI = model::numberText(model::floorValue(p.num(row, Col::SOI))) + " l.y.";

  // The mineral columns are right-aligned in bordered boxes; the trailing blank keeps the
  // digits off the border.
  d.IronMCT = text(p, row, Col::IronMC) + " ";
  d.BoraMCT = text(p, row, Col::BoraMC) + " ";
  d.GermMCT = text(p, row, Col::GermMC) + " ";
  // Remote mining is reported on the iron column and stands for all three minerals.
  if (p.at(row, Col::IronMR).textEquals("Remote")) {
    d.IronMR = d.BoraMR = d.GermMR = "Remote ";
  } else {
    d.IronMR = text(p, row, Col::IronMR) + " ";
    d.BoraMR = text(p, row, Col::BoraMR) + " ";
    d.GermMR = text(p, row, Col::GermMR) + " ";
  }
  d.IronS = text(p, row, Col::StoredIron) + " ";
  d.BoraS = text(p, row, Col::StoredBora) + " ";
  d.GermS = text(p, row, Col::StoredGerm) + " ";

  d.concentration = concentrationChart(p, row);
  d.stored = storedChart(p, row);

  if (game.advanced()) {
    const bool environmentKnown = p.num(row, Col::Rad) > 0;
    std::array<std::string, model::kMaxPlayers> hab;
    for (int j = 1; j <= model::kMaxPlayers; ++j) {
      if (!game.races.exists(j)) continue;
      hab[j - 1] = environmentKnown
                       ? std::to_string(analysis::calcHabValue(game.races, p, j, row, game.habRule)) + "%"
                       : "?? %";
    }
    d.RHab = hab;
    // The environment texts are written with the program's own units; the degree sign is
    // the 8-bit (Windows-1252) byte like every other text the engine keeps.
    const auto env = [&](Col c, const char* unit) { return model::numberText(p.num(row, c)) + unit; };
    d.Grav1 = env(Col::Grav, "g");
    d.Temp1 = env(Col::Temp,
                  "\xB0"
                  "C");
    d.Rad1 = env(Col::Rad, "mR");
    d.Grav2 = env(Col::OrigGrav, "g");
    d.Temp2 = env(Col::OrigTemp,
                  "\xB0"
                  "C");
    d.Rad2 = env(Col::OrigRad, "mR");
    d.stargate = stargatePage(p, game.planetRows(), row);
  } else {
    d.Grav1 = d.Temp1 = d.Rad1 = d.Grav2 = d.Temp2 = d.Rad2 = "Unavailable";
  }
  return d;
}

}  // namespace corvane::interaction

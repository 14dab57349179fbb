// The texts and chart values of the planet details panel for one planet, worked out from
// the tables alone; the panel widget only shows them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/game.h"
#include "model/tables.h"

namespace corvane::interaction {

// Captions of the chart-type button: the one shown in pie mode and the one in bar mode.
inline constexpr const char* kViewAsBarChart = "View as Bar Chart";
inline constexpr const char* kViewAsPieChart = "View as Pie Chart";
// The caption after a click of the chart-type button.
std::string nextChartCaption(const std::string& caption);

// Geometry of the mineral charts, in twips: pies of radius 800 centred at (840, 840) in
// their picture boxes; bars stand on a baseline 2400 below the top of the page.
inline constexpr double kPieCentre = 840;
inline constexpr double kPieRadius = 800;
inline constexpr double kBarBaseline = 2400;
inline double barTop(double height) { return kBarBaseline - height; }

// One filled pie sector, counter-clockwise from east. The game's charts convert degrees
// with pi taken as 3.1415927.
struct PieSector {
  double startDegrees = 0, endDegrees = 0;
  double startRadians = 0, endRadians = 0;
  // A sector whose end does not pass its start (a share under one degree for iron, which
  // starts at 1 degree, or a zero share) covers nothing and is not drawn.
  bool coversArea() const { return endDegrees > startDegrees; }
  bool operator==(const PieSector&) const = default;
};

// One chart in both forms: the pie (iron, boranium, germanium; empty when the totals give
// nothing to share) and the three bar heights in the same order.
struct MineralChart {
  std::vector<PieSector> pie;  // empty or three sectors
  std::array<double, 3> bars{};
  bool operator==(const MineralChart&) const = default;
};

// The gate type shown for a planet without a gate, and before any planet is shown.
inline constexpr const char* kNoStargate = "None Detected";

// The stargate page: the gate's type and the gated planets within one range (safe) and
// within five ranges (danger), in row order.
struct StargatePage {
  std::string SGType;
  std::vector<std::string> SSGList;
  std::vector<std::string> DSGList;
  bool operator==(const StargatePage&) const = default;
};

// Every value label of the panel, named after its control.
struct PlanetDetails {
  // Page "Planet"
  std::string PlanetName, HabValue, ReportAge2, Owner2, DataProv;
  std::string Grav1, Temp1, Rad1, Grav2, Temp2, Rad2;
  // Page "Minerals"
  std::string IronMR, BoraMR, GermMR;
  std::string IronMCT, BoraMCT, GermMCT;
  std::string IronS, BoraS, GermS;
  MineralChart concentration;  // Pie1 and the bars MCI, MCB, MCG
  MineralChart stored;         // Pie2 and the bars MSI, MSB, MSG
  // Page "Pop."
  std::string ReportAge, Owner, Population, Starbase, Defence, Mines, Factories, Resources, SOI, StarsScore;
  // Page "Hab": RHab(0..15) for races 1..16. Basic data leaves the labels as they were.
  std::optional<std::array<std::string, model::kMaxPlayers>> RHab;
  // Page "Stargate". Basic data leaves the page as it was.
  std::optional<StargatePage> stargate;

  bool operator==(const PlanetDetails&) const = default;
};

// Everything the panel shows for planet `row` (1..PlanetCount).
PlanetDetails showPlanetDetails(const model::Game& game, int row);

// The two charts on their own, from the three concentrations and the three stored amounts.
MineralChart concentrationChart(const model::PlanetTable& planets, int row);
MineralChart storedChart(const model::PlanetTable& planets, int row);

// The stargate page of planet `row` against every other gated planet.
StargatePage stargatePage(const model::PlanetTable& planets, int rows, int row);

}  // namespace corvane::interaction

// The check states of the toolbar buttons OvButt(0..11) and of the "Other Views" menu items:
// what the redraw draws.
#pragma once

#include <array>

namespace corvane::map {

// Toolbar buttons, by index.
enum Button : int {
  kClearMap = 0,
  kZoom = 1,
  kPlanets = 2,
  kSafeStargates = 3,
  kBorders = 4,
  kCurrentHab = 5,
  kOwned = 6,
  kScanning = 7,
  kAttack = 8,
  kGrowth = 9,
  kAnnotations = 10,
  kEstimatedHab = 11
};

struct MapSwitches {
  std::array<bool, 12> button{};   // OvButt(0..11)
  bool namesColoured = false;      // mnuNames(0)
  bool namesWhite = false;         // mnuNames(1)
  bool iron = false;               // mnuIron
  bool bora = false;               // mnuBora
  bool germ = false;               // mnuGerm
  bool avgMC = false;              // MnuAvgMC
  bool age = false;                // mnuAge
  bool terra = false;              // mnuTerra
  bool territoryEdges = false;     // mnuTerrEdge
  bool expansion = false;          // mnuGPR
  bool orbitalRadius = false;      // mnuOrbRad
  bool completeStargates = false;  // mnuStarGate
  bool lowRiskStargates = false;   // mnuStarGate2

  // Everything but the zoom button off (the Clear Map action).
  void clearOverlays();
  bool operator==(const MapSwitches&) const = default;
};

}  // namespace corvane::map

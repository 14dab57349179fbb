// The check states of the toolbar buttons OvButt(0..14) and of the "Other Views" menu items:
// what the redraw draws. One flag per switch, indexed by its id; the layer table says what
// each one draws and where it stands in the window.
#pragma once

#include <array>

namespace corvane::map {

// The switches, by id: the toolbar buttons first, by their index on the bar, then the items
// only the Overlays menu offers, in the menu's order.
enum Switch : int {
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
  kEstimatedHab = 11,
  kChanges = 12,       // the changes since the year compared with
  kFleets = 13,        // the fleets of the fleet reports
  kThreats = 14,       // the foreign armed fleets near the user's planets
  kNamesColoured,      // mnuNames(0)
  kNamesWhite,         // mnuNames(1)
  kIron,               // mnuIron
  kBora,               // mnuBora
  kGerm,               // mnuGerm
  kAvgMC,              // MnuAvgMC
  kAge,                // mnuAge
  kTerra,              // mnuTerra
  kTerritoryEdges,     // mnuTerrEdge
  kExpansion,          // mnuGPR
  kOrbitalRadius,      // mnuOrbRad
  kCompleteStargates,  // mnuStarGate
  kLowRiskStargates,   // mnuStarGate2
  kSwitchCount
};

// The switches with a toolbar button: ids 0 .. kToolbarButtons - 1.
inline constexpr int kToolbarButtons = kThreats + 1;

struct MapSwitches {
  std::array<bool, kSwitchCount> on{};

  // Everything but the zoom button off (the Clear Map action).
  void clearOverlays();
  bool operator==(const MapSwitches&) const = default;
};

}  // namespace corvane::map

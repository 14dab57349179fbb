// Small readings shared by the value overlays (difficulty of attack, growth, report age,
// minerals, terraforming, expansion): the starbase test and the colour-channel limit.
#pragma once

#include "model/tables.h"
#include "toolkit/canvas.h"

namespace corvane::map {

// A planet has a starbase when the Starbase cell holds a text other than "None".
inline bool hasStarbase(const model::PlanetTable& planets, int planet) {
  const model::Cell& s = planets.at(planet, model::Col::Starbase);
  return s.length() > 0 && !s.textEquals("None");
}

// A whole-number colour channel kept in 0..255. The rules cap channels at 255; a value
// below 0 (only reachable from a damaged report) is drawn as 0 rather than wrapping.
inline int channel(double v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v > 255) return 255;
  return static_cast<int>(v);
}

// The green-to-red scale of the attack, growth and age discs: RGB(red, 255 - red, 0).
inline toolkit::Colour greenToRed(double red) {
  const int r = channel(red);
  return {r, 255 - r, 0};
}

}  // namespace corvane::map

// Small readings shared by the value overlays (difficulty of attack, growth, report age,
// minerals, terraforming, expansion, scanning, stargates): the starbase test, the
// colour-channel limit and the colour each overlay gives a value. The layers draw with these
// colours and the overlay legend shows them, so the two cannot drift apart.
#pragma once

#include <cstdint>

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

// Territory: a race's colour at its strength there (0..100), each channel
// round(strength / 100 x channel); at full strength the race's own colour.
toolkit::Colour territoryColour(toolkit::Colour race, int strength);
inline constexpr int kFullTerritoryStrength = 100;

// Report age: green this year, 10 steps of red per year, pure red from 26 years on.
toolkit::Colour reportAgeColour(double ageYears);

// Difficulty of attack: a step of red per 4,878.0488 people, 50 more for a starbase.
toolkit::Colour attackColour(double population, bool starbase);

// Growth of one of the user's planets from `percentFull` (whole percent of what it can hold,
// negative only on a planet of negative hab value `hab`): green to red as it fills, purple
// to blue by the hab value where that is negative.
toolkit::Colour growthColour(double percentFull, double hab);

// Value after terraforming: red discs below 0, green above.
inline constexpr toolkit::Colour kTerraformBadColour{255, 0, 0};
inline constexpr toolkit::Colour kTerraformGoodColour{0, 255, 0};

// Empire expansion, from a planet's whole worth: its disc's colour and radius in one of
// three bands (worthless, fair, good).
struct ExpansionMark {
  toolkit::Colour colour;
  double radius = 0;
};
ExpansionMark expansionMark(double worth);

// Scanning: scanner ranges in dark red, penetrating ranges in dark yellow, and the planets
// reported this year as yellow dots.
inline constexpr toolkit::Colour kScannerColour{96, 0, 0};
inline constexpr toolkit::Colour kPenScannerColour{96, 96, 0};
inline constexpr toolkit::Colour kReportedNowColour{255, 255, 0};

// Stargates: a jump within the source's range in bright green with darker arrowheads; one
// beyond it yellow just past the range, orange at twice and red at five times the range
// (distance d, range r, both whole light years).
inline constexpr toolkit::Colour kSafeJumpColour{0, 255, 0};
inline constexpr toolkit::Colour kJumpArrowColour{0, 200, 0};
toolkit::Colour riskyJumpColour(int64_t d, int64_t r);

}  // namespace corvane::map

/*
 * Builds the colour key for the overlays that are on. overlayLegend walks the layer table in
 * order, asks legendScale for a scale and drops those without entries. legendScale gets many of
 * its swatches by calling the colour functions with sample values, so a changed formula shows up
 * here, but the labels are fixed text and must be edited by hand when a band or cap moves.
 */
#include "map/overlay_legend.h"

#include <string_view>

#include "analysis/year_changes.h"
#include "map/changes.h"
#include "map/concentration_marks.h"
#include "map/hab_marks.h"
#include "map/layer_table.h"
#include "map/overlay_values.h"
#include "map/planet_marks.h"

namespace corvane::map {

namespace {

using Entries = std::vector<LegendEntry>;

// The four bands of a hab value in percent, best first, as both hab overlays colour them.
Entries habBands() {
  // Takes one sample from inside each band; by the labels 10 still counts as poor and 11 as good.
  // If the limits in habBandColour move, these samples and labels must move with them.
  return {{habBandColour(11), "above 10%: good"},
          {habBandColour(10), "0 to 10%: poor"},
          {habBandColour(-1), "-10 to 0%: slightly hostile"},
          {habBandColour(-11), "below -10%: hostile"}};
}

// The hab discs are merged with what lies beneath them (their channels OR'd), which the key
// must say or a green disc on red territory would seem to be a yellow one.
constexpr const char* kMerged = "Discs mix with what lies beneath: green on red territory shows yellow.";

LegendEntry noData(const char* what = "no data") { return {kNoDataGrey, what}; }

void concentrationScale(LegendScale& s, toolkit::Colour colour, const char* mineral) {
  s.entries = {{colour, std::string(mineral) + " concentration"}, noData("unknown, no report")};
  s.note = "Disc radius: the concentration.";
}

}  // namespace

LegendScale legendScale(Switch layer) {
  // A switch without a menu caption gets an empty title, since a std::string cannot be built from
  // a null pointer.
  LegendScale s{layer, layerEntry(layer).menu.caption ? layerEntry(layer).menu.caption : "", {}, {}};
  switch (layer) {
    case kCurrentHab:
      s.entries = habBands();
      s.entries.push_back(noData("no value reported"));
      s.note = "Your race's hab value as reported; the disc grows with its size. " + std::string(kMerged);
      break;
    case kEstimatedHab:
      s.entries = habBands();
      s.entries.push_back(noData("no report, environment unknown"));
      s.note =
          "The race chosen's hab value from its ranges; the disc grows with its size. " + std::string(kMerged);
      break;
    case kTerra:
      s.entries = {{kTerraformGoodColour, "positive after terraforming"},
                   {kTerraformBadColour, "negative after terraforming"},
                   noData("no value")};
      s.note = "The disc grows with the value.";
      break;
    case kAge:
      // The samples run through the same cap as the map: 5 years give red 50 and green 205, while
      // 26 give 260, cut to 255, so the last entry covers any greater age.
      s.entries = {{reportAgeColour(0), "this year"},     {reportAgeColour(5), "5 years old"},
                   {reportAgeColour(10), "10 years old"}, {reportAgeColour(15), "15 years old"},
                   {reportAgeColour(20), "20 years old"}, {reportAgeColour(26), "26 years or older"}};
      s.note = "Planets never reported: no disc.";
      break;
    case kAttack:
      // At 4,878.0488 people a step, 250,000 give red 51, and 1,250,000 give 256, cut to 255,
      // hence "or more" in the last label.
      s.entries = {{attackColour(0, false), "few people"},
                   {attackColour(250000, false), "250,000 people"},
                   {attackColour(500000, false), "500,000 people"},
                   {attackColour(750000, false), "750,000 people"},
                   {attackColour(1000000, false), "1,000,000 people"},
                   {attackColour(1250000, false), "1,250,000 or more"}};
      // The 50 extra steps of red at 4,878.0488 people each make 243,902; this text must follow if
      // either number changes.
      s.note = "A starbase counts as 243,902 more people.";
      break;
    case kGrowth:
      // The first argument picks the scale: from 0 up it is the percentage and the hab value 50 is
      // ignored; -1 only selects the hab scale, where -45 gives RGB(1, 0, 255).
      s.entries = {{growthColour(0, 50), "empty"},     {growthColour(25, 50), "25% full"},
                   {growthColour(50, 50), "50% full"}, {growthColour(75, 50), "75% full"},
                   {growthColour(100, 50), "full"},    {growthColour(-1, -10), "hab -10%"},
                   {growthColour(-1, -45), "hab -45%"}};
      s.note = "Your own planets against what they can hold; negative hab in purple to blue.";
      break;
    case kIron: concentrationScale(s, kIroniumColour, "Ironium"); break;
    case kBora: concentrationScale(s, kBoraniumColour, "Boranium"); break;
    case kGerm: concentrationScale(s, kGermaniumColour, "Germanium"); break;
    case kAvgMC:
      s.entries = {{averageConcentrationColour(100, 1, 1), "rich in ironium"},
                   {averageConcentrationColour(1, 100, 1), "rich in boranium"},
                   {averageConcentrationColour(1, 1, 100), "rich in germanium"},
                   {averageConcentrationColour(100, 100, 100), "rich in all three"},
                   {averageConcentrationColour(30, 30, 30), "poor in all three"},
                   noData("unknown, no boranium figure")};
      s.note = "Disc radius: the mean of the three concentrations.";
      break;
    case kExpansion:
      // The samples include the band edges, where the colour jumps: 25 gives pure green, 24 gives
      // RGB(255, 250, 0) and 0 pure red. Above 25 red is mixed in, so 125 is yellow.
      s.entries = {{expansionMark(125).colour, "worth 125: best"},
                   {expansionMark(75).colour, "worth 75"},
                   {expansionMark(25).colour, "worth 25"},
                   {expansionMark(24).colour, "worth 24"},
                   {expansionMark(1).colour, "worth 1"},
                   {expansionMark(0).colour, "worth 0"},
                   {expansionMark(-45).colour, "worth -45: worst"},
                   noData("unknown, no boranium figure")};
      s.note = "Good planets have the largest discs, worthless ones the smallest.";
      break;
    case kScanning:
      s.entries = {{kReportedNowColour, "reported this year"},
                   {kScannerColour, "scanner range"},
                   {kPenScannerColour, "penetrating scanner range"}};
      s.note = "Scanner ranges only with the full planet reports.";
      break;
    case kSafeStargates:
    case kCompleteStargates:
    case kLowRiskStargates:
      // Three switches share this scale, so a fixed title stands in for the caption of whichever
      // one was passed in.
      s.title = "Stargates";
      // With a range of 100 the distances read as percentages: 200 gives green 191, 300 gives 127
      // and 500 gives 0.
      s.entries = {{kSafeJumpColour, "within the gate's range"},
                   {riskyJumpColour(101, 100), "just beyond the range"},
                   {riskyJumpColour(200, 100), "twice the range"},
                   {riskyJumpColour(300, 100), "three times the range"},
                   {riskyJumpColour(500, 100), "five times the range"}};
      s.note = "Risky jumps only in the complete (to five times) and low risk (to twice) networks.";
      break;
    case kChanges:
      s.title = "Changes";
      for (analysis::ChangeKind kind : kDrawnChanges)
        s.entries.push_back({changeColour(kind), std::string(analysis::changeKindText(kind))});
      s.entries.push_back({kTerritoryLostColour, "territory nobody holds any more"});
      s.note = "Territory that changed hands is hatched in its new holder's colour.";
      break;
    // Entries stay empty for the other switches, which overlayLegend takes as having no scale.
    default: break;
  }
  return s;
}

std::vector<LegendScale> overlayLegend(const MapSwitches& switches) {
  std::vector<LegendScale> scales;
  std::string_view lastLayer;
  for (const LayerEntry& e : layerTable()) {
    if (!switches.on[e.id] || !e.layer) continue;
    // The switches of one layer stand together in the table: one scale for all of them.
    if (e.layer == lastLayer) continue;
    LegendScale s = legendScale(e.id);
    if (s.entries.empty()) continue;
    // Set only once a scale is kept. Just the previous layer is held, so a layer whose rows were
    // split up in the table could be listed twice.
    lastLayer = e.layer;
    scales.push_back(std::move(s));
  }
  return scales;
}

}  // namespace corvane::map

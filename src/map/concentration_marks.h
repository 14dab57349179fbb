// The single-mineral concentration layers (ironium, boranium, germanium) share one rule:
// a disc whose radius is the concentration, in the mineral's colour.
#pragma once

#include "map/map_context.h"
#include "model/tables.h"
#include "toolkit/canvas.h"

namespace corvane::map {

// Draws the concentration in `column` (IronMC, BoraMC or GermMC) of every planet in view as
// a disc of that radius in `colour`; a planet no report covers and whose concentration is
// unknown gets the grey no-data marker. Sets fill style solid, outline none, line width 1;
// the pen mode is left as the canvas has it.
void drawConcentrationMarks(const LayerContext& ctx, model::Col column, toolkit::Colour colour);

// The minerals' colours: ironium blue, boranium green, germanium yellow.
inline constexpr toolkit::Colour kIroniumColour{0, 0, 255};
inline constexpr toolkit::Colour kBoraniumColour{0, 255, 0};
inline constexpr toolkit::Colour kGermaniumColour{255, 255, 0};

// The average concentration's colour, mixed from the three: ironium gives the blue channel,
// boranium the green and germanium the red, each 2.55 steps per point of concentration.
toolkit::Colour averageConcentrationColour(double iron, double bora, double germ);

}  // namespace corvane::map

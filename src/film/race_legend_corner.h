// The races of a film's frame: each race's name in its colour, in a box in the top right
// corner of the map, so a viewer of the film tells whose territory is whose.
#pragma once

#include "model/game.h"
#include "toolkit/canvas.h"

namespace corvane::film {

// Draws the names of the game's races (players 1..16 with a name, in player order) in the
// game's colours on a black box in the top right corner, its letters sized to the canvas.
// Nothing is drawn for a game without races.
void drawRaceLegendCorner(toolkit::Canvas& canvas, const model::Game& game);

}  // namespace corvane::film

// The race colour pictures: the legend's swatch, in the colour the race's territory shows
// where it is strongest, and the colour editor's round preview, rings of the race's colour
// fading towards black.
#pragma once

#include <QImage>

#include "model/tables.h"

namespace corvane::desktop {

// The whole box in the race's territory colour at full strength, the bright colour the
// borders overlay fills its heartland with, so a player finds the race on the map by it.
void paintSwatch(QImage& image, model::Rgb colour);

// Ten discs centred on the picture, radius (width in twips / 15) x n for n = 10 down to 1,
// each in the colour divided by n: a tenth of the colour at the rim, the full colour inside.
void paintPreview(QImage& image, model::Rgb colour);

}  // namespace corvane::desktop

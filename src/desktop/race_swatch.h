// The race colour pictures: the legend's swatch and the colour editor's round preview, both
// rings of the race's colour fading towards black.
#pragma once

#include <QImage>

#include "model/tables.h"

namespace corvane::desktop {

// Twenty discs centred on the top-left corner, radius 75 x n twips for n = 20 down to 1, each
// in the colour divided by n (rounded): the darkest and largest first, the full colour last.
void paintSwatch(QImage& image, model::Rgb colour);

// Ten discs centred on the picture, radius (width in twips / 15) x n for n = 10 down to 1,
// each in the colour divided by n: a tenth of the colour at the rim, the full colour inside.
void paintPreview(QImage& image, model::Rgb colour);

}  // namespace corvane::desktop

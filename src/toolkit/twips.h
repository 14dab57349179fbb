// Window and control sizes are kept in twips, 1/1440 inch, as the layouts give them; the
// screen wants pixels.
#pragma once

#include <cmath>

namespace corvane::toolkit {

constexpr double kTwipsPerPixel = 15.0;  // at the usual 96 dots per inch

// Twips to whole pixels, halves to even (nearbyint in the default rounding mode).
inline int toPixels(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }

}  // namespace corvane::toolkit

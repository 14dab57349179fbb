// Animated GIF pictures: frames of one size shown in turn, each for its delay, looping for ever.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvane::raster {

// One frame made ready for the GIF: its pixels as indices into its colours. A frame of 256
// colours or fewer keeps them exactly; one with more is reduced to the fixed colour cube
// (6 reds x 7 greens x 6 blues, the greens finest as the eye tells them best), the same for
// every frame, so the colours of a film do not flicker from frame to frame.
struct GifFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row
  std::vector<QRgb> colours;    // at most 256, opaque
  bool reduced = false;         // the frame had more than 256 colours
};

// Made on any thread; the picture's alpha is ignored (the map is opaque).
GifFrame gifFrame(const QImage& image);

// The bytes of the animated GIF of `frames` (all of one size, at least one), each shown for
// `delayMs` milliseconds (GIF keeps hundredths of a second: rounded to the nearest, at least
// one). When the colours of all the frames together are 256 or fewer they are the film's one
// palette, else each frame carries its own. Throws std::runtime_error when giflib fails.
std::string gifBytes(std::vector<GifFrame>& frames, int delayMs);

// The same GIF, byte for byte, with each frame's pixels asked of `pixels(i)` only as frame i
// is written, so a long film need not hold every frame's pixels at once: the frames give their
// size and colours, and their `pixels` may be left empty.
std::string gifBytes(std::vector<GifFrame>& frames, int delayMs,
                     const std::function<std::vector<uint8_t>(size_t i)>& pixels);

}  // namespace corvane::raster

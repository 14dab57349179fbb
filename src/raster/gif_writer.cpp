/*
 * Turns pictures into palette indices and encodes them with giflib into a string in memory.
 * gifFrame works on one picture alone and shares no state, giving it either its exact colours or
 * the fixed cube. gifBytes then takes the finished frames, decides from their colour lists whether
 * one palette can serve them all, and writes header, loop extension and frames in the order the
 * format demands. Pixels are fetched frame by frame during the writing, and any giflib failure
 * leaves as an exception.
 */
#include "raster/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace corvane::raster {

namespace {

// The product is 252, so a cube index fits in a byte and the cube in a 256-colour palette.
constexpr int kReds = 6, kGreens = 7, kBlues = 6;

// The colour cube's steps spread from 0 to 255.
int cubeLevel(int value, int steps) { return (value * (steps - 1) + 127) / 255; }
// Adding 127 in cubeLevel rounds to the nearest level: a red of 100 gives (500 + 127) / 255 = 2,
// which comes back here as 2 * 255 / 5 = 102.
int cubeValue(int level, int steps) { return level * 255 / (steps - 1); }

// The nesting, with blue running fastest, must match the arithmetic in cubeIndex, since a colour's
// place in this list is its index.
std::vector<QRgb> cubeColours() {
  std::vector<QRgb> colours;
  for (int r = 0; r < kReds; ++r)
    for (int g = 0; g < kGreens; ++g)
      for (int b = 0; b < kBlues; ++b)
        colours.push_back(qRgb(cubeValue(r, kReds), cubeValue(g, kGreens), cubeValue(b, kBlues)));
  return colours;
}

// The largest result is (5 * 7 + 6) * 6 + 5 = 251, the cube's last entry.
uint8_t cubeIndex(QRgb c) {
  return static_cast<uint8_t>((cubeLevel(qRed(c), kReds) * kGreens + cubeLevel(qGreen(c), kGreens)) * kBlues +
                              cubeLevel(qBlue(c), kBlues));
}

struct MapDeleter {
  void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

ColourMap colourMap(const std::vector<QRgb>& colours) {
  // giflib takes only map sizes that are powers of two, so the rest is filled with black: 5
  // colours need 3 bits, giving 8 entries of which 3 are padding.
  const int count = std::max<int>(2, static_cast<int>(colours.size()));
  ColourMap map(GifMakeMapObject(1 << GifBitSize(count), nullptr));
  if (!map) throw std::runtime_error("no memory for the GIF's colours");
  for (int i = 0; i < map->ColorCount; ++i) {
    const QRgb c = i < static_cast<int>(colours.size()) ? colours[i] : qRgb(0, 0, 0);
    map->Colors[i] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                  static_cast<GifByteType>(qBlue(c))};
  }
  return map;
}

// giflib's write callback: UserData is the string handed to EGifOpen, and returning the full
// length reports success.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

void check(int result, GifFileType* gif, const char* what) {
  if (result != GIF_OK)
    throw std::runtime_error(std::string("the GIF cannot be made (") + what + ": " + GifErrorString(gif->Error) +
                             ")");
}

}  // namespace

GifFrame gifFrame(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  GifFrame frame;
  frame.width = rgb.width();
  frame.height = rgb.height();
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  std::unordered_map<QRgb, uint8_t> index;
  QRgb last = 0;
  uint8_t lastIndex = 0;
  bool haveLast = false;
  for (int y = 0; y < frame.height && !frame.reduced; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uint8_t* out = frame.pixels.data() + static_cast<size_t>(y) * frame.width;
    for (int x = 0; x < frame.width; ++x) {
      // The top byte of an RGB32 pixel carries no colour; setting it keeps equal colours from
      // counting as different ones.
      const QRgb c = row[x] | 0xff000000u;
      // A map is long runs of one colour: the last one is asked first.
      if (!haveLast || c != last) {
        auto found = index.find(c);
        if (found == index.end()) {
          // The 257th distinct colour ends the exact attempt; the break leaves this row and the
          // outer loop's condition stops the rest.
          if (frame.colours.size() == 256) {
            frame.reduced = true;
            break;
          }
          found = index.emplace(c, static_cast<uint8_t>(frame.colours.size())).first;
          frame.colours.push_back(c);
        }
        last = c;
        lastIndex = found->second;
        haveLast = true;
      }
      out[x] = lastIndex;
    }
  }
  // This pass rewrites every pixel, so the indices left by the abandoned attempt do not matter.
  if (frame.reduced) {
    frame.colours = cubeColours();
    for (int y = 0; y < frame.height; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      uint8_t* out = frame.pixels.data() + static_cast<size_t>(y) * frame.width;
      for (int x = 0; x < frame.width; ++x) out[x] = cubeIndex(row[x]);
    }
  }
  return frame;
}

std::string gifBytes(std::vector<GifFrame>& frames, int delayMs) {
  // Moves the pixels out, so the frames are used up by this call and cannot be written again
  // through it.
  return gifBytes(frames, delayMs, [&frames](size_t i) { return std::move(frames[i].pixels); });
}

std::string gifBytes(std::vector<GifFrame>& frames, int delayMs,
                     const std::function<std::vector<uint8_t>(size_t i)>& pixels) {
  if (frames.empty()) throw std::runtime_error("the GIF cannot be made (no frames)");
  const int width = frames.front().width, height = frames.front().height;
  // The film's one palette, when the frames' colours together fit in it: each frame's indices
  // are taken over into it.
  std::vector<QRgb> film;
  std::unordered_map<QRgb, uint8_t> filmIndex;
  bool shared = true;
  for (const GifFrame& f : frames) {
    if (f.width != width || f.height != height) throw std::runtime_error("the GIF's frames differ in size");
    for (const QRgb c : f.colours)
      if (filmIndex.emplace(c, static_cast<uint8_t>(film.size())).second) film.push_back(c);
    // Beyond 256 the byte indices in filmIndex wrap round, but they are then never read. A reduced
    // frame brings 252 colours, leaving room for 4 others.
    if (film.size() > 256) shared = false;
  }
  // Each frame's indices into the film's palette, when there is one.
  std::vector<std::array<uint8_t, 256>> into(shared ? frames.size() : 0);
  for (size_t k = 0; k < into.size(); ++k)
    for (size_t i = 0; i < frames[k].colours.size(); ++i) into[k][i] = filmIndex[frames[k].colours[i]];

  // Declared before the closer, so the string still exists if closing during an exception writes
  // to it.
  std::string bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, appendBytes, &error);
  if (!gif) throw std::runtime_error(std::string("the GIF cannot be made: ") + GifErrorString(error));
  struct Closer {
    GifFileType* gif;
    ~Closer() {
      if (gif) EGifCloseFile(gif, nullptr);
    }
  } closer{gif};
  EGifSetGifVersion(gif, true);
  // Without a shared palette the first frame's colours serve as the global map, which is why only
  // later frames get a local one.
  const ColourMap global = colourMap(shared ? film : frames.front().colours);
  check(EGifPutScreenDesc(gif, width, height, global->BitsPerPixel, 0, global.get()), gif, "screen");
  // The looping: the application extension browsers know, repeated for ever (count 0).
  check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "loop");
  check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), gif, "loop");
  const GifByteType loop[3] = {1, 0, 0};
  check(EGifPutExtensionBlock(gif, 3, loop), gif, "loop");
  check(EGifPutExtensionTrailer(gif), gif, "loop");

  // A delay of 33 ms becomes 38 / 10 = 3 hundredths, and 0 ms is raised to 1.
  const int delay = std::max(1, (delayMs + 5) / 10);
  for (size_t k = 0; k < frames.size(); ++k) {
    const GifFrame& f = frames[k];
    GraphicsControlBlock control{};
    // Each frame is opaque and covers the whole screen, so nothing needs clearing between frames.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), gif, "delay");
    ColourMap local;
    if (!shared && k > 0) local = colourMap(f.colours);
    check(EGifPutImageDesc(gif, 0, 0, width, height, false, local.get()), gif, "frame");
    std::vector<uint8_t> indices = pixels(k);
    // The line loop below reads width * height bytes, so a shorter buffer would be read past its
    // end.
    if (indices.size() != static_cast<size_t>(width) * height)
      throw std::runtime_error("the GIF cannot be made (a frame's pixels are missing)");
    if (shared)
      for (uint8_t& p : indices) p = into[k][p];
    for (int y = 0; y < height; ++y)
      check(EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * width, width), gif, "frame");
  }
  // Released first, so the destructor does not close the file a second time. A failed close is
  // reported through `error`, as gif may no longer be read afterwards.
  closer.gif = nullptr;
  if (EGifCloseFile(gif, &error) != GIF_OK)
    throw std::runtime_error(std::string("the GIF cannot be made: ") + GifErrorString(error));
  return bytes;
}

}  // namespace corvane::raster

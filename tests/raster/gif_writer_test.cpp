#include "raster/gif_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

namespace corvane::raster {
namespace {

struct Reader {
  const std::string& bytes;
  size_t at = 0;
};

int readBytes(GifFileType* gif, GifByteType* to, int length) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(length), r->bytes.size() - r->at);
  std::copy_n(r->bytes.data() + r->at, n, reinterpret_cast<char*>(to));
  r->at += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* g) const { DGifCloseFile(g, nullptr); }
};
using Gif = std::unique_ptr<GifFileType, GifCloser>;

QRgb pixel(const GifFileType* gif, int frame, int x, int y) {
  const SavedImage& f = gif->SavedImages[frame];
  const ColorMapObject* map = f.ImageDesc.ColorMap ? f.ImageDesc.ColorMap : gif->SColorMap;
  const GifColorType c = map->Colors[f.RasterBits[y * f.ImageDesc.Width + x]];
  return qRgb(c.Red, c.Green, c.Blue);
}

QImage filled(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A frame of many colours: 400, red growing along the rows and blue down them.
QImage ramp() {
  QImage image(20, 20, QImage::Format_RGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) image.setPixel(x, y, qRgb(x * 12, 10, y * 12));
  return image;
}

// Where one frame has more than 256 colours it is reduced to the fixed cube while a frame
// of few colours beside it keeps them exactly; every frame shows its delay and the film loops.
TEST(GifWriter, FramesOfFewColoursStayExactBesideReducedOnes) {
  QImage few = filled(20, 20, qRgb(12, 34, 56));
  few.setPixel(3, 4, qRgb(250, 1, 2));
  std::vector<GifFrame> frames{gifFrame(ramp()), gifFrame(few)};
  EXPECT_TRUE(frames[0].reduced);
  EXPECT_FALSE(frames[1].reduced);
  const std::string bytes = gifBytes(frames, 500);
  EXPECT_NE(bytes.find("NETSCAPE2.0"), std::string::npos);

  Reader reader{bytes};
  int error = 0;
  Gif gif(DGifOpen(&reader, readBytes, &error));
  ASSERT_TRUE(gif);
  ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
  ASSERT_EQ(gif->ImageCount, 2);
  EXPECT_EQ(pixel(gif.get(), 1, 0, 0), qRgb(12, 34, 56));
  EXPECT_EQ(pixel(gif.get(), 1, 3, 4), qRgb(250, 1, 2));
  // The ramp on the cube's nearest steps (red and blue in fifths of 255, green in sixths).
  EXPECT_EQ(pixel(gif.get(), 0, 0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(pixel(gif.get(), 0, 19, 19), qRgb(204, 0, 204));
  EXPECT_EQ(pixel(gif.get(), 0, 11, 0), qRgb(153, 0, 0));
  for (int i = 0; i < 2; ++i) {
    GraphicsControlBlock control;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, 50);
  }
}

// Pixels asked for frame by frame as the GIF is written make the same bytes as frames that
// hold theirs, whether the film shares one palette or its frames carry their own.
TEST(GifWriter, PixelsAskedFrameByFrameMakeTheSameGif) {
  QImage dotted = filled(20, 20, qRgb(1, 2, 3));
  dotted.setPixel(5, 6, qRgb(200, 100, 0));
  const std::vector<std::vector<QImage>> films = {
      {filled(20, 20, qRgb(9, 9, 9)), dotted, filled(20, 20, qRgb(200, 100, 0))},
      {ramp(), dotted, filled(20, 20, qRgb(7, 8, 9))},
  };
  for (const std::vector<QImage>& film : films) {
    std::vector<GifFrame> held, asked;
    for (const QImage& image : film) {
      held.push_back(gifFrame(image));
      asked.push_back(gifFrame(image));
    }
    std::vector<std::vector<uint8_t>> pixels;
    for (GifFrame& f : asked) pixels.push_back(std::exchange(f.pixels, {}));
    std::vector<size_t> order;
    const std::string expected = gifBytes(held, 300);
    const std::string bytes = gifBytes(asked, 300, [&](size_t i) {
      order.push_back(i);
      return pixels[i];
    });
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2}));
  }
}

TEST(GifWriter, FramesOfOtherSizesAreRefused) {
  std::vector<GifFrame> frames{gifFrame(filled(20, 20, 0)), gifFrame(filled(20, 21, 0))};
  EXPECT_THROW(gifBytes(frames, 100), std::runtime_error);
  std::vector<GifFrame> none;
  EXPECT_THROW(gifBytes(none, 100), std::runtime_error);
}

}  // namespace
}  // namespace corvane::raster

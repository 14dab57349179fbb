#include "cli/animate.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>

#include "base/file_writer.h"
#include "cli/render.h"
#include "support/demo_game.h"
#include "support/fixtures.h"

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct GifCloser {
  void operator()(GifFileType* g) const { DGifCloseFile(g, nullptr); }
};
using Gif = std::unique_ptr<GifFileType, GifCloser>;

Gif readGif(const std::string& path) {
  int error = 0;
  Gif gif(DGifOpenFileName(path.c_str(), &error));
  if (gif && DGifSlurp(gif.get()) != GIF_OK) gif.reset();
  return gif;
}

// Frame `i` of the GIF as a picture, through its own colours or the film's.
QImage gifFrame(const GifFileType* gif, int i) {
  const SavedImage& frame = gif->SavedImages[i];
  const ColorMapObject* colours = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
  QImage image(frame.ImageDesc.Width, frame.ImageDesc.Height, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const GifColorType c = colours->Colors[frame.RasterBits[y * image.width() + x]];
      image.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
    }
  return image;
}

// The demo in a folder of its own, with its history of 2401-2409.
class AnimateDemo : public ::testing::Test {
 protected:
  void SetUp() override { testing::copyDemo(dir.path()); }
  int run(int (*command)(const std::vector<std::string>&), std::vector<std::string> args) {
    args.insert(args.begin(), map);
    ::testing::internal::CaptureStderr();
    const int status = command(args);
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
  int animate(std::vector<std::string> args) { return run(runAnimate, std::move(args)); }
  QImage render(const std::string& layers, int year) {
    const std::string png = dir.file("render-" + std::to_string(year) + ".png");
    EXPECT_EQ(run(runRender, {"--history-year", std::to_string(year), "--layers", layers, "--size", "200",
                              "--view", "100,100,600,600", "--out", png}),
              0)
        << err;
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  }
  TempDir dir;
  const std::string map = (dir.path() / "demo.map").string();
  std::string err;
};

// Without the stamp each frame is the render of its year, pixel for pixel (a zoomed window here), in the GIF and
// in the PNG frames; the years run in order.
TEST_F(AnimateDemo, EachFrameIsTheRenderOfItsYear) {
  const std::string gif = dir.file("film.gif");
  ASSERT_EQ(animate({"--layers", "planets,owned", "--size", "200", "--view", "100,100,600,600", "--no-stamp",
                     "--from", "2403", "--to", "2405", "--frames", dir.file("frames"), "--out", gif}),
            0)
      << err;
  const Gif read = readGif(gif);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->ImageCount, 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QImage expected = render("planets,owned", 2403 + i);
    EXPECT_EQ(gifFrame(read.get(), i), expected);
    const QImage png(QString::fromStdString(dir.file("frames/demo-" + std::to_string(2403 + i) + ".png")));
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), expected);
  }
  EXPECT_NE(gifFrame(read.get(), 0), gifFrame(read.get(), 2));
}

// One palette serves the whole film, whether the colours are the map's own or, with the
// shades of the borders, the fixed cube: no frame brings colours of its own.
TEST_F(AnimateDemo, ThePaletteIsKeptAcrossTheFrames) {
  for (const char* layers : {"planets", "planets,borders"}) {
    SCOPED_TRACE(layers);
    const std::string gif = dir.file("film.gif");
    ASSERT_EQ(animate({"--layers", layers, "--size", "200", "--out", gif}), 0) << err;
    const Gif read = readGif(gif);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ImageCount, 9);
    ASSERT_NE(read->SColorMap, nullptr);
    for (int i = 0; i < read->ImageCount; ++i) EXPECT_EQ(read->SavedImages[i].ImageDesc.ColorMap, nullptr) << i;
  }
}

// The year stands in the top left corner and nowhere else.
TEST_F(AnimateDemo, TheStampSitsInTheTopLeftCorner) {
  const std::string stamped = dir.file("stamped.gif"), plain = dir.file("plain.gif");
  ASSERT_EQ(animate({"--layers", "planets", "--size", "400", "--from", "2409", "--out", stamped}), 0) << err;
  ASSERT_EQ(animate({"--layers", "planets", "--size", "400", "--from", "2409", "--no-stamp", "--out", plain}), 0)
      << err;
  const QImage a = gifFrame(readGif(stamped).get(), 0), b = gifFrame(readGif(plain).get(), 0);
  QRect changed;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  EXPECT_FALSE(changed.isEmpty());
  EXPECT_LT(changed.left(), 10);
  EXPECT_LT(changed.top(), 10);
  EXPECT_LT(changed.right(), 100);
  EXPECT_LT(changed.bottom(), 40);
}

// The legend stands in the top right corner, off by default: every race's name in its
// colour on a black box, and nothing else of the frame changes.
TEST_F(AnimateDemo, TheLegendSitsInTheTopRightCorner) {
  const std::string legend = dir.file("legend.gif"), plain = dir.file("plain.gif");
  ASSERT_EQ(animate({"--layers", "planets", "--size", "400", "--from", "2409", "--legend", "--out", legend}), 0)
      << err;
  ASSERT_EQ(animate({"--layers", "planets", "--size", "400", "--from", "2409", "--out", plain}), 0) << err;
  const QImage a = gifFrame(readGif(legend).get(), 0), b = gifFrame(readGif(plain).get(), 0);
  QRect changed;
  std::set<QRgb> colours;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        changed |= QRect(x, y, 1, 1);
        colours.insert(a.pixel(x, y));
      }
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_GT(changed.left(), a.width() / 2);
  EXPECT_GT(changed.right(), a.width() * 9 / 10);
  EXPECT_LT(changed.top(), a.height() / 20);
  EXPECT_LT(changed.bottom(), a.height() / 3);
  const model::Game& game = testing::demoGame();
  int races = 0;
  for (int r = 1; r <= model::kMaxPlayers; ++r) {
    if (!game.races.exists(r)) continue;
    ++races;
    const model::Rgb c = game.colours.of(r);
    EXPECT_TRUE(colours.count(qRgb(c.red, c.green, c.blue))) << "race " << r;
  }
  EXPECT_GT(races, 1);
}

// A film that cannot be written leaves nothing behind: no GIF, no temporary file, and none of
// the PNG frames nor the folder made for them.
TEST_F(AnimateDemo, AFailedWriteLeavesNothingBehind) {
  const std::string gif = dir.file("out/film.gif");
  fs::create_directory(dir.file("out"));
  base::injectReplaceFault(base::ReplaceStep::Rename, EIO);
  const int status =
      animate({"--layers", "planets", "--size", "100", "--frames", dir.file("out/frames"), "--out", gif});
  base::injectReplaceFault(base::ReplaceStep::Rename, 0);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(fs::is_empty(dir.file("out"))) << err;

  // The frames are written before the film, and taken back when it fails.
  EXPECT_EQ(animate({"--layers", "planets", "--size", "100", "--frames", dir.file("frames"), "--out",
                     dir.file("missing/film.gif")}),
            1);
  EXPECT_NE(err.find("missing/film.gif"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir.file("frames")));
  EXPECT_FALSE(fs::exists(dir.file("missing")));

  // Every folder made for them goes, not only the innermost; a folder that was there keeps
  // what it held, a frame of the same name its old bytes.
  EXPECT_EQ(animate({"--layers", "planets", "--size", "100", "--frames", dir.file("made/for/frames"), "--out",
                     dir.file("missing/film.gif")}),
            1);
  EXPECT_FALSE(fs::exists(dir.file("made")));
  fs::create_directory(dir.file("kept"));
  dir.write("kept/demo-2401.png", "an older frame");
  EXPECT_EQ(animate({"--layers", "planets", "--size", "100", "--frames", dir.file("kept"), "--out",
                     dir.file("missing/film.gif")}),
            1);
  EXPECT_EQ(testing::readAll(dir.file("kept/demo-2401.png")), "an older frame");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("kept")), fs::directory_iterator()), 1);
}

// Years outside the history, or the wrong way round, and other arguments an animation cannot
// use are refused before anything is drawn.
TEST_F(AnimateDemo, YearsOutsideTheHistoryAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case faults[] = {
      {{"--from", "2400"}, "--from 2400 lies outside the history (it holds 2401-2409)"},
      {{"--to", "2410"}, "--to 2410 lies outside the history (it holds 2401-2409)"},
      {{"--from", "2405", "--to", "2403"}, "--from 2405 comes after --to 2403"},
      {{"--from", "soon"}, "--from needs a game year, not \"soon\""},
      {{"--history-year", "2405"}, "--history-year does not apply to an animation"},
      {{"--out", "film.png"}, "--out must name a .gif file"},
      {{"--player", "2"}, "--player does not apply to an animation"},
  };
  for (const Case& c : faults) {
    SCOPED_TRACE(c.says);
    // The case's own arguments come last, so its --out is the one taken.
    std::vector<std::string> args = {"--layers", "planets", "--out", dir.file("film.gif")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(animate(args), 2);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir.file("film.gif")));
  }
}

}  // namespace
}  // namespace corvane::cli

#include "raster/raster_canvas.h"

#include "raster/image_bytes.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace corvane::raster {
using toolkit::Colour;
using toolkit::ColumnDot;
using toolkit::FillStyle;
using toolkit::OutlineStyle;
using toolkit::PenMode;
namespace {

// 501 pixels: 20 canvas units per pixel, so canvas 2000 is pixel 100.
constexpr int kPixels = 501;
constexpr float kUnitsPerPixel = 20;

constexpr Colour kBlue{0, 0, 255};
constexpr Colour kYellow{255, 255, 0};
constexpr Colour kRed{255, 0, 0};
constexpr Colour kGreen{0, 255, 0};

QRgb at(RasterCanvas& c, int x, int y) { return c.image().pixel(x, y) & 0xffffff; }
QRgb rgb(Colour c) { return qRgb(c.red, c.green, c.blue) & 0xffffff; }

std::set<std::pair<int, int>> litPixels(RasterCanvas& c) {
  std::set<std::pair<int, int>> lit;
  const QImage& img = c.image();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xffffff) != 0) lit.emplace(x, y);
  return lit;
}

// A round dot of diameter w with its top-left pixel at (left, top): the pixels whose
// centres lie inside the circle, the full square for 1 and 2.
std::set<std::pair<int, int>> expectedDot(int w, int left, int top, int pixels) {
  std::set<std::pair<int, int>> dot;
  const double r = w / 2.0;
  for (int dy = 0; dy < w; ++dy)
    for (int dx = 0; dx < w; ++dx) {
      const double px = dx + 0.5 - r, py = dy + 0.5 - r;
      const int x = left + dx, y = top + dy;
      if (x < 0 || y < 0 || x >= pixels || y >= pixels) continue;
      if (w <= 2 || px * px + py * py <= r * r) dot.emplace(x, y);
    }
  return dot;
}

TEST(RasterCanvasPoint, RoundDotOfTheLineWidth) {
  const struct {
    int width;
    size_t pixels;
  } sizes[] = {{1, 1}, {2, 4}, {3, 9}, {4, 12}, {5, 21}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.width);
    RasterCanvas c(kPixels);
    c.setLineWidth(s.width);
    c.point(100 * kUnitsPerPixel, 100 * kUnitsPerPixel, kRed);
    EXPECT_EQ(litPixels(c).size(), s.pixels);
  }
  // Small dots go through a list of pixel offsets, larger ones row by row; both the circle.
  for (int w : {6, 7, 15, 16, 17, 24, 41}) {
    SCOPED_TRACE(w);
    RasterCanvas c(kPixels);
    c.setLineWidth(w);
    c.point(100 * kUnitsPerPixel, 200 * kUnitsPerPixel, kRed);
    const int left = static_cast<int>(std::floor(100 - w / 2.0 + 0.5));
    const int top = static_cast<int>(std::floor(200 - w / 2.0 + 0.5));
    EXPECT_EQ(litPixels(c), expectedDot(w, left, top, kPixels));
  }
}

TEST(RasterCanvasPoint, ClippedAtTheCanvasEdgesAndSafeFarOff) {
  for (int w : {5, 30}) {
    SCOPED_TRACE(w);
    RasterCanvas c(kPixels);
    c.setLineWidth(w);
    c.point(0, 0, kRed);
    c.point(kPixels * kUnitsPerPixel, 250 * kUnitsPerPixel, kRed);
    c.point(1e30f, -1e30f, kRed);  // nowhere near the canvas
    // The top-left pixel of a dot centred on pixel position p.
    auto corner = [w](double p) { return static_cast<int>(std::floor(p - w / 2.0 + 0.5)); };
    auto expected = expectedDot(w, corner(0), corner(0), kPixels);
    for (auto p : expectedDot(w, corner(kPixels), corner(250), kPixels)) expected.insert(p);
    EXPECT_EQ(litPixels(c), expected);
  }
  // A dot far wider than the canvas (a deep zoom) simply covers it.
  for (int w : {200000, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(w);
    RasterCanvas c(kPixels);
    c.setLineWidth(w);
    c.point(250 * kUnitsPerPixel, 250 * kUnitsPerPixel, kRed);
    EXPECT_EQ(litPixels(c).size(), static_cast<size_t>(kPixels) * kPixels);
  }
}

// A column of dots drawn together lands on exactly the pixels of the same dots drawn one by
// one: over the canvas and cut by its edges, on a picture shared with a snapshot, in both pen
// modes, for dots kept as offsets and for larger ones.
TEST(RasterCanvasPoints, AColumnIsItsDotsOneByOne) {
  std::vector<ColumnDot> dots;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int k = 0; k < 300; ++k) {
    const float y = static_cast<float>(static_cast<int>(next() % 11000) - 500) + (next() % 7) / 7.0f;
    dots.push_back({y, Colour{static_cast<int>(next() % 256), static_cast<int>(next() % 256),
                              static_cast<int>(next() % 256)}});
  }
  dots.push_back({std::numeric_limits<float>::quiet_NaN(), kRed});
  for (const PenMode mode : {PenMode::Copy, PenMode::Merge}) {
    for (const int w : {1, 2, 3, 5, 16, 17, 40}) {
      for (const float x : {-300.0f, -10.0f, 0.0f, 37.3f, 5000.0f, 10010.0f, 10020.0f, 10400.0f, 1e30f}) {
        SCOPED_TRACE(testing::Message() << "width " << w << " x " << x);
        RasterCanvas one(kPixels), many(kPixels);
        for (RasterCanvas* c : {&one, &many}) {
          c->setLineWidth(3);
          c->circle(5000, 5000, 3000, kBlue);  // queued shapes are painted first
          c->setLineWidth(w);
          c->setPenMode(mode);
        }
        const toolkit::CanvasPicture shot = many.snapshot();
        const QImage before = *std::static_pointer_cast<const QImage>(shot.data);
        for (const ColumnDot& d : dots) one.point(x, d.y, d.colour);
        many.points(x, dots);
        EXPECT_TRUE(one.image() == many.image());
        EXPECT_TRUE(*std::static_pointer_cast<const QImage>(shot.data) == before);  // the snapshot kept
      }
    }
  }
}

// The territory's columns: the dots of many columns, going down, going up or in no order,
// in copy and merge mode, with the line width changed between columns and other drawings over
// them, come out as the dots drawn one by one (enough of them to be painted on several
// threads where the machine has them).
TEST(RasterCanvasPoints, ManyColumnsAreTheirDotsOneByOne) {
  constexpr int kSide = 700;  // about 14.3 canvas units per pixel
  for (const PenMode mode : {PenMode::Copy, PenMode::Merge}) {
    SCOPED_TRACE(mode == PenMode::Copy ? "copy" : "merge");
    RasterCanvas one(kSide), many(kSide);
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (RasterCanvas* c : {&one, &many}) c->setPenMode(mode);
    for (int column = 0; column < 320; ++column) {
      const float x = -40.0f + column * 31.5f;  // the first and last columns cut by the edges
      const int w = column < 200 ? 4 : 6;
      std::vector<ColumnDot> dots;
      for (int k = 0; k < 330; ++k) {
        const Colour c{static_cast<int>(next() % 256), static_cast<int>(next() % 256),
                       static_cast<int>(next() % 256)};
        if (next() % 4 == 0) continue;  // a cell nobody holds
        dots.push_back({-30.0f + k * 31.0f, c});
      }
      if (column % 3 == 1) std::reverse(dots.begin(), dots.end());
      if (column % 3 == 2) std::swap(dots[3], dots[dots.size() - 5]);
      one.setLineWidth(w);
      many.setLineWidth(w);
      for (const ColumnDot& d : dots) one.point(x, d.y, d.colour);
      many.points(x, dots);
    }
    for (RasterCanvas* c : {&one, &many}) {
      c->setLineWidth(1);
      c->line(0, 0, 10020, 7000, kYellow);  // drawn after the dots, over them
      c->setFillStyle(FillStyle::Solid);
      c->setFillColour(kGreen);
      c->circle(5000, 5000, 800, kGreen);
    }
    EXPECT_TRUE(one.image() == many.image());
  }
}

// The PNG written for an opaque picture decodes to its very pixels: noise, gradients, rows of
// one colour and rows repeating the row above, runs shorter and longer than deflate's longest.
// The rows are packed in bands of 32: pictures of one band, of a band and a row, of whole
// bands and of a last band cut short, and of a single pixel.
TEST(ImageBytes, OpaquePngDecodesToTheSamePixels) {
  for (const QSize size : {QSize(257, 130), QSize(1, 1), QSize(3, 31), QSize(40, 32), QSize(5, 33), QSize(300, 64),
                           QSize(1401, 97)}) {
    SCOPED_TRACE(::testing::Message() << size.width() << " x " << size.height());
    QImage image(size, QImage::Format_RGB32);
    uint32_t seed = 99;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        seed = seed * 1664525u + 1013904223u;
        QRgb v = (seed >> 8) | 0xff000000u;
        if (y % 3 == 0) v = qRgb(x & 255, 0, 255 - (x & 255));
        if (y >= 40 && y < 80) v = qRgb(10, 200, 30);
        if (y >= 90 && y < 100 && x % 50 < 3) v = qRgb(0, 0, 0);
        if (y >= 100 && y < 110) v = x < 200 ? qRgb(0, 0, 0) : qRgb(7, 7, 7);
        image.setPixel(x, y, v);
      }
    const std::optional<std::string> bytes = imageBytes(image, "PNG");
    ASSERT_TRUE(bytes);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                                     static_cast<int>(bytes->size()), "PNG"));
    EXPECT_EQ(decoded.size(), image.size());
    EXPECT_TRUE(decoded.convertToFormat(QImage::Format_RGB32) == image);
  }
}

TEST(RasterCanvasPenMode, MergeIsTheBitwiseOrOfThePixels) {
  const struct {
    PenMode mode;
    Colour expected;
  } cases[] = {{PenMode::Merge, {255, 255, 255}}, {PenMode::Copy, kYellow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode == PenMode::Merge ? "merge" : "copy");
    RasterCanvas canvas(kPixels);
    canvas.setLineWidth(5);
    canvas.point(100 * kUnitsPerPixel, 100 * kUnitsPerPixel, kBlue);
    canvas.setFillStyle(FillStyle::Solid);
    canvas.setFillColour(kBlue);
    canvas.circle(300 * kUnitsPerPixel, 300 * kUnitsPerPixel, 50 * kUnitsPerPixel, kBlue);
    canvas.setPenMode(c.mode);
    canvas.point(100 * kUnitsPerPixel, 100 * kUnitsPerPixel, kYellow);
    canvas.setFillColour(kYellow);
    canvas.circle(300 * kUnitsPerPixel, 300 * kUnitsPerPixel, 50 * kUnitsPerPixel, kYellow);
    EXPECT_EQ(at(canvas, 100, 100), rgb(c.expected));
    EXPECT_EQ(at(canvas, 300, 300), rgb(c.expected));
    // Merge over black leaves the pen colour.
    canvas.point(400 * kUnitsPerPixel, 100 * kUnitsPerPixel, kYellow);
    EXPECT_EQ(at(canvas, 400, 100), rgb(kYellow));
  }
}

TEST(RasterCanvasCircle, OutlineAndFillFollowTheirStyles) {
  const struct {
    const char* name;
    OutlineStyle outline;
    FillStyle fill;
    Colour centre, rim;
  } cases[] = {
      {"filled, no outline", OutlineStyle::None, FillStyle::Solid, kRed, kRed},
      {"outline only", OutlineStyle::Solid, FillStyle::None, {0, 0, 0}, kGreen},
      {"both", OutlineStyle::Solid, FillStyle::Solid, kRed, kGreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RasterCanvas canvas(kPixels);
    canvas.setLineWidth(3);
    canvas.setOutlineStyle(c.outline);
    canvas.setFillStyle(c.fill);
    canvas.setFillColour(kRed);
    canvas.circle(250 * kUnitsPerPixel, 250 * kUnitsPerPixel, 100 * kUnitsPerPixel, kGreen);
    EXPECT_EQ(at(canvas, 250, 250), rgb(c.centre));
    EXPECT_EQ(at(canvas, 250, 151), rgb(c.rim));  // just inside the top of the circle
    EXPECT_EQ(at(canvas, 250, 140), 0u);          // outside
  }
}

TEST(RasterCanvasPicture, ClearKeepsTheBackgroundAndSnapshotsStayAsTaken) {
  RasterCanvas c(kPixels);
  c.setLineWidth(3);
  c.point(100 * kUnitsPerPixel, 100 * kUnitsPerPixel, kRed);
  const toolkit::CanvasPicture picture = c.snapshot();
  // Drawing after the snapshot, with dots and with a painter, does not reach the picture.
  c.point(200 * kUnitsPerPixel, 200 * kUnitsPerPixel, kGreen);
  c.setFillStyle(FillStyle::Solid);
  c.circle(300 * kUnitsPerPixel, 300 * kUnitsPerPixel, 10 * kUnitsPerPixel, kGreen);

  c.clear();
  EXPECT_TRUE(litPixels(c).empty());

  c.setBackground(picture);
  EXPECT_EQ(at(c, 100, 100), rgb(kRed));
  EXPECT_EQ(at(c, 200, 200), 0u);
  EXPECT_EQ(at(c, 300, 300), 0u);

  c.point(400 * kUnitsPerPixel, 400 * kUnitsPerPixel, kBlue);
  c.clear();  // the drawings go, the background stays
  EXPECT_EQ(at(c, 100, 100), rgb(kRed));
  EXPECT_EQ(at(c, 400, 400), 0u);

  // Drawing over the background leaves the picture itself alone.
  c.point(100 * kUnitsPerPixel, 100 * kUnitsPerPixel, kBlue);
  c.clear();
  EXPECT_EQ(at(c, 100, 100), rgb(kRed));

  c.removeBackground();
  c.clear();
  EXPECT_TRUE(litPixels(c).empty());
}

TEST(RasterCanvasPicture, PictureOfAnotherSizeIsNotShown) {
  RasterCanvas small(100);
  small.setLineWidth(3);
  small.point(5000, 5000, kRed);
  RasterCanvas c(kPixels);
  c.setBackground(small.snapshot());
  c.clear();
  EXPECT_TRUE(litPixels(c).empty());
}

}  // namespace
}  // namespace corvane::raster

namespace corvane::raster {
namespace {

// Small names stay legible: each letter is drawn whole, with the pixels it has on its own, at
// the sum of the font's advances before it (to the nearest pixel), not squeezed into or pulled
// away from its neighbours ("Hydroplane" read "Hydmplane", "Gladiolus" "Gladio lus" at 6 pt).
// The width measured is that sum too, and nothing is antialiased.
TEST(RasterCanvasText, EachLetterAtTheFontsOwnAdvances) {
  for (const char* name : {"Hydroplane", "Gladiolus", "Walla Walla"}) {
    for (double points : {6.0, 7.0, 8.0, 10.0}) {
      SCOPED_TRACE(::testing::Message() << name << " " << points << " pt");
      const std::string text = name;
      RasterCanvas whole(kPixels), letters(kPixels);
      for (RasterCanvas* c : {&whole, &letters}) {
        c->setFontSize(points);
        c->setTextColour(kYellow);
      }
      whole.text(2000, 2000, text);
      double before = 0;
      for (std::size_t i = 0; i < text.size(); ++i) {
        letters.text(static_cast<float>(2000 + before), 2000, text.substr(i, 1));
        before += letters.textWidth(text.substr(i, 1));
      }
      EXPECT_NEAR(whole.textWidth(text), before, 1e-6);
      const auto lit = litPixels(whole);
      EXPECT_FALSE(lit.empty());
      EXPECT_EQ(lit, litPixels(letters));
      for (const auto& [x, y] : lit) ASSERT_EQ(at(whole, x, y), rgb(kYellow));
    }
  }
}

// What Qt's painter leaves when the text's letters are painted one by one onto one
// transparent image, each at the rounded sum of the advances before it, the canvas font
// unantialiased: the pixels a text drawn at pixel (left, top) must light. The image has room
// for half a line's height before the first letter and a line's height after the last; the
// canvas ends at kPixels.
std::set<std::pair<int, int>> lettersPainted(const std::string& text, double points, int left, int top,
                                             QFont::HintingPreference hinting = QFont::PreferFullHinting) {
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(hinting);
  font.setPointSizeF(points);
  QImage probe(1, 1, QImage::Format_RGB32);
  probe.setDotsPerMeterX(3780);
  probe.setDotsPerMeterY(3780);
  const QFontMetricsF m(font, &probe);
  const QString str = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  double advance = 0;
  for (const QChar c : str) advance += m.horizontalAdvance(c);
  const int margin = static_cast<int>(std::ceil(m.height() / 2));
  QImage image(margin + static_cast<int>(std::ceil(advance + m.height())) + 2,
               static_cast<int>(std::ceil(m.height())) + 2, QImage::Format_ARGB32_Premultiplied);
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(Qt::white);
    double before = 0;
    for (const QChar c : str) {
      p.drawText(QPointF(margin + std::floor(before + 0.5), m.ascent()), QString(c));
      before += m.horizontalAdvance(c);
    }
  }
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) >= 128 && left + x - margin < kPixels) lit.emplace(left + x - margin, top + y);
  return lit;
}

// The canvas keeps each letter's pixels and makes a text of them: every printable Latin-1
// letter, letters that overlap their neighbours or reach outside their place ("fj", "Wy",
// "Ä_"), at the names' sizes and beyond, must come out exactly as Qt paints the letters.
TEST(RasterCanvasText, SameAsTheLettersPaintedTogether) {
  std::vector<std::string> texts = {"Hydroplane",        "fjord jiffy", "WAVy_Tj", "ffffff",
                                    "\xc4\xd6_\xfc\xdf", "'.,",         "W W"};
  for (int first = 0x21; first < 0x100; first += 24) {
    std::string run;
    for (int c = first; c < first + 24 && c < 0x100; ++c)
      if (c < 0x7f || c >= 0xa1) run.push_back(static_cast<char>(c));
    if (!run.empty()) texts.push_back(run);
  }
  for (double points : {6.0, 7.0, 8.0, 9.0, 10.0, 12.0, 14.0, 20.0}) {
    RasterCanvas canvas(kPixels);
    canvas.setFontSize(points);
    canvas.setTextColour(kYellow);
    for (const std::string& text : texts) {
      SCOPED_TRACE(::testing::Message() << '"' << text << "\" " << points << " pt");
      canvas.clear();
      canvas.text(2000, 2000, text);
      const auto expected = lettersPainted(text, points, 100, 100);
      EXPECT_FALSE(expected.empty());
      EXPECT_EQ(litPixels(canvas), expected);
    }
  }
}

// Letters painted ahead on another thread make the same texts as letters painted when first
// drawn: at the size prepared, with letters prepared and letters not, and at another size
// (which the prepared letters do not serve).
TEST(RasterCanvasText, PreparedLettersMakeTheSameTexts) {
  const std::vector<std::string> texts = {"Hydroplane", "Gladiolus", "Walla Walla", "fjord \xc4quator", "Zyx-9"};
  for (double points : {6.0, 8.0, 11.0}) {
    SCOPED_TRACE(::testing::Message() << points << " pt");
    RasterCanvas ahead(kPixels), here(kPixels);
    ahead.prepareLetters(points, "HydroplaneGlisWfj \xc4qut");  // not every letter of the texts
    for (RasterCanvas* c : {&ahead, &here}) {
      c->setTextColour(kYellow);
      for (double size : {points, points + 1}) {
        c->setFontSize(size);
        float y = 500;
        for (const std::string& text : texts) {
          c->text(1000, y, text);
          y += 600;
        }
      }
    }
    EXPECT_TRUE(ahead.image() == here.image());
    EXPECT_EQ(ahead.textWidth("Walla Walla"), here.textWidth("Walla Walla"));
  }
}

// Draws `text` with its upper-left corner at pixel (left, top).
void textAt(RasterCanvas& c, long long left, long long top, const std::string& text) {
  const double perPixel = toolkit::kCanvasUnits / c.pixelSize();
  c.text(static_cast<float>(static_cast<double>(left) * perPixel),
         static_cast<float>(static_cast<double>(top) * perPixel), text);
}

// A large text is the font's letters at that size: as Qt paints the font unhinted, letter by
// letter at its advances. At these sizes the em square is a whole number of 32 pixels, so the
// font's 2048 units come to whole 64ths of a pixel, as the font engine places outlines: the
// pixels are Qt's own, but for one here and there on an edge.
TEST(RasterCanvasText, LargeTextIsTheFontPaintedAtItsSize) {
  for (double points : {72.0, 96.0, 144.0, 240.0}) {
    for (const char* text : {"Hydroplane", "fjord jiffy", "WAVy_Tj"}) {
      SCOPED_TRACE(::testing::Message() << '"' << text << "\" " << points << " pt");
      RasterCanvas canvas(kPixels);
      canvas.setFontSize(points);
      canvas.setTextColour(kYellow);
      textAt(canvas, 20, 100, text);
      const auto lit = litPixels(canvas);
      const auto expected = lettersPainted(text, points, 20, 100, QFont::PreferNoHinting);
      std::vector<std::pair<int, int>> differ;
      std::set_symmetric_difference(lit.begin(), lit.end(), expected.begin(), expected.end(),
                                    std::back_inserter(differ));
      EXPECT_GT(lit.size(), 1000u);
      EXPECT_LE(differ.size(), lit.size() / 500) << differ.size() << " of " << lit.size() << " pixels differ";
    }
  }
}

// The part of a large text on the canvas is that part of the whole text: the same pixels as
// on a canvas that holds it all, wherever the canvas lies across it (on a letter, across the
// text's edges, beside it), in copy and merge mode.
TEST(RasterCanvasText, LargeTextOnTheCanvasIsThatPartOfTheWholeText) {
  constexpr int kWhole = 1500, kAt = 60;  // the whole text drawn at pixel (60, 60)
  const struct {
    double points;
    const char* text;
    int x, y, size;  // the window's corner in the whole picture, and its side
  } cases[] = {
      {49, "Hig", 60, 60, 64},      {49, "Hig", 0, 0, 100},     {100, "fjord", 30, 40, 128},
      {100, "fjord", 200, 120, 37}, {300, "Wj", 250, 180, 128}, {300, "Wj", 400, 380, 600},
      {300, "Wj", 1200, 0, 300},   // beside the text
      {1000, "H", 150, 400, 200},  // on the edge of a stem of a letter taller than the whole picture
  };
  for (PenMode mode : {PenMode::Copy, PenMode::Merge}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" " << c.points << " pt at " << c.x << "," << c.y
                                        << (mode == PenMode::Merge ? " merged" : ""));
      RasterCanvas whole(kWhole), part(c.size);
      for (RasterCanvas* canvas : {&whole, &part}) {
        // Merged over blue, the letters come out white.
        canvas->setFillStyle(FillStyle::Solid);
        canvas->setFillColour(kBlue);
        canvas->setOutlineStyle(OutlineStyle::None);
        canvas->circle(5010, 5010, 20000, kBlue);
        canvas->setPenMode(mode);
        canvas->setFontSize(c.points);
        canvas->setTextColour(kYellow);
      }
      textAt(whole, kAt, kAt, c.text);
      textAt(part, kAt - c.x, kAt - c.y, c.text);
      const QImage expected = whole.image().copy(c.x, c.y, c.size, c.size);
      EXPECT_TRUE(part.image() == expected);
    }
  }
}

// The sizes a file or the text tool may give (up to 32767 points), and the names' of a view
// a light-year wide, are drawn at that size and only where they fall on the canvas: the
// canvas inside the stem of a huge "H" is all text, beside it all background. Widths keep in
// proportion to the size.
TEST(RasterCanvasText, HugeTextIsDrawnWhereItFallsOnTheCanvas) {
  constexpr int kSmall = 101;
  const struct {
    double points;
    double emX, emY;  // the canvas centre in the text, in ems from its upper-left corner
    bool lit;
  } cases[] = {
      {8000, 0.135, 0.55, true},  {13574, 0.135, 0.55, true}, {32767, 0.135, 0.55, true},
      {1e6, 0.135, 0.55, true},   {13574, 0.02, 0.02, false},  // before the stem, above the bar
      {13574, 0.135, 1.2, false},                              // below the line
      {32767, 0.4, 0.35, false},                               // between the stems, above the bar
  };
  RasterCanvas reference(kPixels);
  reference.setFontSize(100);
  const double width100 = reference.textWidth("Hello");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.points << " pt at " << c.emX << "," << c.emY << " em");
    RasterCanvas canvas(kSmall);
    canvas.setFontSize(c.points);
    canvas.setTextColour(kYellow);
    const double em = c.points * 96 / 72;
    textAt(canvas, std::llround(kSmall / 2 - c.emX * em), std::llround(kSmall / 2 - c.emY * em), "Hello");
    const auto lit = litPixels(canvas);
    EXPECT_EQ(lit.size(), c.lit ? static_cast<size_t>(kSmall * kSmall) : 0u);
    // Widths in canvas units of this canvas, the reference's on a canvas of kPixels.
    EXPECT_NEAR(canvas.textWidth("Hello") * kSmall / kPixels / c.points, width100 / 100, 1e-9 * width100);
  }
}

}  // namespace
}  // namespace corvane::raster

namespace corvane::raster {
namespace {

// A canvas for a screen of `scale` device pixels to a logical one: the layers see its logical
// size, and each drawing comes out as it does on a canvas of that many more pixels with its
// line widths and font sizes that many times larger, so the map looks the same, only sharper.
TEST(RasterCanvasScale, DrawsAsACanvasOfThatManyMorePixelsWithWidthsAndSizesScaled) {
  struct Drawing {
    const char* what;
    std::function<void(RasterCanvas&, double)> draw;  // the scale for the widths and sizes
  };
  const auto width = [](int w, double s) { return static_cast<int>(std::lround(w * s)); };
  const Drawing drawings[] = {
      {"dots",
       [&](RasterCanvas& c, double s) {
         for (int w : {1, 2, 3, 5}) {
           c.setLineWidth(width(w, s));
           c.point(1000.0f * w, 3000, kRed);
         }
       }},
      {"a column of dots, merged",
       [&](RasterCanvas& c, double s) {
         c.setLineWidth(width(3, s));
         c.setPenMode(PenMode::Merge);
         const std::vector<ColumnDot> dots{{1000, kRed}, {1040, kGreen}, {5000, kBlue}};
         c.points(4000, dots);
       }},
      {"wide lines",
       [&](RasterCanvas& c, double s) {
         c.setLineWidth(width(2, s));
         c.line(100, 200, 9000, 7000, kYellow);
         c.setLineWidth(width(3, s));
         c.line(9000, 100, 300, 8000, kGreen);
       }},
      {"circles and a pie",
       [&](RasterCanvas& c, double s) {
         c.setLineWidth(width(2, s));
         c.setFillStyle(FillStyle::Solid);
         c.setFillColour(kBlue);
         c.circle(5000, 5000, 1500, kYellow);
         c.setFillStyle(FillStyle::None);
         c.circle(2000, 7000, 600, kRed);
         c.pie(7000, 2500, 1200, 0.5, 2.5, kGreen);
       }},
      {"small and large text",
       [&](RasterCanvas& c, double s) {
         c.setTextColour(kYellow);
         c.setFontSize(8.25 * s);
         c.text(500, 500, "Hydroplane");
         c.setFontSize(40 * s);
         c.text(500, 4000, "Gladiolus");
       }},
  };
  for (double scale : {2.0, 1.5}) {
    for (const Drawing& d : drawings) {
      SCOPED_TRACE(::testing::Message() << d.what << " at scale " << scale);
      RasterCanvas scaled(200, scale);
      RasterCanvas larger(static_cast<int>(std::lround(200 * scale)));
      d.draw(scaled, 1);
      d.draw(larger, scale);
      EXPECT_EQ(scaled.pixelSize(), 200);
      EXPECT_DOUBLE_EQ(scaled.image().devicePixelRatio(), scale);
      QImage picture = scaled.image().copy();
      picture.setDevicePixelRatio(1);
      ASSERT_EQ(picture.size(), larger.image().size());
      EXPECT_EQ(picture, larger.image());
      EXPECT_FALSE(litPixels(larger).empty());
    }
  }
  // A line one pixel wide is as many thin lines side by side as the scale has device pixels to
  // a logical one, across its run: the thin lines of the larger canvas, and beside them.
  struct Thin {
    float x1, y1, x2, y2;
    int dx, dy;  // where the second strand lies
  };
  for (const Thin& t : {Thin{500, 700, 9300, 4100, 0, 1}, Thin{8000, 300, 6500, 9700, 1, 0}}) {
    SCOPED_TRACE(::testing::Message() << "thin line to " << t.x2 << ", " << t.y2);
    RasterCanvas scaled(200, 2), larger(400);
    scaled.line(t.x1, t.y1, t.x2, t.y2, kYellow);
    larger.line(t.x1, t.y1, t.x2, t.y2, kYellow);
    std::set<std::pair<int, int>> strands = litPixels(larger);
    for (const auto& [x, y] : litPixels(larger)) strands.emplace(x + t.dx, y + t.dy);
    EXPECT_EQ(litPixels(scaled), strands);
  }
  // A text is as wide on the canvas at either scale, to within a letter's rounding.
  RasterCanvas one(400), two(400, 2);
  EXPECT_NEAR(two.textWidth("Walla Walla"), one.textWidth("Walla Walla"), one.textWidth("l"));
  // Letters painted ahead are those of the size drawn.
  RasterCanvas ahead(200, 2), plain(200, 2);
  ahead.prepareLetters(8.25, "Hydroplane");
  for (RasterCanvas* c : {&ahead, &plain}) c->text(500, 500, "Hydroplane");
  EXPECT_EQ(ahead.image(), plain.image());
}

}  // namespace
}  // namespace corvane::raster

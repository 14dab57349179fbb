#include "raster/raster_canvas.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/parallel.h"

namespace corvane::raster {

using toolkit::CanvasPicture;
using toolkit::Colour;
using toolkit::ColumnDot;
using toolkit::PenMode;

namespace {
QRgb rgbOf(Colour c) { return qRgb(c.red & 255, c.green & 255, c.blue & 255); }
QColor qcolour(Colour c) { return QColor(c.red & 255, c.green & 255, c.blue & 255); }
constexpr int kDotsPerMeter96Dpi = 3780;  // the screen's 96 dots per inch
// Texts up to this size (points) are made of letters painted by Qt in the font's hinted form,
// once per letter and size: small text reads best so without antialiasing, and the names
// layer writes the same letters at every redraw. Larger ones are filled from the letters'
// outlines, and only where they fall on the canvas: a letter may be far larger than the
// canvas (an annotation of 13,574 points, the names of a view one light-year wide), and its
// painted pixels would be more than the memory holds.
constexpr double kLetterMaskPoints = 48;
// The outlines' size in pixels: the 2048 units of the font's em square, so they are the
// design's own.
constexpr int kOutlinePixels = 2048;
}  // namespace

RasterCanvas::RasterCanvas(int pixels, double scale) : pixels_(0) { resize(pixels, scale); }

RasterCanvas::~RasterCanvas() { endPainter(); }

void RasterCanvas::settle() {
  // At most one of the queues holds anything: each kind of drawing paints the others first.
  paintQueuedDots();
  lines_.flush(image_);
  if (!batch_.empty()) {
    endPainter();
    batch_.flush(image_);
  }
  endPainter();
}

void RasterCanvas::resize(int pixels, double scale) {
  settle();
  prepared_ = {};  // waits for the letters' thread
  logicalPixels_ = pixels < 1 ? 1 : pixels;
  scale_ = scale > 0 && std::isfinite(scale) ? scale : 1;
  pixels_ = std::max(1, static_cast<int>(std::lround(logicalPixels_ * scale_)));
  image_ = QImage(pixels_, pixels_, QImage::Format_RGB32);
  image_.setDotsPerMeterX(kDotsPerMeter96Dpi);
  image_.setDotsPerMeterY(kDotsPerMeter96Dpi);
  // Set on the new image, before anything shares it (on a shared one it would copy it).
  image_.setDevicePixelRatio(scale_);
  image_.fill(Qt::black);
  background_.reset();
  maskWidth_ = 0;  // the dot's pixel offsets follow the scan line length
}

QPainter& RasterCanvas::painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    // Qt paints on an image of a device pixel ratio in logical pixels; everything here is
    // worked out in device pixels already.
    if (scale_ != 1) painter_->scale(1 / scale_, 1 / scale_);
  }
  return *painter_;
}

int RasterCanvas::lineWidth() const {
  if (scale_ == 1) return state().lineWidth;
  return std::max(1, static_cast<int>(std::lround(state().lineWidth * scale_)));
}

void RasterCanvas::endPainter() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

const QImage& RasterCanvas::image() {
  settle();
  return image_;
}

namespace {
// The picture can simply become the canvas image (shared until either is drawn on): same
// size and pixel format, so drawing it over the canvas would replace every pixel anyway.
bool sameLayout(const QImage& picture, const QImage& image) {
  return picture.size() == image.size() && picture.format() == image.format();
}
}  // namespace

void RasterCanvas::clear() {
  settle();
  if (background_ && sameLayout(*background_, image_)) {
    image_ = *background_;  // shared: the first drawing copies it
  } else if (background_ && background_->size() == image_.size()) {
    image_.fill(Qt::black);
    QPainter p(&image_);
    p.drawImage(0, 0, *background_);
  } else {
    image_.fill(Qt::black);
  }
  image_.setDotsPerMeterX(kDotsPerMeter96Dpi);
  image_.setDotsPerMeterY(kDotsPerMeter96Dpi);
  image_.setDevicePixelRatio(scale_);  // as the picture has it already, but for another canvas's
}

void RasterCanvas::setBackground(const CanvasPicture& picture) {
  settle();
  background_ = std::static_pointer_cast<const QImage>(picture.data);
  // The picture is put over what is there; the layers set it on a cleared canvas, so the
  // picture simply shows.
  if (!background_ || background_->size() != image_.size()) return;
  if (sameLayout(*background_, image_)) {
    image_ = *background_;
  } else {
    QPainter p(&image_);
    p.drawImage(0, 0, *background_);
  }
  image_.setDotsPerMeterX(kDotsPerMeter96Dpi);
  image_.setDotsPerMeterY(kDotsPerMeter96Dpi);
  image_.setDevicePixelRatio(scale_);  // as the picture has it already, but for another canvas's
}

CanvasPicture RasterCanvas::snapshot() {
  settle();
  CanvasPicture p;
  // Shares the pixels with the canvas: the next drawing on the canvas detaches it (QImage
  // copies on write), so the picture keeps what it showed when taken.
  p.data = std::make_shared<const QImage>(image_);
  return p;
}

namespace {
// Row dy of a round dot of diameter w: the columns [first, end) whose pixel centres lie inside
// the circle (dots of 1 and 2 pixels are the full square).
std::pair<int, int> dotRow(int w, int dy) {
  if (w <= 2) return {0, w};
  const double r = w / 2.0;
  const double py = dy + 0.5 - r;
  auto inside = [&](int dx) {
    const double px = dx + 0.5 - r;
    return px * px + py * py <= r * r;
  };
  // First guess from the circle, then settled on the exact test (pixel centres never lie
  // exactly on the circle, but the square root may be a hair off).
  const double half = std::sqrt(std::max(0.0, r * r - py * py));
  int lo = std::clamp(static_cast<int>(std::ceil(r - 0.5 - half)), 0, w - 1);
  while (lo > 0 && inside(lo - 1)) --lo;
  while (lo < w && !inside(lo)) ++lo;
  return {lo, std::max(lo, w - lo)};  // the dot is symmetric about its middle
}
}  // namespace

void RasterCanvas::buildDot(int width) {
  // A small dot is kept as its rows and as the offsets of its pixels from its top-left
  // corner: a dot wholly on the canvas is then one loop of fixed length, where the
  // territory's 424,000 dots spend their time. Larger dots (deep zooms, few of them) work
  // out their rows as they draw, so even a dot far wider than the canvas costs no memory.
  maskWidth_ = width;
  dotSpans_.clear();
  dotOffsets_.clear();
  dotRuns_.clear();
  if (width > kSmallDot) return;
  const qsizetype stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  for (int dy = 0; dy < width; ++dy) {
    const auto [lo, hi] = dotRow(width, dy);
    dotSpans_.emplace_back(lo, hi);
    for (int dx = lo; dx < hi; ++dx) dotOffsets_.push_back(dy * stride + dx);
    if (hi > lo) dotRuns_.emplace_back(dy * stride + lo, hi - lo);
  }
}

namespace {
// floor(v) for a value already known to lie well inside the 64-bit range.
inline int64_t floorToInt(double v) {
  const int64_t t = static_cast<int64_t>(v);
  return t - (static_cast<double>(t) > v ? 1 : 0);
}
}  // namespace

void RasterCanvas::point(float x, float y, Colour colour) {
  if (painter_ || !batch_.empty() || !queuedColumns_.empty() || !lines_.empty()) settle();
  const int width = lineWidth();
  if (width != maskWidth_) buildDot(width);
  const double cx = toPixels(x) - width / 2.0 + 0.5;
  const double cy = toPixels(y) - width / 2.0 + 0.5;
  // Far off the canvas (or not a number): nothing to draw. The rest is worked out in 64 bits,
  // as the line width may be anything up to the int range.
  constexpr double kFar = 1e15;
  if (!(cx > -kFar && cx < kFar && cy > -kFar && cy < kFar)) return;
  const int64_t left = floorToInt(cx);
  const int64_t top = floorToInt(cy);
  if (left >= pixels_ || top >= pixels_ || left + width <= 0 || top + width <= 0) return;
  const QRgb value = rgbOf(colour);
  const bool merge = state().penMode == PenMode::Merge;
  uchar* bits = image_.bits();  // detaches the image from any copy handed out
  const qsizetype stride = image_.bytesPerLine();

  if (!dotOffsets_.empty() && left >= 0 && top >= 0 && left + width <= pixels_ && top + width <= pixels_) {
    QRgb* corner = reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(top) * stride) + left;
    if (merge)
      for (const qsizetype offset : dotOffsets_) corner[offset] |= value;
    else
      for (const qsizetype offset : dotOffsets_) corner[offset] = value;
    return;
  }
  // Clipped to the canvas, a row at a time.
  const int endRow = static_cast<int>(std::min<int64_t>(width, pixels_ - top));
  for (int dy = static_cast<int>(std::max<int64_t>(0, -top)); dy < endRow; ++dy) {
    const auto [lo, hi] = dotSpans_.empty() ? dotRow(width, dy) : dotSpans_[static_cast<size_t>(dy)];
    const int from = static_cast<int>(std::max<int64_t>(left + lo, 0));
    const int to = static_cast<int>(std::min<int64_t>(left + hi, pixels_));
    QRgb* row = reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(top + dy) * stride);
    if (merge)
      for (int px = from; px < to; ++px) row[px] |= value;
    else
      for (int px = from; px < to; ++px) row[px] = value;
  }
}

void RasterCanvas::points(float x, std::span<const ColumnDot> dots) {
  // The territory's dots come a grid column at a time: the set-up and the column's left edge
  // are settled once per column. Small dots are queued, each as its top row and its colour,
  // and painted together before anything else touches the image (paintQueuedDots). A dot too
  // large for the queue is drawn at once by point().
  if (dots.empty()) return;
  if (painter_ || !batch_.empty() || !lines_.empty()) settle();
  const int width = lineWidth();
  const bool merge = state().penMode == PenMode::Merge;
  if (!queuedColumns_.empty() && (width != queuedWidth_ || merge != queuedMerge_)) paintQueuedDots();
  if (width != maskWidth_) buildDot(width);
  const double cx = toPixels(x) - width / 2.0 + 0.5;
  constexpr double kFar = 1e15;
  if (!(cx > -kFar && cx < kFar)) return;
  const int64_t left = floorToInt(cx);
  if (left >= pixels_ || left + width <= 0) return;
  if (dotOffsets_.empty()) {
    paintQueuedDots();
    for (const ColumnDot& d : dots) point(x, d.y, d.colour);
    return;
  }
  queuedWidth_ = width;
  queuedMerge_ = merge;
  const size_t first = queuedDots_.size();
  queuedDots_.resize(first + dots.size());
  QueuedDot* out = queuedDots_.data() + first;
  const double half = width / 2.0, pixels = pixels_;
  bool downwards = true;
  int previousTop = std::numeric_limits<int>::min();
  for (const ColumnDot& d : dots) {
    const double cy = toPixels(d.y) - half + 0.5;
    if (!(cy > -kFar && cy < kFar)) continue;
    const int64_t top = floorToInt(cy);
    if (top >= pixels || top + width <= 0) continue;
    const int t = static_cast<int>(top);  // within (-kSmallDot, pixels)
    downwards = downwards && t >= previousTop;
    previousTop = t;
    *out++ = {t, rgbOf(d.colour)};
  }
  const size_t count = static_cast<size_t>(out - (queuedDots_.data() + first));
  queuedDots_.resize(first + count);
  if (count > 0) queuedColumns_.push_back({static_cast<int>(left), first, count, downwards});
  // With one thread to paint on, the queue would only cost: each column is painted at once.
  if (base::threadsFor(2) <= 1) paintQueuedDots();
}

namespace {
// n pixels from p set to `value`, two to a store, or (merge) OR-ed with it.
inline void writeRun(QRgb* p, int n, QRgb value, bool merge) {
  if (merge) {
    for (; n > 0; --n, ++p) *p |= value;
    return;
  }
  const uint64_t two = static_cast<uint64_t>(value) * 0x100000001ull;
  for (; n >= 2; n -= 2, p += 2) std::memcpy(p, &two, sizeof two);
  if (n) *p = value;
}

// The queued dots are painted in bands of this many rows, on one more thread for about every
// so many pixels they cover.
constexpr int kDotBandRows = 32;
constexpr int64_t kDotPixelsPerThread = 400000;
}  // namespace

void RasterCanvas::paintQueuedDots() {
  if (queuedColumns_.empty()) return;
  // Each pixel ends up as the last dot over it left it, dots in the order they came; that
  // holds row by row too, so bands of rows are painted apart, each on its own thread, every
  // band going through the columns in order and through each column's dots in order.
  uchar* bits = image_.bits();  // detaches the image here, before any thread writes to it
  const qsizetype stride = image_.bytesPerLine();
  const int w = queuedWidth_;
  const bool merge = queuedMerge_;
  auto paintBand = [&](int fromRow, int toRow) {
    for (const QueuedColumn& column : queuedColumns_) {
      const QueuedDot* d = queuedDots_.data() + column.first;
      const QueuedDot* end = d + column.count;
      // Dots going down the column: straight to the first that reaches into the band.
      if (column.downwards)
        d = std::partition_point(d, end, [&](const QueuedDot& q) { return q.top + w <= fromRow; });
      const bool whole = column.left >= 0 && column.left + w <= pixels_;
      for (; d != end; ++d) {
        if (d->top >= toRow) {
          if (column.downwards) break;
          continue;
        }
        if (d->top + w <= fromRow) continue;
        if (whole && !merge && d->top >= fromRow && d->top + w <= toRow) {
          // Wholly in the band and on the canvas (most dots): a row of it at a time from its
          // top-left corner, two pixels to a store.
          QRgb* corner = reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(d->top) * stride) + column.left;
          const uint64_t two = static_cast<uint64_t>(d->value) * 0x100000001ull;
          for (const auto& [offset, length] : dotRuns_) {
            QRgb* p = corner + offset;
            int n = length;
            for (; n >= 2; n -= 2, p += 2) std::memcpy(p, &two, sizeof two);
            if (n) *p = d->value;
          }
          continue;
        }
        const int firstRow = std::max(0, fromRow - d->top), endRow = std::min(w, toRow - d->top);
        for (int dy = firstRow; dy < endRow; ++dy) {
          const auto [lo, hi] = dotSpans_[static_cast<size_t>(dy)];
          QRgb* row = reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(d->top + dy) * stride);
          if (whole) {
            writeRun(row + column.left + lo, hi - lo, d->value, merge);
          } else {
            const int from = std::max(column.left + lo, 0), to = std::min(column.left + hi, pixels_);
            if (from < to) writeRun(row + from, to - from, d->value, merge);
          }
        }
      }
    }
  };
  const int bands = (pixels_ + kDotBandRows - 1) / kDotBandRows;
  const int64_t pixels = static_cast<int64_t>(queuedDots_.size()) * w * w;
  const int threads =
      static_cast<int>(std::min<int64_t>(base::threadsFor(bands), pixels / kDotPixelsPerThread + 1));
  if (threads <= 1)
    paintBand(0, pixels_);
  else
    base::forEachPiece(bands, threads, [&](int band) {
      paintBand(band * kDotBandRows, std::min(pixels_, (band + 1) * kDotBandRows));
    });
  queuedColumns_.clear();
  queuedDots_.clear();
}

void RasterCanvas::preparePen(Colour outline) {
  QPainter& p = painter();
  p.setCompositionMode(state().penMode == PenMode::Merge ? QPainter::RasterOp_SourceOrDestination
                                                         : QPainter::CompositionMode_SourceOver);
  if (state().outlineStyle == toolkit::OutlineStyle::None) {
    p.setPen(Qt::NoPen);
  } else {
    QPen pen(qcolour(outline));
    pen.setWidth(lineWidth());
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
  }
}

void RasterCanvas::prepareBrush() {
  QPainter& p = painter();
  if (state().fillStyle == toolkit::FillStyle::Solid)
    p.setBrush(qcolour(state().fillColour));
  else
    p.setBrush(Qt::NoBrush);
}

void RasterCanvas::line(float x1, float y1, float x2, float y2, Colour colour) {
  const bool merge = state().penMode == PenMode::Merge;
  const int width = lineWidth();
  if (state().lineWidth <= 1 && width <= kThinStrands) {
    // The stargate networks draw thousands of long thin lines: queued, then straight into
    // the scan lines. A line one pixel wide on a screen of a display scale is as many thin
    // lines side by side, across its run, as there are device pixels to the logical one.
    if (painter_ || !batch_.empty() || !queuedColumns_.empty()) settle();
    const double ax = toPixels(x1), ay = toPixels(y1), bx = toPixels(x2), by = toPixels(y2);
    const bool flat = std::fabs(bx - ax) >= std::fabs(by - ay);
    for (int k = 0; k < width; ++k) {
      const double across = k - (width - 1) / 2;
      const double dx = flat ? 0 : across, dy = flat ? across : 0;
      lines_.add(image_, ax + dx, ay + dy, bx + dx, by + dy, rgbOf(colour), merge);
    }
    return;
  }
  if (!batch_.empty() || !queuedColumns_.empty() || !lines_.empty()) settle();
  QPainter& p = painter();
  p.setCompositionMode(merge ? QPainter::RasterOp_SourceOrDestination : QPainter::CompositionMode_SourceOver);
  QPen pen(qcolour(colour));
  pen.setWidth(lineWidth());
  p.setPen(pen);
  p.drawLine(QPointF(toPixels(x1), toPixels(y1)), QPointF(toPixels(x2), toPixels(y2)));
}

void RasterCanvas::circle(float cx, float cy, float r, Colour outline) {
  // The inside in the fill colour, the outline a band of the line width centred on the
  // circle; a disc whose outline has its fill colour is one disc of the outer radius.
  const double x = toPixels(cx), y = toPixels(cy), radius = toPixels(std::fabs(r));
  const bool fill = state().fillStyle == toolkit::FillStyle::Solid;
  const bool drawOutline = state().outlineStyle == toolkit::OutlineStyle::Solid;
  const bool merge = state().penMode == PenMode::Merge;
  const double half = lineWidth() / 2.0;
  const QRgb fillColour = rgbOf(state().fillColour), outlineColour = rgbOf(outline);
  paintQueuedDots();
  lines_.flush(image_);
  if (painter_) endPainter();
  if (fill && (!drawOutline || fillColour == outlineColour)) {
    batch_.add(RingShape{x, y, drawOutline ? radius + half : radius, -1}, fillColour, merge);
    return;
  }
  if (fill && radius - half > 0) batch_.add(RingShape{x, y, radius - half, -1}, fillColour, merge);
  if (drawOutline) batch_.add(RingShape{x, y, radius + half, radius - half}, outlineColour, merge);
}

void RasterCanvas::pie(float cx, float cy, float r, double start, double end, Colour outline) {
  if (!batch_.empty() || !queuedColumns_.empty() || !lines_.empty()) settle();
  preparePen(outline);
  prepareBrush();
  const double pr = toPixels(std::fabs(r));
  QRectF box(toPixels(cx) - pr, toPixels(cy) - pr, 2 * pr, 2 * pr);
  const double degrees = 180.0 / 3.14159265358979323846;
  painter().drawPie(box, static_cast<int>(std::lround(start * degrees * 16)),
                    static_cast<int>(std::lround((end - start) * degrees * 16)));
}

namespace {
QFont canvasFont(double points) {
  QFont f(QStringLiteral("Arial"));
  f.setStyleHint(QFont::SansSerif);
  f.setStyleStrategy(QFont::NoAntialias);
  // Without antialiasing small text reads best in the font's hinted form: glyphs fitted to
  // the pixel grid, each advancing the pen by a whole number of pixels.
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setPointSizeF(points > 0 ? points : 1);
  return f;
}
}  // namespace

QFont RasterCanvas::font() const { return canvasFont(fontPoints()); }

const QFontMetricsF& RasterCanvas::metrics() {
  if (!metrics_ || metricsFontSize_ != fontPoints()) {
    metrics_.emplace(font(), &image_);
    metricsFontSize_ = fontPoints();
  }
  return *metrics_;
}

namespace {
// Letter c painted without antialiasing onto a transparent scratch image as tall as a text's,
// at the text's baseline, with room on either side for a letter that reaches beyond its
// advance ("j", "f"); should its pixels touch an edge, it is painted again with more room.
template <typename Letter>
void paintLetter(const QFont& font, const QFontMetricsF& m, unsigned char c, Letter& letter) {
  const QString str(QChar(static_cast<char16_t>(c)));
  letter.advance = m.horizontalAdvance(str[0]);
  const int height = static_cast<int>(std::ceil(m.height())) + 2;
  for (int pad = static_cast<int>(std::ceil(m.height())) + 2;; pad *= 2) {
    const int width = 2 * pad + static_cast<int>(std::ceil(letter.advance));
    QImage scratch(width, height, QImage::Format_ARGB32_Premultiplied);
    scratch.setDotsPerMeterX(kDotsPerMeter96Dpi);
    scratch.setDotsPerMeterY(kDotsPerMeter96Dpi);
    scratch.fill(Qt::transparent);
    {
      QPainter p(&scratch);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      p.setFont(font);
      p.setPen(Qt::white);
      p.drawText(QPointF(pad, m.ascent()), str);
    }
    letter.pixels.clear();
    bool atEdge = false;
    for (int py = 0; py < height; ++py) {
      const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(py));
      for (int px = 0; px < width; ++px)
        if (qAlpha(row[px]) >= 128) {
          letter.pixels.emplace_back(px - pad, py);
          atEdge = atEdge || px == 0 || px == width - 1;
        }
    }
    if (!atEdge || pad > (1 << 12)) break;
  }
  letter.made = true;
}

// A paint device of the canvas's resolution, for the font's metrics.
QImage probeImage() {
  QImage probe(1, 1, QImage::Format_RGB32);
  probe.setDotsPerMeterX(kDotsPerMeter96Dpi);
  probe.setDotsPerMeterY(kDotsPerMeter96Dpi);
  return probe;
}
}  // namespace

const RasterCanvas::LetterMask& RasterCanvas::letterMask(unsigned char c) {
  if (letterMasks_.empty()) letterMasks_.resize(256);
  LetterMask& letter = letterMasks_[c];
  if (!letter.made) paintLetter(font(), metrics(), c, letter);
  return letter;
}

const RasterCanvas::FontFacts& RasterCanvas::facts() {
  if (!facts_) facts_ = FontFacts{metrics().height()};
  return *facts_;
}

void RasterCanvas::prepareLetters(double points, std::string_view letters) {
  const double drawn = points * scale_;  // the size its letters are painted at
  if (drawn > kLetterMaskPoints) return;
  std::array<bool, 256> wanted{};
  for (const char c : letters) wanted[static_cast<unsigned char>(c)] = true;
  preparedPoints_ = drawn;
  // The thread has its own font, metrics and painter (Qt lets a thread paint on its own images);
  // they come out as those of this thread would.
  prepared_ = std::async(std::launch::async, [drawn, wanted] {
    PreparedLetters p;
    const QFont font = canvasFont(drawn);
    const QImage probe = probeImage();
    const QFontMetricsF m(font, &probe);
    p.facts = {m.height()};
    p.masks.resize(256);
    for (size_t c = 0; c < 256; ++c)
      if (wanted[c]) paintLetter(font, m, static_cast<unsigned char>(c), p.masks[c]);
    return p;
  });
}

void RasterCanvas::useMaskSize() {
  if (maskFontSize_ == fontPoints()) return;
  letterMasks_.clear();
  facts_.reset();
  maskFontSize_ = fontPoints();
  if (prepared_.valid() && preparedPoints_ == maskFontSize_) {
    PreparedLetters p = prepared_.get();
    facts_ = p.facts;
    letterMasks_ = std::move(p.masks);
  }
}

namespace {
// A text's box, as its letters cut it: half a line's height before the first letter's place
// for letters that reach back before it, a line's height after the last one's advance, and a
// line's height down from the top; what lies beyond is cut. In pixels from the text's
// upper-left corner.
struct TextBox {
  double left, right, bottom;
};
TextBox textBox(double lineHeight, double advance) {
  return {-std::ceil(lineHeight / 2), std::ceil(advance + lineHeight) + 2, std::ceil(lineHeight) + 2};
}

// The part of a box at (x, y) that lies on a canvas of `pixels`, as whole pixels [x0, x1) x
// [y0, y1); empty when it misses the canvas.
struct PixelArea {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};
PixelArea onCanvas(double x, double y, const TextBox& box, int pixels) {
  const auto clamp = [pixels](double v) {
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(pixels)));
  };
  return {clamp(x + box.left), clamp(y), clamp(x + box.right), clamp(y + box.bottom)};
}
}  // namespace

void RasterCanvas::maskedText(int lx, int ty, std::string_view s) {
  useMaskSize();
  double advance = 0;
  for (const char c : s) advance += letterMask(static_cast<unsigned char>(c)).advance;
  const PixelArea area = onCanvas(lx, ty, textBox(facts().height, advance), pixels_);
  if (area.empty()) return;
  // Each letter on its own, at the sum of the font's advances before it (to the nearest
  // pixel, should an advance not be whole): a letter laid out at a fraction of a pixel comes
  // out a pixel wider or narrower without antialiasing, so small names ran letters together
  // ("Hydmplane") or broke them apart ("Gladio lus"). Where letters overlap a pixel is simply
  // written twice, to the same value.
  const QRgb value = rgbOf(state().textColour);
  const bool merge = state().penMode == PenMode::Merge;
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  double before = 0;
  for (const char c : s) {
    const LetterMask& letter = letterMask(static_cast<unsigned char>(c));
    const double x = lx + std::floor(before + 0.5);
    before += letter.advance;
    const auto left = static_cast<long long>(x);
    for (const auto& [dx, dy] : letter.pixels) {
      const long long px = left + dx;
      const int py = ty + dy;
      if (px < area.x0 || px >= area.x1 || py < area.y0 || py >= area.y1) continue;
      QRgb* p = reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(py) * stride) + px;
      *p = merge ? (*p | value) : value;
    }
  }
}

namespace {
// The canvas font at the size of its design's em square, unhinted: its letters' outlines are
// the design's own, to be scaled to any size.
QFont outlineFont() {
  QFont f(QStringLiteral("Arial"));
  f.setStyleHint(QFont::SansSerif);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setPixelSize(kOutlinePixels);
  return f;
}
}  // namespace

const RasterCanvas::OutlineFacts& RasterCanvas::outlineFacts() {
  if (!outlineFacts_) {
    const QFontMetricsF m(outlineFont());
    outlineFacts_ = OutlineFacts{m.height(), m.ascent()};
  }
  return *outlineFacts_;
}

const RasterCanvas::LetterOutline& RasterCanvas::letterOutline(unsigned char c) {
  if (letterOutlines_.empty()) letterOutlines_.resize(256);
  LetterOutline& letter = letterOutlines_[c];
  if (!letter.made) {
    const QFont font = outlineFont();
    const QChar ch(static_cast<char16_t>(c));
    letter.path.addText(QPointF(0, 0), font, QString(ch));
    letter.bounds = letter.path.boundingRect();
    letter.advance = QFontMetricsF(font).horizontalAdvance(ch);
    letter.made = true;
  }
  return letter;
}

double RasterCanvas::outlineScale() const {
  // Points at the canvas's 96 dots per inch, over the outlines' size.
  return fontPoints() * (96.0 / 72.0) / kOutlinePixels;
}

void RasterCanvas::outlinedText(double lx, double ty, std::string_view s) {
  const double scale = outlineScale();
  double advance = 0;
  for (const char c : s) advance += letterOutline(static_cast<unsigned char>(c)).advance * scale;
  const OutlineFacts& facts = outlineFacts();
  const TextBox box = textBox(facts.height * scale, advance);
  if (!std::isfinite(box.right) || !std::isfinite(box.bottom)) return;  // a size beyond all numbers
  const PixelArea area = onCanvas(lx, ty, box, pixels_);
  if (area.empty()) return;
  // The letters are filled on a scratch of the part of their box on the canvas, so however
  // large they are nothing bigger than the canvas is painted or kept.
  QImage scratch(area.x1 - area.x0, area.y1 - area.y0, QImage::Format_Alpha8);
  scratch.fill(0);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QRectF shown(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
    const double baseline = ty + facts.ascent * scale;
    double before = 0;
    for (const char c : s) {
      const LetterOutline& letter = letterOutline(static_cast<unsigned char>(c));
      const double x = lx + std::floor(before + 0.5);
      before += letter.advance * scale;
      const QRectF& b = letter.bounds;
      const QRectF placed(x + b.x() * scale, baseline + b.y() * scale, b.width() * scale, b.height() * scale);
      if (!placed.intersects(shown)) continue;
      p.setTransform(QTransform(scale, 0, 0, scale, x - area.x0, baseline - area.y0));
      p.drawPath(letter.path);
    }
  }
  const QRgb value = rgbOf(state().textColour);
  const bool merge = state().penMode == PenMode::Merge;
  for (int py = area.y0; py < area.y1; ++py) {
    const uchar* lit = scratch.constScanLine(py - area.y0);
    QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(py));
    for (int px = area.x0; px < area.x1; ++px)
      if (lit[px - area.x0] >= 128) row[px] = merge ? (row[px] | value) : value;
  }
}

bool RasterCanvas::outlined() const { return fontPoints() > kLetterMaskPoints; }

void RasterCanvas::text(float x, float y, std::string_view s) {
  settle();
  const double left = std::floor(toPixels(x) + 0.5), top = std::floor(toPixels(y) + 0.5);
  if (!(std::fabs(left) < 1e9 && std::fabs(top) < 1e9)) return;
  if (outlined()) {
    outlinedText(left, top, s);
  } else {
    maskedText(static_cast<int>(left), static_cast<int>(top), s);
  }
}

double RasterCanvas::textWidth(std::string_view s) {
  double advance = 0;
  if (outlined()) {
    const double scale = outlineScale();
    for (const char c : s) advance += letterOutline(static_cast<unsigned char>(c)).advance * scale;
  } else {
    useMaskSize();
    for (const char c : s) advance += letterMask(static_cast<unsigned char>(c)).advance;
  }
  return advance * toolkit::kCanvasUnits / pixels_;
}

}  // namespace corvane::raster

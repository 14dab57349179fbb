/*
 * Draws the canvas into a square RGB image in two ways: dots are written straight into the pixels,
 * while lines, circles, pies and text go through one QPainter, opened on first use and kept for
 * the next call. The two must not overlap, so a method that reads or writes the pixels directly
 * ends the painter first. Pens, brushes, fonts and the pen mode are taken from the drawing state
 * at each call that needs them. The background is kept apart from the image, and clear() starts
 * again from it.
 */
#include "toolkit/raster_canvas.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

namespace corvane::toolkit {

namespace {
// Keeps the low 8 bits of a channel, so 256 becomes 0, not 255.
QRgb rgbOf(Colour c) { return qRgb(c.red & 255, c.green & 255, c.blue & 255); }
QColor qcolour(Colour c) { return QColor(c.red & 255, c.green & 255, c.blue & 255); }
constexpr int kDotsPerMeter96Dpi = 3780;  // the screen's 96 dots per inch
}  // namespace

RasterCanvas::RasterCanvas(int pixels) : pixels_(0) { resize(pixels); }

RasterCanvas::~RasterCanvas() { endPainter(); }

// Loses the drawings and the background, but the drawing state stays.
void RasterCanvas::resize(int pixels) {
  endPainter();
  pixels_ = pixels < 1 ? 1 : pixels;
  image_ = QImage(pixels_, pixels_, QImage::Format_RGB32);
  image_.setDotsPerMeterX(kDotsPerMeter96Dpi);
  image_.setDotsPerMeterY(kDotsPerMeter96Dpi);
  image_.fill(Qt::black);
  background_.reset();
}

QPainter& RasterCanvas::painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
  }
  return *painter_;
}

void RasterCanvas::endPainter() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

const QImage& RasterCanvas::image() {
  endPainter();
  return image_;
}

void RasterCanvas::clear() {
  endPainter();
  // A background of another pixel size is not scaled: the canvas turns black instead.
  if (background_ && background_->size() == image_.size())
    image_ = background_->copy();
  else
    image_.fill(Qt::black);
  // The copied background brings its own resolution, and font sizes in points become pixels by it,
  // so it is set again.
  image_.setDotsPerMeterX(kDotsPerMeter96Dpi);
  image_.setDotsPerMeterY(kDotsPerMeter96Dpi);
}

void RasterCanvas::setBackground(const CanvasPicture& picture) {
  endPainter();
  // The cast is unchecked: the data must be a QImage, as snapshot() makes it. An empty picture
  // drops the background, but its pixels stay in the image until clear().
  background_ = std::static_pointer_cast<const QImage>(picture.data);
  // The drawings made so far stay over the new background; the layers set it on a
  // cleared canvas, so the picture simply shows.
  if (background_ && background_->size() == image_.size()) {
    QPainter p(&image_);
    p.drawImage(0, 0, *background_);
  }
}

CanvasPicture RasterCanvas::snapshot() {
  endPainter();
  CanvasPicture p;
  p.data = std::make_shared<const QImage>(image_.copy());
  return p;
}

void RasterCanvas::point(float x, float y, Colour colour) {
  endPainter();
  const int width = state().lineWidth;
  // The mask depends on the width alone, so it is kept until a dot of another width comes.
  if (width != maskWidth_) {
    // A round dot of that diameter: the pixels whose centres lie inside the circle.
    mask_.clear();
    const double r = width / 2.0;
    for (int dy = 0; dy < width; ++dy)
      for (int dx = 0; dx < width; ++dx) {
        double px = dx + 0.5 - r, py = dy + 0.5 - r;
        // At width 4 the corner centre (-1.5, -1.5) gives 4.5 > 4 and drops out; at width 3 it
        // gives 2 <= 2.25, so all nine pixels stay.
        if (width <= 2 || px * px + py * py <= r * r) mask_.emplace_back(dx, dy);
      }
    maskWidth_ = width;
  }
  // Width 3 at pixel position 10.0 gives floor(10 - 1.5 + 0.5) = 9, so the dot covers pixels 9 to
  // 11.
  const int left = static_cast<int>(std::floor(toPixels(x) - width / 2.0 + 0.5));
  const int top = static_cast<int>(std::floor(toPixels(y) - width / 2.0 + 0.5));
  const QRgb value = rgbOf(colour);
  const bool merge = state().penMode == PenMode::Merge;
  for (const auto& [dx, dy] : mask_) {
    const int px = left + dx, py = top + dy;
    if (px < 0 || py < 0 || px >= pixels_ || py >= pixels_) continue;
    QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(py));
    // Both values have full alpha, so the OR changes only the colour channels.
    row[px] = merge ? (row[px] | value) : value;
  }
}

void RasterCanvas::preparePen(Colour outline) {
  QPainter& p = painter();
  p.setCompositionMode(state().penMode == PenMode::Merge ? QPainter::RasterOp_SourceOrDestination
                                                         : QPainter::CompositionMode_SourceOver);
  if (state().outlineStyle == OutlineStyle::None) {
    p.setPen(Qt::NoPen);
  } else {
    QPen pen(qcolour(outline));
    pen.setWidth(state().lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
  }
}

void RasterCanvas::prepareBrush() {
  QPainter& p = painter();
  if (state().fillStyle == FillStyle::Solid)
    p.setBrush(qcolour(state().fillColour));
  else
    p.setBrush(Qt::NoBrush);
}

void RasterCanvas::line(float x1, float y1, float x2, float y2, Colour colour) {
  QPainter& p = painter();
  p.setCompositionMode(state().penMode == PenMode::Merge ? QPainter::RasterOp_SourceOrDestination
                                                         : QPainter::CompositionMode_SourceOver);
  QPen pen(qcolour(colour));
  pen.setWidth(state().lineWidth);
  p.setPen(pen);
  p.drawLine(QPointF(toPixels(x1), toPixels(y1)), QPointF(toPixels(x2), toPixels(y2)));
}

void RasterCanvas::circle(float cx, float cy, float r, Colour outline) {
  preparePen(outline);
  prepareBrush();
  const double pr = toPixels(std::fabs(r));
  painter().drawEllipse(QPointF(toPixels(cx), toPixels(cy)), pr, pr);
}

void RasterCanvas::pie(float cx, float cy, float r, double start, double end, Colour outline) {
  preparePen(outline);
  prepareBrush();
  const double pr = toPixels(std::fabs(r));
  QRectF box(toPixels(cx) - pr, toPixels(cy) - pr, 2 * pr, 2 * pr);
  const double degrees = 180.0 / 3.14159265358979323846;
  // drawPie takes sixteenths of a degree, so pi/2 becomes 1440. Its second angle is the span, not
  // the end; an end below the start sweeps clockwise.
  painter().drawPie(box, static_cast<int>(std::lround(start * degrees * 16)),
                    static_cast<int>(std::lround((end - start) * degrees * 16)));
}

QFont RasterCanvas::font() const {
  QFont f(QStringLiteral("Arial"));
  f.setStyleHint(QFont::SansSerif);
  // Qt refuses a point size of 0 or less, so 1 takes its place.
  f.setPointSizeF(state().fontSize > 0 ? state().fontSize : 1);
  return f;
}

void RasterCanvas::text(float x, float y, std::string_view s) {
  QPainter& p = painter();
  p.setCompositionMode(state().penMode == PenMode::Merge ? QPainter::RasterOp_SourceOrDestination
                                                         : QPainter::CompositionMode_SourceOver);
  p.setFont(font());
  p.setPen(qcolour(state().textColour));
  QFontMetricsF metrics(p.font(), &image_);
  const QString str = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  // drawText places the baseline, so the ascent is added to make y the upper edge.
  p.drawText(QPointF(toPixels(x), toPixels(y) + metrics.ascent()), str);
}

double RasterCanvas::textWidth(std::string_view s) {
  QFontMetricsF metrics(font(), &image_);
  const QString str = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  return metrics.horizontalAdvance(str) * kCanvasUnits / pixels_;
}

}  // namespace corvane::toolkit

// The canvas on a QImage: no antialiasing, merge mode as the bitwise OR of the pixels, dots
// written straight into the scan lines (the territory layer draws 424,000 of them). On a
// screen of more device pixels than logical ones (a display scale of 2), the picture is drawn
// at the device's pixels: the layers see the logical size, and every line width and font size
// they set is drawn that many times larger, so the map looks the same, only sharper.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "raster/raster_shapes.h"
#include "toolkit/canvas.h"

namespace corvane::raster {

class RasterCanvas : public toolkit::Canvas {
 public:
  // A canvas of `pixels` logical pixels a side, drawn at `scale` device pixels to each.
  explicit RasterCanvas(int pixels, double scale = 1);
  ~RasterCanvas() override;

  void clear() override;
  void setBackground(const toolkit::CanvasPicture& picture) override;
  toolkit::CanvasPicture snapshot() override;
  void point(float x, float y, toolkit::Colour colour) override;
  void points(float x, std::span<const toolkit::ColumnDot> dots) override;
  void line(float x1, float y1, float x2, float y2, toolkit::Colour colour) override;
  void circle(float cx, float cy, float r, toolkit::Colour outline) override;
  void pie(float cx, float cy, float r, double start, double end, toolkit::Colour outline) override;
  void text(float x, float y, std::string_view s) override;
  double textWidth(std::string_view s) override;
  // The side in logical pixels, which the layers size their marks by.
  int pixelSize() const override { return logicalPixels_; }
  // Device pixels to a logical one.
  double scale() const { return scale_; }

  // The picture as drawn so far (background and drawings), in device pixels and carrying the
  // scale as its device pixel ratio.
  const QImage& image();
  // Changes the pixel size and the scale; drawings and background are dropped, and so are
  // letters being prepared (once their thread has ended).
  void resize(int pixels, double scale = 1);

  // Starts painting `letters` in the canvas font of `points` on a thread of its own, for the
  // texts drawn later in that size (the planet names): Qt lays out and paints them, and sets
  // up the font, while the layers before the names draw. Only while the Qt application
  // exists: the thread ends before the canvas is resized or destroyed. Letters of a size
  // filled from their outlines need no painting ahead.
  void prepareLetters(double points, std::string_view letters);

 private:
  QPainter& painter();
  void endPainter();
  // Paints the queued circles and ends the painter: before anything else touches the image.
  void settle();
  void preparePen(toolkit::Colour outline);
  void prepareBrush();
  QFont font() const;
  double toPixels(double units) const { return units * pixels_ / toolkit::kCanvasUnits; }
  // The current line width in device pixels.
  int lineWidth() const;
  // A thin line at a scale up to this is drawn as thin lines side by side.
  static constexpr int kThinStrands = 4;
  // The current font size as drawn: points at the scale.
  double fontPoints() const { return state().fontSize * scale_; }

  int pixels_;  // device pixels a side
  int logicalPixels_ = 1;
  double scale_ = 1;
  QImage image_;
  std::shared_ptr<const QImage> background_;
  std::unique_ptr<QPainter> painter_;
  void buildDot(int width);
  // A round dot of the current line width up to kSmallDot wide: per row the columns
  // [first, end) it covers, and its pixels as offsets from its top-left corner.
  // (32: the territory's dots of a deep zoom on a screen of a display scale of 2 are 16-30.)
  static constexpr int kSmallDot = 32;
  int maskWidth_ = 0;
  std::vector<std::pair<int, int>> dotSpans_;
  std::vector<qsizetype> dotOffsets_;
  std::vector<std::pair<qsizetype, int>> dotRuns_;  // per row: offset of its first pixel, pixels

  // Small dots queued by points(), painted by paintQueuedDots() before anything else draws or
  // the image is read; all of one width and pen mode.
  struct QueuedDot {
    QueuedDot() {}  // left as it is: the queue grows by a column's dots and is then written
    QueuedDot(int t, QRgb v) : top(t), value(v) {}
    int top;  // the dot's top row
    QRgb value;
  };
  struct QueuedColumn {
    int left;             // the dots' left column
    size_t first, count;  // its dots in queuedDots_
    bool downwards;       // each dot's top at or below the one before
  };
  void paintQueuedDots();
  std::vector<QueuedDot> queuedDots_;
  std::vector<QueuedColumn> queuedColumns_;
  int queuedWidth_ = 0;
  bool queuedMerge_ = false;

  // Circles waiting to be painted, before anything else touches the image.
  ShapeBatch batch_;
  // Thin lines likewise.
  LineBatch lines_;

  // Texts are drawn letter by letter: small ones from each letter's pixels as Qt paints it,
  // kept per size; large ones filled from the letters' outlines, clipped to the canvas.
  bool outlined() const;
  void maskedText(int left, int top, std::string_view s);
  void outlinedText(double left, double top, std::string_view s);
  // The letters' pixels below are those of the current font size (the prepared ones if made
  // for it).
  void useMaskSize();
  double maskFontSize_ = -1;
  const QFontMetricsF& metrics();
  // Each letter as Qt paints it on its own at a whole pixel: the pixels it covers from its
  // pen position (x) and the top of the text (y), and its advance. A small text is drawn
  // from these, so Qt lays out and paints each of the (at most 256) Latin-1 letters once
  // rather than every letter of every name.
  struct LetterMask {
    bool made = false;
    std::vector<std::pair<int, int>> pixels;
    double advance = 0;
  };
  const LetterMask& letterMask(unsigned char c);
  std::vector<LetterMask> letterMasks_;
  std::optional<QFontMetricsF> metrics_;
  double metricsFontSize_ = -1;
  // The line height of the font of maskFontSize_.
  struct FontFacts {
    double height = 0;
  };
  const FontFacts& facts();
  std::optional<FontFacts> facts_;
  // Letters painted ahead by prepareLetters().
  struct PreparedLetters {
    FontFacts facts;
    std::vector<LetterMask> masks;  // by letter; those not asked for are not made
  };
  std::future<PreparedLetters> prepared_;
  double preparedPoints_ = -1;
  // Each letter's outline at kOutlinePixels, with its bounds and advance there, and the line
  // height and ascent of that size: scaled to the font size of a large text.
  struct LetterOutline {
    bool made = false;
    QPainterPath path;
    QRectF bounds;
    double advance = 0;
  };
  struct OutlineFacts {
    double height = 0, ascent = 0;
  };
  const LetterOutline& letterOutline(unsigned char c);
  const OutlineFacts& outlineFacts();
  double outlineScale() const;
  std::vector<LetterOutline> letterOutlines_;
  std::optional<OutlineFacts> outlineFacts_;
};

}  // namespace corvane::raster

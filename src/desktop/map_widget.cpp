#include "desktop/map_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "desktop/panning.h"
#include "toolkit/canvas.h"

namespace corvane::desktop {

MapWidget::MapWidget(QWidget* parent) : QWidget(parent), random_(std::random_device{}()) {
  setObjectName("Universe");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // The rubber band and the pointer readouts follow the pointer with no button held.
  setMouseTracking(true);

  blinkTimer_ = new QTimer(this);
  blinkTimer_->setObjectName("Timer1");
  blinkTimer_->setInterval(250);
  connect(blinkTimer_, &QTimer::timeout, this, [this] { blinkSelector(); });
  blinkTimer_->start();
}

void MapWidget::blinkSelector() {
  if (!selectorVisible()) return;
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int r = blinkChannel(u(random_));
  const int g = blinkChannel(u(random_));
  const int b = blinkChannel(u(random_));
  setSelectorColour(QColor(r, g, b));
}

void MapWidget::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void MapWidget::setSelector(const std::optional<map::SelectorBox>& box) {
  selector_ = box;
  update();
}

void MapWidget::setSelectorColour(const QColor& c) {
  selectorColour_ = c;
  if (selector_) update();
}

void MapWidget::setZoomSquare(const interaction::ZoomSquare& square) {
  if (square == zoomSquare_) return;
  zoomSquare_ = square;
  update();
}

void MapWidget::setDrawLine(const std::optional<QLineF>& line) {
  drawLine_ = line;
  update();
}

void MapWidget::setDrawLineColour(const QColor& c) {
  drawLineColour_ = c;
  if (drawLine_) update();
}

QPointF MapWidget::toUnits(const QPointF& pixels) const {
  const double k = pixelsPerUnit();
  if (k <= 0) return pixels;
  return QPointF(pixels.x() / k, pixels.y() / k);
}

void MapWidget::mousePressEvent(QMouseEvent* event) {
  setFocus();
  Q_EMIT mouseDown(toUnits(event->position()));
}

void MapWidget::mouseMoveEvent(QMouseEvent* event) { Q_EMIT mouseMoved(toUnits(event->position())); }

double MapWidget::pixelsPerUnit() const {
  // The shapes stand on the picture as drawn, so they follow its size, not the widget's.
  const int pixels = picture_.isNull() ? width() : picture_.width();
  return pixels / toolkit::kCanvasUnits;
}

QRectF MapWidget::toPixels(const QRectF& units) const {
  const double k = pixelsPerUnit();
  return QRectF(units.left() * k, units.top() * k, units.width() * k, units.height() * k);
}

void MapWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(event->rect(), Qt::black);
  if (!picture_.isNull()) p.drawImage(0, 0, picture_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  if (selector_) {
    p.setPen(QPen(selectorColour_, 2));
    p.drawEllipse(toPixels(QRectF(selector_->left, selector_->top, selector_->width, selector_->height)));
  }
  if (zoomSquare_.visible) {
    const QColor colour = zoomSquare_.grey ? QColor(150, 150, 150) : QColor(Qt::white);
    p.setPen(QPen(colour, 1, Qt::DashDotDotLine));
    p.drawRect(toPixels(QRectF(zoomSquare_.left, zoomSquare_.top, zoomSquare_.width, zoomSquare_.height())));
  }
  if (drawLine_) {
    const double k = pixelsPerUnit();
    p.setPen(QPen(drawLineColour_, 2));
    p.drawLine(QLineF(drawLine_->p1() * k, drawLine_->p2() * k));
  }
}

}  // namespace corvane::desktop

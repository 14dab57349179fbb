#include "desktop/map_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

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
  // The new picture is drawn for where the drag has taken the view.
  panOffset_ = {};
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
  if (panning_) return;  // another button during a pan
  const bool panButton = event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && spaceHeld_);
  if (panButton && canPan_ && canPan_()) {
    panning_ = true;
    panButton_ = event->button();
    panFrom_ = event->position();
    panOffset_ = {};
    showPanCursor();
    return;
  }
  Q_EMIT mouseDown(toUnits(event->position()));
}

void MapWidget::mouseMoveEvent(QMouseEvent* event) {
  if (panning_) {
    // The picture drawn last follows the pointer at once; the map is drawn anew at the end.
    panOffset_ = event->position() - panFrom_;
    update();
    return;
  }
  Q_EMIT mouseMoved(toUnits(event->position()));
}

void MapWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!panning_ || event->button() != panButton_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  panning_ = false;
  panButton_ = Qt::NoButton;
  const QPointF moved = event->position() - panFrom_;
  panOffset_ = moved;
  showPanCursor();
  Q_EMIT panDragged(moved);
  // A pan that moved nothing draws no new picture: the old one goes back in place.
  panOffset_ = {};
  update();
}

void MapWidget::wheelEvent(QWheelEvent* event) {
  // A wheel of fine steps (a touchpad) turns a notch once its small steps add up to one.
  wheelEighths_ += event->angleDelta().y();
  const int notches = wheelEighths_ / 120;
  wheelEighths_ -= notches * 120;
  event->accept();
  if (notches != 0 && !panning_) Q_EMIT wheelTurned(toUnits(event->position()), notches);
}

void MapWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    if (!event->isAutoRepeat()) {
      spaceHeld_ = true;
      showPanCursor();
    }
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MapWidget::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    if (!event->isAutoRepeat()) {
      spaceHeld_ = false;
      showPanCursor();
    }
    event->accept();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void MapWidget::focusOutEvent(QFocusEvent* event) {
  // The release of a Space held while the focus went elsewhere never comes here.
  spaceHeld_ = false;
  showPanCursor();
  QWidget::focusOutEvent(event);
}

void MapWidget::showPanCursor() {
  if (panning_)
    setCursor(Qt::ClosedHandCursor);
  else if (spaceHeld_ && canPan_ && canPan_())
    setCursor(Qt::OpenHandCursor);
  else
    unsetCursor();
}

double MapWidget::pixelsPerUnit() const {
  // The shapes stand on the picture as drawn, so they follow its size, not the widget's: its
  // logical size, which on a screen of a device pixel ratio is less than its pixels.
  const double pixels = picture_.isNull() ? width() : picture_.deviceIndependentSize().width();
  return pixels / toolkit::kCanvasUnits;
}

QRectF MapWidget::toPixels(const QRectF& units) const {
  const double k = pixelsPerUnit();
  return QRectF(units.left() * k, units.top() * k, units.width() * k, units.height() * k);
}

void MapWidget::paintEvent(QPaintEvent* event) {
  if (!picture_.isNull() && picture_.devicePixelRatio() != devicePixelRatioF()) Q_EMIT screenScaleChanged();
  QPainter p(this);
  p.fillRect(event->rect(), Qt::black);
  // The picture carries its device pixel ratio: drawn at its logical size, pixel for pixel.
  if (!picture_.isNull()) p.drawImage(panOffset_, picture_);
  // The shapes stand on the map, so they go with it while it is dragged.
  p.translate(panOffset_);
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

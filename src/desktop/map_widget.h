// The map canvas `Universe` on the main window: shows the picture the redraw drew, and over
// it the shapes that move without a redraw: the selection marker `CurrentSelected`, which
// blinks (Timer1), the zoom square `ZoomBox` and the rubber band `DrawLine`, all placed in
// canvas units. The wheel asks for zoom steps; dragging with the middle button, or the left
// one while Space is held, moves the picture with the pointer and asks for the pan when the
// button is let go. Positions are logical pixels whatever the screen's device pixel ratio.
#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>
#include <random>

#include "interaction/zoom_box.h"
#include "map/redraw.h"

class QTimer;

namespace corvane::desktop {

class MapWidget : public QWidget {
  Q_OBJECT
 public:
  explicit MapWidget(QWidget* parent = nullptr);

  // The map as last drawn. A resize of the widget leaves it as it is; the next redraw
  // fills the new size.
  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }

  // CurrentSelected: a circle outline 2 pixels wide; hidden when nothing is given. Every
  // 250 ms a shown marker takes a fresh light colour (each channel 192..255).
  void setSelector(const std::optional<map::SelectorBox>& box);
  const std::optional<map::SelectorBox>& selector() const { return selector_; }
  bool selectorVisible() const { return selector_.has_value(); }
  void setSelectorColour(const QColor& c);
  QColor selectorColour() const { return selectorColour_; }

  // ZoomBox: a dash-dot-dot square outline, canvas units, shown while the zoom is dragged;
  // white at the first corner, grey (150, 150, 150) once the pointer has moved.
  void setZoomSquare(const interaction::ZoomSquare& square);
  const interaction::ZoomSquare& zoomSquare() const { return zoomSquare_; }
  // DrawLine: the rubber band of the drawing tools, canvas units.
  void setDrawLine(const std::optional<QLineF>& line);
  const std::optional<QLineF>& drawLine() const { return drawLine_; }
  void setDrawLineColour(const QColor& c);
  QColor drawLineColour() const { return drawLineColour_; }

  // Logical pixels per canvas unit of the picture shown.
  double pixelsPerUnit() const;
  // A widget pixel position in canvas units.
  QPointF toUnits(const QPointF& pixels) const;

  // Whether a drag may pan the map now (a zoomed view, no zoom square being picked); without
  // it every button clicks as before.
  void setPanCheck(std::function<bool()> canPan) { canPan_ = std::move(canPan); }
  bool panning() const { return panning_; }
  // How far the picture stands moved by the drag under way, logical pixels.
  QPointF panOffset() const { return panOffset_; }

 Q_SIGNALS:
  // MouseDown and MouseMove of the map, the pointer in canvas units. Every button acts alike,
  // but for a press that starts a pan.
  void mouseDown(QPointF units);
  void mouseMoved(QPointF units);
  // Whole wheel notches turned over the map (positive away from the user: zoom in), the
  // pointer in canvas units.
  void wheelTurned(QPointF units, int notches);
  // A pan drag let go, moved by `pixels` (logical) from where it started.
  void panDragged(QPointF pixels);
  // The picture shown was drawn for a screen of another device pixel ratio than the one the
  // widget is on now (the window went to another screen): it wants drawing again.
  void screenScaleChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QRectF toPixels(const QRectF& units) const;
  void blinkSelector();
  void showPanCursor();

  std::function<bool()> canPan_;
  bool spaceHeld_ = false;
  bool panning_ = false;
  Qt::MouseButton panButton_ = Qt::NoButton;
  QPointF panFrom_;
  QPointF panOffset_;
  int wheelEighths_ = 0;  // angle turned but not yet a whole notch (120 eighths of a degree)

  QImage picture_;
  std::optional<map::SelectorBox> selector_;
  QColor selectorColour_{255, 192, 255};
  interaction::ZoomSquare zoomSquare_;
  std::optional<QLineF> drawLine_;
  QColor drawLineColour_{255, 255, 255};
  QTimer* blinkTimer_ = nullptr;
  std::mt19937 random_;
};

}  // namespace corvane::desktop

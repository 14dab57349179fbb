// The map canvas `Universe` on the main window: shows the picture the redraw drew, and over
// it the shapes that move without a redraw: the selection marker `CurrentSelected`, which
// blinks (Timer1), the zoom square `ZoomBox` and the rubber band `DrawLine`, all placed in
// canvas units.
#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QWidget>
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

  // Pixels per canvas unit of the picture shown.
  double pixelsPerUnit() const;
  // A widget pixel position in canvas units.
  QPointF toUnits(const QPointF& pixels) const;

 Q_SIGNALS:
  // MouseDown and MouseMove of the map, the pointer in canvas units. Every button acts alike.
  void mouseDown(QPointF units);
  void mouseMoved(QPointF units);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QRectF toPixels(const QRectF& units) const;
  void blinkSelector();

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

#include "desktop/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace corvane::desktop {

namespace {

// Each picture is drawn on a 32 x 32 grid and scaled to the button.
void drawPicture(QPainter& p, int button) {
  p.setRenderHint(QPainter::Antialiasing, true);
  auto pen = [&p](QColor c, double w) { p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); };
  auto dot = [&p](double x, double y, double r, QColor c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), r, r);
    p.setBrush(Qt::NoBrush);
  };
  switch (button) {
    case 0:  // Clear Map: a black map crossed out
      p.fillRect(QRectF(5, 5, 22, 22), Qt::black);
      pen(QColor(220, 40, 40), 3);
      p.drawLine(QPointF(8, 8), QPointF(24, 24));
      p.drawLine(QPointF(24, 8), QPointF(8, 24));
      break;
    case 1:  // Zoom: a magnifying glass
      pen(QColor(40, 40, 40), 3);
      p.drawEllipse(QPointF(13, 13), 8, 8);
      p.drawLine(QPointF(19, 19), QPointF(27, 27));
      dot(13, 13, 6, QColor(180, 220, 255));
      break;
    case 2:  // Universe: a field of stars
      p.fillRect(QRectF(4, 4, 24, 24), Qt::black);
      for (auto [x, y] : {std::pair{8, 9}, {15, 6}, {23, 10}, {11, 17}, {20, 18}, {7, 24}, {16, 25}, {25, 24}})
        dot(x, y, 1.6, Qt::white);
      break;
    case 3:  // Safe stargate travel: two gates joined by a path
      pen(QColor(40, 160, 40), 2.5);
      p.drawEllipse(QPointF(9, 22), 5, 5);
      p.drawEllipse(QPointF(23, 10), 5, 5);
      pen(QColor(40, 40, 200), 1.5);
      p.drawLine(QPointF(13, 18), QPointF(19, 14));
      break;
    case 4: {  // Borders and territories: two coloured realms
      QPainterPath left;
      left.moveTo(4, 4);
      left.lineTo(18, 4);
      left.cubicTo(12, 12, 20, 20, 14, 28);
      left.lineTo(4, 28);
      left.closeSubpath();
      p.fillRect(QRectF(4, 4, 24, 24), QColor(40, 60, 220));
      p.fillPath(left, QColor(220, 50, 50));
      break;
    }
    case 5:  // Hab values: a green world and a red one
      p.fillRect(QRectF(4, 4, 24, 24), Qt::black);
      dot(12, 12, 6, QColor(40, 210, 60));
      dot(22, 22, 4, QColor(220, 40, 40));
      break;
    case 6:  // Owned planets: worlds in their owners' colours
      p.fillRect(QRectF(4, 4, 24, 24), Qt::black);
      dot(10, 11, 4, QColor(255, 0, 0));
      dot(21, 10, 4, QColor(0, 255, 0));
      dot(16, 21, 4, QColor(255, 255, 0));
      break;
    case 7:  // Scanning: a scanner's rings
      p.fillRect(QRectF(4, 4, 24, 24), Qt::black);
      pen(QColor(80, 200, 255), 1.5);
      for (int r : {4, 8, 11}) p.drawEllipse(QPointF(16, 16), r, r);
      dot(16, 16, 2, Qt::white);
      break;
    case 8:  // Difficulty of attack: a target
      pen(QColor(200, 30, 30), 2);
      p.drawEllipse(QPointF(16, 16), 10, 10);
      p.drawEllipse(QPointF(16, 16), 5, 5);
      p.drawLine(QPointF(16, 3), QPointF(16, 29));
      p.drawLine(QPointF(3, 16), QPointF(29, 16));
      break;
    case 9: {  // Growth: a rising arrow
      pen(QColor(30, 150, 30), 3);
      p.drawLine(QPointF(6, 26), QPointF(24, 8));
      QPainterPath head;
      head.moveTo(26, 6);
      head.lineTo(15, 9);
      head.lineTo(23, 17);
      head.closeSubpath();
      p.fillPath(head, QColor(30, 150, 30));
      break;
    }
    case 13:  // Fleets: two fleets of two races, each with the line to where it goes
      p.fillRect(QRectF(4, 4, 24, 24), Qt::black);
      pen(QColor(255, 0, 0), 1.5);
      p.drawLine(QPointF(10, 22), QPointF(24, 9));
      pen(QColor(0, 200, 255), 1.5);
      p.drawLine(QPointF(21, 24), QPointF(8, 8));
      dot(10, 22, 4, Qt::white);
      dot(10, 22, 3, QColor(255, 0, 0));
      dot(21, 24, 3, Qt::white);
      dot(21, 24, 2, QColor(0, 200, 255));
      break;
    case 14:  // Threats: a foreign fleet ringed in red beside a planet
      p.fillRect(QRectF(4, 4, 24, 24), Qt::black);
      dot(22, 22, 3.5, QColor(40, 210, 60));
      pen(QColor(255, 0, 0), 2);
      p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
      dot(12, 12, 3, QColor(255, 255, 0));
      break;
    default: break;
  }
}

QPixmap picture(int button, int pixels, bool pressed) {
  QPixmap pix(pixels, pixels);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.scale(pixels / 32.0, pixels / 32.0);
  // Pressed: the picture sits on a lit plate and slightly lower, like a pushed key.
  if (pressed) {
    p.fillRect(QRectF(1, 1, 30, 30), QColor(255, 236, 150));
    p.translate(1, 1);
  }
  drawPicture(p, button);
  return pix;
}

}  // namespace

QIcon toolbarIcon(int button, int pixels) {
  QIcon icon;
  icon.addPixmap(picture(button, pixels, false), QIcon::Normal, QIcon::Off);
  icon.addPixmap(picture(button, pixels, true), QIcon::Normal, QIcon::On);
  return icon;
}

}  // namespace corvane::desktop

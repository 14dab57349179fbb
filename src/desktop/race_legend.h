// The race colour pictures: the legend swatch RaceC(i) (a gradient fading from the race's
// colour in the top-left corner to near black) and the editor's round preview.
#pragma once

#include <QImage>
#include <QWidget>

#include "model/tables.h"

namespace corvane::desktop {

// Twenty discs centred on the top-left corner, radius 75 x n twips for n = 20 down to 1, each
// in the colour divided by n (rounded): the darkest and largest first, the full colour last.
void paintSwatch(QImage& image, Rgb colour);

// Ten discs centred on the picture, radius (width in twips / 15) x n for n = 10 down to 1,
// each in the colour divided by n: a tenth of the colour at the rim, the full colour inside.
void paintPreview(QImage& image, Rgb colour);

// A small black picture box that shows a painted image and reports clicks.
class SwatchBox : public QWidget {
  Q_OBJECT
 public:
  SwatchBox(int widthPixels, int heightPixels, QWidget* parent = nullptr);
  QImage& image() { return image_; }
  const QImage& image() const { return image_; }
  // Repaints the box from its image.
  void refresh() { update(); }

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

}  // namespace corvane::desktop

// The race legend beside the map: each race's name Race(i) over its colour swatch RaceC(i)
// (the race's territory colour, painted by race_swatch.h), a click on which opens the colour
// editor.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>

#include "model/game.h"
#include "model/tables.h"

class QLabel;

namespace corvane::desktop {

class RaceColourDialog;
struct MainLayout;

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

// Race(0..15) and RaceC(0..15), in two columns of eight; entry i stands for race i + 1.
class RaceLegend : public QWidget {
  Q_OBJECT
 public:
  explicit RaceLegend(QWidget* parent);

  // DrawRaceLegend: every race's name and swatch in its colour; only the swatches of named
  // races are shown.
  void showRaces(const model::Game& game);
  // The editor `RaceColour` for entry `index`, modal, on the colours of `colours`; OK stores
  // the colour there and repaints the swatch. Returns once the editor is closed.
  void editColour(int index, model::RaceColours& colours);

  // The columns hang from the window's right edge.
  void applyLayout(const MainLayout& layout);

 Q_SIGNALS:
  void swatchClicked(int index);

 private:
  void paintEntry(int index, model::Rgb colour);

  std::array<QLabel*, 16> names_{};
  std::array<SwatchBox*, 16> swatches_{};
  RaceColourDialog* editor_ = nullptr;
  model::RaceColours* edited_ = nullptr;  // the colours the open editor works on
};

}  // namespace corvane::desktop
